/*
 * Keeps the controls in one flat list and answers keyboard questions by walking it. An index in
 * that list is a control's tab position, the number of the group it starts and the argument given
 * to the caller's tests. Add settles group membership from the control before, so controls must be
 * added in template order.
 */
#include "platform/dialog_controls.h"

#include <algorithm>

#include "platform/window_styles.h"
#include "platform/wnd.h"

const CDialogControls::Control& CDialogControls::Add(CWnd* pWnd, unsigned long dwStyle, bool bRadio)
{
    // GetCount() is the index the new control is about to get. Three controls of which the first
    // and third have WS_GROUP get groups 0, 0 and 2. The returned reference holds only until the
    // next Add, which may move the list.
    bool bStartsGroup = m_controls.empty() || (dwStyle & style::WS_GROUP) != 0;
    int nGroup = bStartsGroup ? GetCount() : m_controls.back().nGroup;
    m_controls.push_back({pWnd, dwStyle, bRadio, nGroup});
    return m_controls.back();
}

std::vector<CWnd*> CDialogControls::RadioGroup(int nID) const
{
    std::vector<CWnd*> buttons;
    int nStart = 0;
    // An unknown id runs to the end of the list and gives an empty result.
    while (nStart < GetCount() && At(nStart).pWnd->GetDlgCtrlID() != nID)
        ++nStart;
    for (int i = nStart; i < GetCount(); ++i) {
        // The first control normally carries WS_GROUP itself, so it must not end its own group.
        if (i != nStart && (At(i).dwStyle & style::WS_GROUP))
            break;
        if (At(i).bRadio)
            buttons.push_back(At(i).pWnd);
    }
    return buttons;
}

int CDialogControls::FirstTabStop(const Test& usable) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if ((At(i).dwStyle & style::WS_TABSTOP) && usable(i))
            return i;
    }
    return -1;
}

int CDialogControls::StepInGroup(int nIndex, int nStep, const Test& usable) const
{
    std::vector<int> members;
    for (int i = 0; i < GetCount(); ++i) {
        if (At(i).nGroup == At(nIndex).nGroup && At(i).bRadio && usable(i))
            members.push_back(i);
    }
    auto it = std::find(members.begin(), members.end(), nIndex);
    if (it == members.end())
        return -1;
    int nCount = static_cast<int>(members.size());
    // C++ keeps the sign in a remainder, hence the added nCount: from place 0 of 3, step -1 gives
    // (0 - 1 + 3) % 3 = 2. nCount is not zero, as nIndex was found among the members.
    return members[static_cast<size_t>(
        (static_cast<int>(it - members.begin()) + nStep % nCount + nCount) % nCount)];
}

int CDialogControls::NextTabStop(int nCurrent, bool bNext, const Test& usable,
                                 const Test& checked) const
{
    int nCount = GetCount();
    // From outside, the start is chosen so that the first step lands on control 0 going forward
    // and on the last one going back.
    int nFrom = nCurrent >= 0 ? nCurrent : (bNext ? nCount - 1 : 0);
    // Leaving a radio group leaves all of it: its other buttons are not stops of their own.
    int nSkipGroup = (nCurrent >= 0 && At(nCurrent).bRadio) ? At(nCurrent).nGroup : -1;
    int nTarget = -1;
    // The last step returns to nCurrent, so a lone tab stop outside a radio group yields itself.
    // With no controls the loop never divides by zero.
    for (int nStep = 1; nStep <= nCount && nTarget < 0; ++nStep) {
        int i = ((nFrom + (bNext ? nStep : -nStep)) % nCount + nCount) % nCount;
        bool bSameGroup = At(i).bRadio && At(i).nGroup == nSkipGroup;
        if ((At(i).dwStyle & style::WS_TABSTOP) && usable(i) && !bSameGroup)
            nTarget = i;
    }
    if (nTarget < 0 || !At(nTarget).bRadio)
        return nTarget;
    // Into a radio group, the focus lands on its chosen button.
    for (int i = 0; i < nCount; ++i) {
        // The chosen button need not have WS_TABSTOP; without a checked, usable one the tab stop
        // found above stands.
        if (At(i).nGroup == At(nTarget).nGroup && At(i).bRadio && usable(i) && checked(i))
            return i;
    }
    return nTarget;
}
