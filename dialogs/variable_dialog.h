#pragma once
// The variables dialog: a working copy of A-Z that the caller fills before DoModal and
// reads back only after OK.

#include "evaluator/evaluator.h"
#include "platform/dialog.h"

class CVariableDialog : public CDialog {
public:
    explicit CVariableDialog(CWnd* pParent = nullptr);
    ~CVariableDialog() override;

    CString m_strValue; // the value field (1400)
    int m_nSelected;    // the selected line (1401) = the variable's index
    HCURSOR m_hCursor;
    double m_adValue[CEvaluator::VARIABLE_COUNT]; // element 0 = A

    const MessageMap* GetMessageMap() const override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnChange();
    void OnDblclkVariableList();
    void OnSelchangeVariableList();

private:
    // A list without a selected line leaves nothing to apply or show.
    bool HasSelection() const;
};
