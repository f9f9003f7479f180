#pragma once
// Window classes, which also carry the rule "one copy per desktop session": a class name is
// a per-user lock file, <name>.lock in the private runtime folder (user_dirs.h), and a second
// one of the same name in the settings folder, so that two copies sharing a settings file never
// run together whatever their runtime folders. Each lock is an flock held by an open file: the
// kernel drops it when its holder dies, so a crashed copy never blocks the next start, and the
// file itself is never removed, so two copies always contend for the same file. A lock path
// that is a link, a folder or another user's file is never used. Plain C++.

#include <string>

// TRUE when the class is taken, by another process or by this one. A copy that asks and
// hears "no" takes the class at once, so of two copies starting together exactly one hears
// "no" and the other "yes". A lock that cannot be used also answers TRUE, after one line on
// standard error that says why: a copy that cannot guard against a second one does not run.
bool FindWindow(const char* lpszClassName, const char* lpszWindowName = nullptr);
// Takes the class (if FindWindow has not already) and records its icon resource. FALSE when
// another process holds it or the lock cannot be used.
bool RegisterClass(const char* lpszClassName, int nIconID = 0);
// Releases the class. FALSE when this process did not hold it.
bool UnregisterClass(const char* lpszClassName);
// The icon resource given to RegisterClass, or 0.
int GetClassIconID(const char* lpszClassName);
// Where the lock of a class lives; "" when there is no private runtime folder.
std::string GetClassLockPath(const char* lpszClassName);
