#pragma once
// SM_CXFULLSCREEN and SM_CYFULLSCREEN: the primary screen's available width and height.

#include "platform/afx_types.h"

int GetSystemMetrics(int nIndex);

// Whether any part of a rectangle (screen pixels) lies on one of the screens.
bool IsRectOnAnyScreen(const RECT& rect);
