#pragma once
// The symbolic links a settings file is followed through: every link on the way, of a folder
// in the path as of the file, only when this user or root made it, in a folder no other user
// can write (group write counts only for the user's own group: its primary group, with no one
// else in it). Anyone else's link would let them choose which of the user's files a save
// replaces, and which settings a start reads. No link of the process file system is followed:
// those lead to what a program has open. Plain C++ and stateless: the store and the program's
// guard beside the settings file both follow links by this rule, so that they agree on the
// file.

#include <string>

class CTrustedLink {
public:
    // The file strPath names, its trusted links followed, as a path with no link in its
    // folders; false, with the reason in strError, for a link that is not to be followed or
    // that leads nowhere. What does not exist yet (and was reached by no link) is named as the
    // path names it.
    static bool Resolve(const std::string& strPath, std::string& strFile, std::string& strError);
    // The folder of a file path: "." for a bare name, "/" for a name in the root.
    static std::string FolderOf(const std::string& strFile);
};
