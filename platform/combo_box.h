#pragma once
// A drop-down combo box of a dialog: an edit field over an unsorted list.

#include "platform/wnd.h"

class CComboBox : public CWnd {
public:
    int AddString(const CString& strItem) { return InsertString(-1, strItem); } // its index
    int InsertString(int nIndex, const CString& strItem);                       // nIndex -1 appends
    // Removes entry nIndex and returns the number left; an index beyond the list does nothing
    // and returns CB_ERR. The edit field keeps its text.
    int DeleteString(int nIndex);
    int GetCount() const;
    // The first entry after nStartAfter (-1: from the top), wrapping round, that begins with
    // strPrefix without regard to case; CB_ERR when none does.
    int FindString(int nStartAfter, const CString& strPrefix) const;
    CString GetLBText(int nIndex) const;
    int GetCurSel() const;
    // Shows entry nSelect in the edit field; -1 clears it. An index beyond the list does
    // nothing and returns CB_ERR.
    int SetCurSel(int nSelect);
    // The caret or the selection in the edit field, in byte offsets as CEdit::SetSel.
    BOOL SetEditSel(int nStart, int nEnd);
    // Limits what the user can type or paste into the edit field (0: no limit).
    BOOL LimitText(int nMaxChars);
};
