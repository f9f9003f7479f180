#pragma once
// Dialog templates as data: the layer builds a dialog's controls from these at the places
// they give in dialog units.

#include <vector>

struct DialogItemTemplate {
    int nID;              // -1 for static controls without an id
    const char* pszClass; // "BUTTON", "EDIT", "COMBOBOX", "LISTBOX" or "STATIC"
    const char*
        pszText; // UTF-8; may hold the \x1E/\x1F access-key marks; "#2" names icon 2 for SS_ICON
    int x, y, cx, cy;      // dialog units
    unsigned long dwStyle; // style:: bits, WS_CHILD | WS_VISIBLE included
};

struct DialogTemplate {
    int nID;
    const char* pszCaption;
    int x, y, cx, cy; // dialog units
    unsigned long dwStyle;
    const char* pszFontName; // "System": the desktop's default UI font
    int nPointSize;
    std::vector<DialogItemTemplate> items; // template order = tab and group order
};

// The program's templates are registered once at start; the layer looks them up by number.
void RegisterDialogTemplate(const DialogTemplate* pTemplate);
const DialogTemplate* FindDialogTemplate(int nID);
