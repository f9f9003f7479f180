#pragma once
// What the layer knows of the desktop and its own state there: the cursors it sets, whether
// windows can be placed. Shared inside the layer.

#include "platform/afx_types.h"

class QWidget;

namespace platform_internal {

// hCursor over the widget and its parts; nullptr gives them their own cursors again.
void SetCursorOver(QWidget* pWidget, HCURSOR hCursor);
// FALSE where the windowing system neither tells nor takes a window's position (Wayland).
bool CanPlaceWindows();

} // namespace platform_internal
