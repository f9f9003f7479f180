#include "platform/user_dirs.h"

#include "settings/trusted_link.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const char kPrivateFolder[] = "/mirvane-runtime";

// An environment folder counts only when it is an absolute path.
std::string AbsoluteEnv(const char* pszName)
{
    const char* pszValue = std::getenv(pszName);
    if (pszValue == nullptr || pszValue[0] != '/')
        return std::string();
    return pszValue;
}

std::string HomeFromPasswordDatabase()
{
    long nSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(nSize > 0 ? static_cast<size_t>(nSize) : 16384);
    struct passwd entry;
    struct passwd* pResult = nullptr;
    // ERANGE means the entry did not fit, so the buffer doubles (16384, then 32768) until it does.
    // A user without an entry ends the loop with pResult null, hence the check below.
    while (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &pResult) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (pResult == nullptr || pResult->pw_dir == nullptr || pResult->pw_dir[0] != '/')
        return std::string();
    return pResult->pw_dir;
}

std::string HomeDirectory()
{
    std::string strHome = AbsoluteEnv("HOME");
    return strHome.empty() ? HomeFromPasswordDatabase() : strHome;
}

// Empty when the folder is the user's own, mode 0700, and no link; else why not.
std::string WhyNotPrivate(const std::string& strDir)
{
    struct stat st;
    // lstat looks at the link itself; stat would describe its target, and the link test below
    // could never match.
    if (lstat(strDir.c_str(), &st) != 0)
        return strDir + ": " + std::strerror(errno);
    if (S_ISLNK(st.st_mode))
        return strDir + " is a symbolic link";
    if (!S_ISDIR(st.st_mode))
        return strDir + " is not a folder";
    if (st.st_uid != geteuid())
        return strDir + " belongs to another user";
    // 077 masks the group and other bits: 0750 leaves 050 and is refused, 0700 leaves 0.
    if ((st.st_mode & 077) != 0)
        return strDir + " is open to other users";
    return std::string();
}

// Room for the longest name a socket gets in the runtime folder ("/MirvaneFrameClass.socket").
constexpr size_t kSocketNameRoom = 32;

bool HoldsSockets(const std::string& strDir)
{
    return strDir.size() + kSocketNameRoom < sizeof(sockaddr_un::sun_path);
}

void MakeFolders(const std::string& strDir)
{
    // The search starts at 1 to skip the root slash: "/home/u/.config" makes "/home", "/home/u",
    // then the whole path after the loop. Folders that exist make mkdir fail harmlessly; the
    // caller checks the last one.
    for (size_t nSlash = strDir.find('/', 1); nSlash != std::string::npos;
         nSlash = strDir.find('/', nSlash + 1))
        mkdir(strDir.substr(0, nSlash).c_str(), 0700);
    mkdir(strDir.c_str(), 0700);
}

// The private folder beside the settings file. bElsewhere when it cannot be had there (the
// settings folder is read-only or missing, or the folder's sockets would have too long a
// path) and a folder elsewhere will do; a folder there that is not private stays a refusal.
std::string SettingsRuntimeFolder(std::string& strWhy, bool& bElsewhere)
{
    std::string strSettings = GetSettingsDirectory();
    bElsewhere = true;
    if (strSettings.empty())
        return std::string();
    // Nothing is made in another user's folder (root with a user's environment, say): it
    // would belong to the wrong user from then on.
    struct stat st;
    if (lstat(strSettings.c_str(), &st) == 0 && st.st_uid != geteuid()) {
        bElsewhere = false;
        strWhy = strSettings + " belongs to another user";
        return std::string();
    }
    std::string strDir = strSettings + kPrivateFolder;
    if (!HoldsSockets(strDir))
        return std::string();
    MakeFolders(strDir);
    if (lstat(strDir.c_str(), &st) != 0 && (errno == ENOENT || errno == EACCES))
        return std::string();
    bElsewhere = false;
    strWhy = WhyNotPrivate(strDir);
    return strWhy.empty() ? strDir : std::string();
}

// $TMPDIR (or /tmp)/mirvane-<uid>, as a terminal multiplexer keeps its sockets: the folder
// sticky, ours made 0700, another user's or a link never used.
std::string TemporaryRuntimeFolder(std::string& strWhy)
{
    std::string strBase = AbsoluteEnv("TMPDIR");
    if (strBase.empty())
        strBase = "/tmp";
    std::string strDir = strBase + "/mirvane-" + std::to_string(geteuid());
    if (!HoldsSockets(strDir)) {
        strWhy = strDir + ": too long a path for a socket";
        return std::string();
    }
    mkdir(strDir.c_str(), 0700);
    strWhy = WhyNotPrivate(strDir);
    return strWhy.empty() ? strDir : std::string();
}

} // namespace

std::string GetSettingsDirectory()
{
    std::string strDir = AbsoluteEnv("XDG_CONFIG_HOME");
    if (!strDir.empty())
        return strDir;
    std::string strHome = HomeDirectory();
    return strHome.empty() ? std::string() : strHome + "/.config";
}

std::string GetRuntimeDirectory(std::string* pstrError)
{
    std::string strDir = AbsoluteEnv("XDG_RUNTIME_DIR");
    if (!strDir.empty() && HoldsSockets(strDir) && WhyNotPrivate(strDir).empty())
        return strDir;
    std::string strWhy;
    bool bElsewhere = false;
    strDir = SettingsRuntimeFolder(strWhy, bElsewhere);
    if (strDir.empty() && bElsewhere)
        strDir = TemporaryRuntimeFolder(strWhy);
    if (strDir.empty() && pstrError != nullptr)
        *pstrError = strWhy;
    return strDir;
}

std::string GetSettingsFilePath()
{
    std::string strDir = GetSettingsDirectory();
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (strDir.empty() || n <= 0)
        return std::string();
    // readlink writes no terminating null, so the length must come from n.
    std::string strTitle(buffer, static_cast<size_t>(n));
    strTitle = strTitle.substr(strTitle.rfind('/') + 1);
    std::string::size_type nDot = strTitle.rfind('.');
    // A dot in first place is part of the name: ".tool" gives ".TOOL.INI", while "tool.v2.bin"
    // gives "TOOL.V2.INI".
    if (nDot != std::string::npos && nDot > 0)
        strTitle.erase(nDot);
    for (char& ch : strTitle) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    }
    return strDir + "/" + strTitle + ".INI";
}

std::string ResolveSettingsFile(const std::string& strPath)
{
    std::string strFile;
    std::string strError;
    if (!CTrustedLink::Resolve(strPath, strFile, strError))
        return strPath;
    // realpath allocates the result, which is freed here once copied. It returns null while the
    // file does not exist yet, and strPath then stands.
    if (char* pszReal = realpath(strFile.c_str(), nullptr)) {
        std::string strReal = pszReal;
        std::free(pszReal);
        return strReal;
    }
    return strPath;
}

bool IsPrivateFolder(const std::string& strDir)
{
    return WhyNotPrivate(strDir).empty();
}
