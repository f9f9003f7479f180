#pragma once
// A static text or icon of a dialog.

#include "platform/wnd.h"

class CStatic : public CWnd {};
