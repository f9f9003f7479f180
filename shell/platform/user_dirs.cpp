/*
 * Picks the per-user folders from the environment, falling back from the runtime folder to the
 * settings folder.
 */
#include "shell/platform/user_dirs.h"

#include <cstdlib>

namespace {

// An environment folder counts only when it is an absolute path.
std::string AbsoluteEnv(const char* pszName)
{
    const char* pszValue = std::getenv(pszName);
    if (pszValue == nullptr || pszValue[0] != '/')
        return std::string();
    return pszValue;
}

} // namespace

std::string GetSettingsDirectory()
{
    std::string strDir = AbsoluteEnv("XDG_CONFIG_HOME");
    if (!strDir.empty())
        return strDir;
    std::string strHome = AbsoluteEnv("HOME");
    // Without a usable HOME this is ./.config, relative to the current folder, so the result is
    // never empty.
    return (strHome.empty() ? std::string(".") : strHome) + "/.config";
}

std::string GetRuntimeDirectory()
{
    std::string strDir = AbsoluteEnv("XDG_RUNTIME_DIR");
    return strDir.empty() ? GetSettingsDirectory() : strDir;
}
