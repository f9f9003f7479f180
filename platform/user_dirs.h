#pragma once
// The per-user folders the layer keeps files in. Plain C++.

#include <string>

// $XDG_CONFIG_HOME when set and absolute, else <home>/.config, the home being $HOME when it
// is absolute and the user's entry in the password database otherwise; "" when there is none.
std::string GetSettingsDirectory();
// The folder of the single-copy lock and the request channel: a folder of the user's own with
// mode 0700, never reached through a symbolic link, short enough for a socket's path.
// $XDG_RUNTIME_DIR when it is such a folder, else <settings folder>/mirvane-runtime, made when
// it is absent (never inside a settings folder of another user), else, where that one cannot
// be made (a read-only settings folder) or is too deep for a socket, $TMPDIR/mirvane-<uid>
// (/tmp without TMPDIR). "" when none will do, with the reason in *pstrError.
std::string GetRuntimeDirectory(std::string* pstrError = nullptr);
// The settings file of the running program: the file title of its executable without the
// extension, upper-cased, + ".INI", in the settings folder; "" without a settings folder.
std::string GetSettingsFilePath();
// The file the settings file stands for, as the store writes it: the real path of its links'
// target when the store follows each (settings/trusted_link.h), the path itself otherwise.
std::string ResolveSettingsFile(const std::string& strPath);
// TRUE when strDir is a folder of the user's own with mode 0700, reached through no link.
bool IsPrivateFolder(const std::string& strDir);
