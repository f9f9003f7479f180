#pragma once
// The end of a launcher's startup sequence (freedesktop.org startup notification on X11).
// Qt ends the program's own when its first window shows; a second copy ends at once and
// leaves its id to the running copy, which ends the sequence for it here. Internal to the
// layer.

#include <string>

namespace platform_internal {

// Tells the desktop that the start with this DESKTOP_STARTUP_ID is complete; nothing
// where the display is no X11 one, or the id is empty.
void CompleteStartup(const std::string& strStartupId);

} // namespace platform_internal
