#pragma once
// A static text or icon of a dialog.

#include "platform/wnd.h"

class CStatic : public CWnd {
public:
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const { return m_hIcon; }

private:
    HICON m_hIcon = nullptr;
};
