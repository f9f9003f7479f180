#pragma once
// The About box: the program's icon and name.

#include "platform/dialog.h"

class CAboutDialog : public CDialog {
public:
    explicit CAboutDialog(CWnd* pParent = nullptr);
    ~CAboutDialog() override;

    HCURSOR m_hCursor;

    const MessageMap* GetMessageMap() const override;

protected:
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
};
