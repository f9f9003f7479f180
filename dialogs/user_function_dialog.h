#pragma once
// The user-defined functions dialog: five names and expressions that the caller fills
// before DoModal and reads back only after OK.

#include "shell/platform/dialog.h"

class CUserFunctionDialog : public CDialog {
public:
    explicit CUserFunctionDialog(CWnd* pParent = nullptr);
    ~CUserFunctionDialog() override;

    CString m_astrName[5]; // edit fields 1500-1504
    CString m_astrExpr[5]; // edit fields 1510-1514
    HCURSOR m_hCursor;

    const MessageMap* GetMessageMap() const override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
};
