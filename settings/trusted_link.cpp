#include "settings/trusted_link.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <grp.h>
#include <linux/magic.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statfs.h>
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

// The process file system's links (/proc/self/fd/N, /proc/PID/cwd, ...) lead to whatever a
// program has open, the program's own lock and guard among them: never followed.
bool IsProcessFileSystem(const std::string& strFolder)
{
    struct statfs fs;
    return statfs(strFolder.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

bool IsTrustedLink(const std::string& strLink, const struct stat& st, std::string& strError)
{
    std::string strFolder = CTrustedLink::FolderOf(strLink);
    if (IsProcessFileSystem(strFolder)) {
        strError = strLink + " is a link of the process file system";
        return false;
    }
    if (st.st_uid != geteuid() && st.st_uid != 0) {
        strError = strLink + " is a link of another user";
        return false;
    }
    if (!IsOwnFolder(strFolder)) {
        strError = strLink + " is a link in a folder that other users can write";
        return false;
    }
    return true;
}

bool ReadLink(const std::string& strLink, std::string& strTarget, std::string& strError)
{
    std::vector<char> target(4096);
    ssize_t n = readlink(strLink.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) {
        strError = strLink + ": " + std::strerror(n < 0 ? errno : n == 0 ? ENOENT : ENAMETOOLONG);
        return false;
    }
    strTarget.assign(target.data(), static_cast<size_t>(n));
    return true;
}

// The components of strPath pushed so that the first comes off the back first; "" and "."
// are left out.
void PushComponents(const std::string& strPath, std::vector<std::string>& left)
{
    std::vector<std::string> parts;
    for (size_t nBegin = 0; nBegin <= strPath.size();) {
        size_t nEnd = strPath.find('/', nBegin);
        if (nEnd == std::string::npos)
            nEnd = strPath.size();
        std::string strPart = strPath.substr(nBegin, nEnd - nBegin);
        if (!strPart.empty() && strPart != ".")
            parts.push_back(std::move(strPart));
        nBegin = nEnd + 1;
    }
    left.insert(left.end(), parts.rbegin(), parts.rend());
}

// The folder above a resolved one: no link stands in it, so ".." is the name before it.
std::string ParentOf(const std::string& strDone)
{
    if (strDone.empty())
        return strDone;
    if (strDone == "." ||
        (strDone.size() >= 2 && strDone.compare(strDone.size() - 2, 2, "..") == 0))
        return strDone + "/..";
    size_t nSlash = strDone.rfind('/');
    return nSlash == std::string::npos ? "." : strDone.substr(0, nSlash);
}

// strNext with the components not walked, as they are written.
std::string Joined(std::string strNext, const std::vector<std::string>& left)
{
    for (auto it = left.rbegin(); it != left.rend(); ++it)
        strNext += "/" + *it;
    return strNext;
}

} // namespace

std::string CTrustedLink::FolderOf(const std::string& strFile)
{
    size_t nSlash = strFile.rfind('/');
    return nSlash == std::string::npos ? "." : nSlash == 0 ? "/" : strFile.substr(0, nSlash);
}

bool CTrustedLink::Resolve(const std::string& strPath, std::string& strFile, std::string& strError)
{
    // Resolved: a path of folders without links ("" is the root). Left: the components still
    // to walk, the next at the back.
    std::string strDone = strPath.empty() || strPath[0] == '/' ? "" : ".";
    std::vector<std::string> left;
    PushComponents(strPath, left);
    int nLinks = 0;
    while (!left.empty()) {
        std::string strName = std::move(left.back());
        left.pop_back();
        if (strName == "..") {
            strDone = ParentOf(strDone);
            continue;
        }
        std::string strNext = strDone + "/" + strName;
        struct stat st;
        if (lstat(strNext.c_str(), &st) != 0 || (!S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode))) {
            // What does not exist yet is made where the path says, unless a link led here.
            if (nLinks > 0 && errno == ENOENT && access(strNext.c_str(), F_OK) != 0) {
                strError = strPath + " is a link to nowhere";
                return false;
            }
            strFile = Joined(strNext, left);
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            strDone = strNext;
            continue;
        }
        if (++nLinks > kMaxLinks) {
            strError = strPath + ": " + std::strerror(ELOOP);
            return false;
        }
        std::string strTarget;
        if (!IsTrustedLink(strNext, st, strError) || !ReadLink(strNext, strTarget, strError))
            return false;
        if (strTarget[0] == '/')
            strDone.clear();
        PushComponents(strTarget, left);
    }
    strFile = strDone.empty() ? "/" : strDone;
    return true;
}
