#pragma once
// What the layer knows of the desktop and its own state there: the cursors it sets, whether
// windows can be placed, which window was last active. Shared inside the layer.

#include "platform/afx_types.h"

class QWidget;

namespace platform_internal {

// hCursor over the widget and its parts; nullptr gives them their own cursors again.
void SetCursorOver(QWidget* pWidget, HCURSOR hCursor);
// FALSE where the windowing system neither tells nor takes a window's position (Wayland).
bool CanPlaceWindows();
// The program's window that has, or last had, the focus, while it is shown: what a message box
// belongs to. Followed from the application's start on.
void FollowActiveWindow();
QWidget* GetLastActiveWindow();

} // namespace platform_internal
