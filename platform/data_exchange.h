#pragma once
// Dialog data exchange between members and controls, run by CDialog::UpdateData.

#include "platform/afx_types.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
    {
    }

    BOOL m_bSaveAndValidate; // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;
};

// An edit field's (or any control's) text.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// A combo box: saving takes the edit field's text; loading leaves the edit field alone when it
// shows the text already, else selects the list entry that equals the text exactly, or sets
// the edit field's text when none does. The text is never replaced by a longer entry.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
// The index, from 0, of the chosen button of the radio group that begins at nIDC; -1 for
// none. Loading -1 clears the group.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// A check box: saving gives 0 or 1; loading ticks the box for any non-zero value.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// A list box's selected line, -1 for none.
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& value);
