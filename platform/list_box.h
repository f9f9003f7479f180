#pragma once
// A list box of a dialog: unsorted lines, one selected at a time, tabs expanded.

#include "platform/wnd.h"

class CListBox : public CWnd {
public:
    int AddString(const CString& strItem);                // appends; returns its index
    int InsertString(int nIndex, const CString& strItem); // nIndex -1 appends
    // Removes line nIndex and returns the number left; removing the selected line leaves no
    // line selected. An index beyond the list returns LB_ERR.
    int DeleteString(int nIndex);
    void ResetContent();
    int GetCount() const;
    void GetText(int nIndex, CString& strText) const;
    CString GetText(int nIndex) const;
    int GetCurSel() const;      // LB_ERR when nothing is selected
    int SetCurSel(int nSelect); // -1 clears the selection; LB_ERR beyond the list
    // Tab stops in dialog units. One stop repeats across the line; no stop means every 32.
    void SetTabStops();
    BOOL SetTabStops(int cxEachStop);
    BOOL SetTabStops(int nTabStops, const int* rgTabStops);
};
