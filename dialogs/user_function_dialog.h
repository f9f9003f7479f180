#pragma once
// The user-defined functions dialog: five names and expressions that the caller fills
// before DoModal and reads back only after OK.

#include "evaluator/evaluator.h"
#include "platform/dialog.h"

class CUserFunctionDialog : public CDialog {
public:
    explicit CUserFunctionDialog(CWnd* pParent = nullptr);
    ~CUserFunctionDialog() override;

    CString m_astrName[CEvaluator::FUNCTION_COUNT]; // edit fields 1500-1504
    CString m_astrExpr[CEvaluator::FUNCTION_COUNT]; // edit fields 1510-1514
    HCURSOR m_hCursor;

    const MessageMap* GetMessageMap() const override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
};
