/*
 * Builds a display's description from the platform name and the environment, reducing different
 * spellings of one X11 server to the same text so that descriptions can be compared.
 */
#include "platform/display_name.h"

#include <cstdlib>

namespace {

std::string Environment(const char* pszName, const char* pszDefault)
{
    const char* pszValue = std::getenv(pszName);
    // A variable set to nothing counts as unset.
    return pszValue != nullptr && *pszValue != '\0' ? pszValue : pszDefault;
}

// ":0", ":0.0" and "unix:0" are one server.
std::string X11ServerName(std::string strDisplay)
{
    std::string::size_type nColon = strDisplay.rfind(':');
    if (nColon == std::string::npos)
        return strDisplay;
    // Searching from the colon spares dots in a host name: "a.b:10.2" becomes "a.b:10".
    std::string::size_type nDot = strDisplay.find('.', nColon);
    if (nDot != std::string::npos)
        strDisplay.erase(nDot);
    if (strDisplay.compare(0, nColon, "unix") == 0)
        strDisplay.erase(0, nColon);
    return strDisplay;
}

} // namespace

std::string DescribeDisplay(const std::string& strPlatform)
{
    if (strPlatform == "xcb")
        return "X11 display " + X11ServerName(Environment("DISPLAY", ""));
    // Matches any platform name that starts with "wayland".
    if (strPlatform.rfind("wayland", 0) == 0)
        return "Wayland display " + Environment("WAYLAND_DISPLAY", "wayland-0");
    return strPlatform;
}
