#pragma once
// A list box of a dialog: unsorted lines, one selected at a time, tabs expanded.

#include "platform/wnd.h"

class CListBox : public CWnd {
public:
    int AddString(const CString& strItem) { return InsertString(-1, strItem); } // its index
    int InsertString(int nIndex, const CString& strItem);                       // nIndex -1 appends
    // Removes line nIndex and returns the number left; removing the selected line leaves no
    // line selected. An index beyond the list returns LB_ERR.
    int DeleteString(int nIndex);
    // Gives line nIndex another text in place; LB_ERR beyond the list. The line stays the same
    // line for a screen reader, where a delete and an insert would make Qt 6.8's bridge drop
    // the dialog the list stands in.
    int ReplaceString(int nIndex, const CString& strItem);
    int GetCount() const;
    CString GetText(int nIndex) const;
    int GetCurSel() const;      // LB_ERR when nothing is selected
    int SetCurSel(int nSelect); // -1 clears the selection; LB_ERR beyond the list
    // A tab stop every cxEachStop dialog units.
    BOOL SetTabStops(int cxEachStop);
};
