#pragma once
// What the layer knows of the desktop and its own state there: the cursors it sets, whether
// windows can be placed, who asked for an activation. Shared inside the layer.

#include "platform/afx_types.h"

class QWidget;

namespace platform_internal {

// hCursor over the widget and its parts; nullptr gives them their own cursors again.
void SetCursorOver(QWidget* pWidget, HCURSOR hCursor);
// FALSE where the windowing system neither tells nor takes a window's position (Wayland).
bool CanPlaceWindows();
// While a command asked for by another copy runs: an activation then is the user's wish to
// have the window in front, not the program's own.
void SetActivationFromOutside(bool bFromOutside);
bool IsActivationFromOutside();

} // namespace platform_internal
