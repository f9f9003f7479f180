#pragma once
// Window classes, which also carry the rule "one copy per desktop session": a class name is
// a per-user lock file, <name>.lock in the private runtime folder (user_dirs.h), and a guard
// beside the settings file the links resolve to (<file>.guard), so that two copies sharing a
// settings file never run together whatever their runtime folders or settings folders. Each
// lock is an flock held by an open file: the kernel drops it when its holder dies, so a
// crashed copy never blocks the next start, and the file itself is never removed, so two
// copies always contend for the same file. A lock path that is a link, a folder or another
// user's file is never used. The guard holds the holder's runtime folder, where a copy
// refused by the guard finds its request channel. Plain C++.

#include <string>

// Takes the class's single-copy lock for this process: TRUE when this process holds it (now
// or already). Atomic, so of two copies starting together exactly one hears TRUE. FALSE when
// another process holds it or the lock cannot be used, and GetClassRefusal says why: a copy
// that cannot guard against a second one does not run.
bool LockWindowClass(const char* lpszClassName);
// TRUE when the class is taken, by another process or by this one; takes nothing. A lock that
// cannot be used also answers TRUE, and GetClassRefusal says why.
bool FindWindow(const char* lpszClassName, const char* lpszWindowName = nullptr);
// Takes the class (if LockWindowClass has not already) and records its icon resource. FALSE
// when another process holds it or the lock cannot be used.
bool RegisterClass(const char* lpszClassName, int nIconID = 0);
// Releases the class. FALSE when this process did not hold it.
bool UnregisterClass(const char* lpszClassName);
// The icon resource given to RegisterClass, or 0.
int GetClassIconID(const char* lpszClassName);
// Where the lock of a class lives; "" when there is no private runtime folder.
std::string GetClassLockPath(const char* lpszClassName);
// Where the guard of the settings file lives; "" when there is no settings file.
std::string GetClassGuardPath();

// Why the last LockWindowClass, FindWindow or RegisterClass of a class in this process could
// not take it.
enum class ClassRefusal {
    None,          // taken, or not asked yet
    Running,       // another copy of this session holds it
    SharedFile,    // another copy holds the guard of the same settings file
    LockUnusable,  // the lock cannot be used: *pstrWhy says why
    GuardUnusable, // the guard cannot be used: *pstrWhy says why
};
ClassRefusal GetClassRefusal(const char* lpszClassName, std::string* pstrWhy = nullptr);
// The runtime folder whose request channel reaches the copy that holds the class: the one a
// copy refused by the guard read from it, else this process's own.
std::string GetClassChannelFolder(const char* lpszClassName);
