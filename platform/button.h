#pragma once
// A push button, check box or radio button of a dialog.

#include "platform/wnd.h"

class CButton : public CWnd {
public:
    int GetCheck() const;      // 1 ticked or chosen, 0 not
    void SetCheck(int nCheck); // any non-zero value ticks
    void Click();              // as a mouse click: BN_CLICKED reaches the dialog
};
