#pragma once
// Qt names an X11 window's class after the application name, which here is the program's
// title (for the tray host and the screen reader) and changes with the language. Docks tie a
// window to its desktop entry by a class that never changes, so every window keeps the
// program's file name as both parts of WM_CLASS. Internal to the layer.

#include <string>

namespace platform_internal {

// From now on, each native window made on an X11 display gets strName as its WM_CLASS
// instance and class; nothing on any other display.
void KeepX11WindowClass(const std::string& strName);

} // namespace platform_internal
