#pragma once
// The program's icons and cursors by number. The resources library registers the pictures
// (XPM arrays) once at start; the layer and the dialogs load them by number.

#include "platform/afx_types.h"

// The XPM's own hot spot (the fifth and sixth numbers of its first line) is used when
// xHotSpot/yHotSpot are -1.
void RegisterIconResource(int nID, const char* const* ppszXpm);
void RegisterCursorResource(int nID, const char* const* ppszXpm, int xHotSpot = -1,
                            int yHotSpot = -1);

// The registered pictures, for the layer that loads them; nullptr when unknown.
const char* const* FindIconXpm(int nID);
const char* const* FindCursorXpm(int nID, int& xHotSpot, int& yHotSpot);

HICON LoadIcon(int nID);     // shared; nullptr when unknown
HCURSOR LoadCursor(int nID); // a new cursor, freed by DestroyCursor; nullptr when unknown
BOOL DestroyCursor(HCURSOR hCursor);
