/*
 * Follows a path link by link until it reaches something that is not a link, and vets each link
 * before reading its target. Resolve checks who owns the link, then IsOwnFolder checks its folder,
 * asking IsOwnGroup only when the group may write there. A failed user or group lookup counts as a
 * refusal.
 */
#include "settings/trusted_link.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links followed before the path is taken for a loop, as the kernel does.
constexpr int kMaxLinks = 40;

// The group is the user's own: its primary group, with no one else named in it.
bool IsOwnGroup(gid_t gid)
{
    if (gid != getegid())
        return false;
    // Each lookup gets its own 8192-byte half, since pw_name points into the first half and is
    // still compared after the group is read.
    std::vector<char> buffer(16384);
    struct passwd pw, *pPw = nullptr;
    struct group gr, *pGr = nullptr;
    if (getpwuid_r(geteuid(), &pw, buffer.data(), buffer.size() / 2, &pPw) != 0 || !pPw ||
        getgrgid_r(gid, &gr, buffer.data() + buffer.size() / 2, buffer.size() / 2, &pGr) != 0 ||
        !pGr)
        return false;
    for (char** ppszMember = pGr->gr_mem; *ppszMember != nullptr; ++ppszMember)
        if (std::strcmp(*ppszMember, pPw->pw_name) != 0)
            return false;
    return true;
}

// No one but this user (and root) can add, remove or replace a name in the folder.
bool IsOwnFolder(const std::string& strFolder)
{
    struct stat st;
    if (stat(strFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (st.st_uid != geteuid() && st.st_uid != 0)
        return false;
    // Mode 0755 passes without a group lookup, 0775 needs the user's own group, and 01777 is
    // refused because the sticky bit is not considered.
    return (st.st_mode & S_IWOTH) == 0 && ((st.st_mode & S_IWGRP) == 0 || IsOwnGroup(st.st_gid));
}

} // namespace

std::string CTrustedLink::FolderOf(const std::string& strFile)
{
    size_t nSlash = strFile.rfind('/');
    return nSlash == std::string::npos ? "." : nSlash == 0 ? "/" : strFile.substr(0, nSlash);
}

bool CTrustedLink::Resolve(const std::string& strPath, std::string& strFile, std::string& strError)
{
    strFile = strPath;
    for (int nLinks = 0;; ++nLinks) {
        struct stat st;
        if (lstat(strFile.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            // A missing file is an error only once a link has been followed; a plain path may name
            // a file yet to be created.
            if (nLinks > 0 && errno == ENOENT && access(strFile.c_str(), F_OK) != 0) {
                strError = strPath + " is a link to nowhere";
                return false;
            }
            return true;
        }
        if (nLinks == kMaxLinks) {
            strError = strPath + ": " + std::strerror(ELOOP);
            return false;
        }
        std::string strFolder = FolderOf(strFile);
        if (st.st_uid != geteuid() && st.st_uid != 0) {
            strError = strFile + " is a link of another user";
            return false;
        }
        if (!IsOwnFolder(strFolder)) {
            strError = strFile + " is a link in a folder that other users can write";
            return false;
        }
        std::vector<char> target(4096);
        ssize_t n = readlink(strFile.c_str(), target.data(), target.size());
        // readlink cuts a long target silently, so a full buffer counts as too long: 4095 bytes is
        // the longest accepted.
        if (n < 0 || static_cast<size_t>(n) >= target.size()) {
            strError = strFile + ": " + std::strerror(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        std::string strTarget(target.data(), static_cast<size_t>(n));
        // A relative target starts at the link's folder: /a/b/x pointing to ../y becomes
        // /a/b/../y, which the next pass examines in turn.
        strFile = strTarget[0] == '/' ? strTarget : strFolder + "/" + strTarget;
    }
}
