#pragma once
// The controls of a dialog in template order, which is their tab and group order, and the
// dialog keyboard's rules over them: where Tab goes, where an arrow key goes inside a radio
// group, which buttons make a group. What only the window knows (whether a control can take
// the focus now, which radio button is chosen) it is asked. Plain C++.

#include <functional>
#include <vector>

class CWnd;

class CDialogControls {
public:
    struct Control {
        CWnd* pWnd;
        unsigned long dwStyle;
        bool bRadio;
        int nGroup; // the index of the control that starts its group
    };
    using Test = std::function<bool(int nIndex)>;

    // Adds the next control; WS_GROUP (or being the first) starts a group.
    const Control& Add(CWnd* pWnd, unsigned long dwStyle, bool bRadio);
    int GetCount() const { return static_cast<int>(m_controls.size()); }
    const Control& At(int nIndex) const { return m_controls[static_cast<size_t>(nIndex)]; }
    // The radio buttons of the group that begins at control nID.
    std::vector<CWnd*> RadioGroup(int nID) const;
    // The first usable tab stop, or -1.
    int FirstTabStop(const Test& usable) const;
    // The usable radio button nStep places from radio button nIndex in its group, going round;
    // -1 when nIndex is not a usable radio button.
    int StepInGroup(int nIndex, int nStep, const Test& usable) const;
    // Where Tab (bNext) or Shift+Tab goes from control nCurrent (-1: from outside): the next
    // usable tab stop that is not in nCurrent's radio group, and into a group, its chosen button.
    // -1 when there is none.
    int NextTabStop(int nCurrent, bool bNext, const Test& usable, const Test& checked) const;

private:
    std::vector<Control> m_controls;
};
