/*
 * Holds constant test data: two dialog templates, the numbers that identify them, and a small
 * cursor image. Register hands the addresses of both templates to the platform's registration
 * call. The templates are inline variables, so all source files that include the header share one
 * object of each, and it lasts until the program ends.
 */
#pragma once
// Small dialog templates and a cursor for the platform tests.

#include "platform/dialog_template.h"
#include "platform/window_styles.h"

namespace test_templates {

using namespace style;

constexpr int kProbe = 900; // every kind of control
constexpr int kModal = 901; // OK (default) and Cancel
constexpr int kCursor = 950;

constexpr unsigned long kDialogStyle =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr unsigned long kChild = WS_CHILD | WS_VISIBLE;

// In Win32 terms a group runs from one WS_GROUP control to the next, so 10, 11 and 12 form one
// radio group that the edit field 20 ends. Moving or inserting an entry can therefore change the
// groups as well as the tab order. The button texts are split after \x1E because a hex escape
// takes every hex digit that follows: "\x1EC" would be read as one character.
inline const DialogTemplate kProbeTemplate = {
    kProbe,
    "プローブ",
    0,
    0,
    200,
    120,
    kDialogStyle,
    "System",
    10,
    {
        {10, "BUTTON", "BIN", 5, 5, 30, 8, kChild | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
        {11, "BUTTON", "OCT", 35, 5, 30, 8, kChild | BS_AUTORADIOBUTTON},
        {12, "BUTTON", "HEX", 65, 5, 30, 8, kChild | BS_AUTORADIOBUTTON},
        {20, "EDIT", "", 5, 15, 100, 12,
         kChild | WS_BORDER | ES_AUTOHSCROLL | WS_GROUP | WS_TABSTOP},
        {30, "COMBOBOX", "", 5, 30, 100, 60,
         kChild | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_GROUP | WS_TABSTOP},
        {40, "BUTTON",
         "結果ｺﾋﾟｰ(\x1E"
         "C\x1F"
         "ｿ)",
         110, 5, 50, 15, kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {41, "BUTTON", "計算", 110, 25, 50, 15, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
        {21, "EDIT", "", 5, 45, 100, 12,
         kChild | WS_BORDER | ES_READONLY | WS_DISABLED | WS_GROUP | WS_TABSTOP},
        {50, "BUTTON",
         "常に手前に表示 (\x1E"
         "M\x1F"
         "ﾓ)",
         5, 60, 110, 8, kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
        {60, "LISTBOX", "", 5, 70, 100, 40,
         kChild | LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
        {-1, "STATIC", "値:", 110, 70, 30, 8, kChild | SS_LEFT | WS_GROUP},
    }};

// The ids 1 and 2 are the Win32 values of IDOK and IDCANCEL.
inline const DialogTemplate kModalTemplate = {
    kModal,
    "モーダル",
    34,
    22,
    100,
    40,
    kDialogStyle,
    "System",
    10,
    {
        {1, "BUTTON", "OK", 5, 20, 40, 15, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
        {2, "BUTTON", "ｷｬﾝｾﾙ", 55, 20, 40, 15, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    }};

// A 4 x 4 two-colour cursor with its hot spot in the XPM header.
inline const char* const kCursorXpm[] = {
    "4 4 2 1 1 2", ". c #000000", "o c #FFFFFF", "..oo", ".oo.", "oo..", "o..o",
};

inline void Register()
{
    RegisterDialogTemplate(&kProbeTemplate);
    RegisterDialogTemplate(&kModalTemplate);
}

} // namespace test_templates
