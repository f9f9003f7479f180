#pragma once
// A one-line edit field of a dialog.

#include "platform/wnd.h"

class CEdit : public CWnd {
public:
    // Byte offsets in the text as UTF-8, as a CString counts them; nEnd -1 is the end of the
    // text, nStart -1 removes the selection.
    void SetSel(int nStart, int nEnd, BOOL bNoScroll = FALSE);
    void GetSel(int& nStart, int& nEnd) const;
    // Limits what the user can type or paste to nChars characters (0: no limit). A longer
    // text set by the program is kept whole and reads back unchanged.
    void LimitText(int nChars = 0);
    // Puts the selection on the clipboard as text; works on a read-only, disabled field too.
    void Copy();
};
