#pragma once
// The options dialog, and the only reader and writer of the three option switches in the
// settings file's section "Option". A reader constructs it without a parent, takes the
// switch it needs and lets it go; no window is made. DoModal shows the three check boxes;
// OK writes all three switches, Esc and the close box write nothing.

#include "platform/dialog.h"

class COptionDialog : public CDialog {
public:
    explicit COptionDialog(CWnd* pParent = nullptr);
    ~COptionDialog() override;

    int m_bResident; // any non-zero value means on
    int m_bTopMost;
    int m_bAutoCopy;
    HCURSOR m_hCursor;

    void OnOK() override;
    const MessageMap* GetMessageMap() const override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
};
