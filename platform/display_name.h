#pragma once
// Where a copy of the program shows its windows, in words that two copies compare and a user
// reads. Plain C++.

#include <string>

// For Qt's platform plugin strPlatform ("xcb", "wayland", ...) and this process's environment:
// "X11 display :0" ($DISPLAY without its screen number), "Wayland display wayland-0"
// ($WAYLAND_DISPLAY, wayland-0 when unset), or the plugin's own name for the others; "" for none.
std::string DescribeDisplay(const std::string& strPlatform);
