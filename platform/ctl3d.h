#pragma once
// The three-dimensional look of the controls: Register and AutoSubclass give every dialog
// made afterwards a style with raised controls; ColorChange re-applies it after a change of
// the desktop's colours; Unregister returns to the desktop's style.

#include "platform/afx_types.h"

BOOL Ctl3dRegister(HINSTANCE hInstance);
BOOL Ctl3dAutoSubclass(HINSTANCE hInstance);
BOOL Ctl3dColorChange();
BOOL Ctl3dUnregister(HINSTANCE hInstance);
