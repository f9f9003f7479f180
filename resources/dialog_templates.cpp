/*
 * Describes the five dialogs as constant data, each with its title, place, size, style, font and
 * controls, and hands them to the platform layer. The style constants give each kind of control
 * its shared behaviour, and single entries add WS_GROUP or WS_TABSTOP where they need it. The
 * order of the controls matters: Tab follows it, and a radio group runs from one WS_GROUP to the
 * next.
 */
#include "resources/dialog_templates.h"

#include "platform/dialog_template.h"
#include "platform/window_styles.h"
#include "resources/resource_ids.h"

// Captions mark their access keys with \x1E (Roman layout) and \x1F (kana layout). Each mark
// ends its string literal, since a following hex digit would otherwise extend the escape.

namespace {

using namespace style;

// DS_SETFONT says that the template names its own font, here kFontName at kPointSize.
constexpr unsigned long kDialog =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr unsigned long kControl = WS_CHILD | WS_VISIBLE;

// No WS_TABSTOP here: Tab enters a radio group once, through the entry that adds it, and the arrow
// keys move inside. Checking one button clears the others of its group, so a lost WS_GROUP would
// merge two groups into one.
constexpr unsigned long kRadio = kControl | BS_AUTORADIOBUTTON;
constexpr unsigned long kPush = kControl | BS_PUSHBUTTON | WS_TABSTOP;
// The button that Enter presses; each template below has exactly one.
constexpr unsigned long kDefPush = kControl | BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr unsigned long kCheck = kControl | BS_AUTOCHECKBOX | WS_TABSTOP;
// WS_GROUP also closes whatever group came before the label.
constexpr unsigned long kLabel = kControl | SS_LEFT | WS_GROUP;
// ES_AUTOHSCROLL lets the text grow past the visible width; without it typing would stop at the
// right edge.
constexpr unsigned long kField = kControl | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

const char kFontName[] = "System";
constexpr int kPointSize = 10;

// With SS_ICON the text "#2" names the icon by its number, which is IDI_MIRVANE, so the two must
// change together. Each \r in the other label separates two lines.
const DialogTemplate kAboutTemplate = {
    IDD_ABOUT,
    "このミルヴァンについて",
    34,
    22,
    165,
    70,
    kDialog,
    kFontName,
    kPointSize,
    {
        {IDOK, "BUTTON", "OK", 50, 50, 65, 15, kDefPush},
        {IDC_STATIC, "STATIC", "#2", 10, 10, 18, 20, kControl | SS_ICON},
        {IDC_STATIC, "STATIC",
         "ミルヴァン３号B for Windows 3.1\r"
         "Mirvane desk calculator\r"
         "for the Linux desktop\r"
         "(C) 2026 the Mirvane project\r"
         "https://mirvane.invalid",
         40, 5, 116, 40, kControl | SS_CENTER | WS_GROUP},
    }};

// The base radios stand in the order of the BASE_ values in CNumberText. WS_GROUP on the result
// field ends their group, and on the expression it ends the angle group. The result is disabled,
// so it takes no focus. Tab order differs from the screen: the ENG buttons sit at the top right
// but come last. The access letters C, V, U, O, A, H and X must stay distinct, and each kana is
// the one on the same key of a JIS keyboard.
const DialogTemplate kCalculatorTemplate = {
    IDD_CALCULATOR,
    "ミルヴァン３号",
    0,
    0,
    225,
    100,
    kDialog,
    kFontName,
    kPointSize,
    {
        {IDC_BASE_BIN, "BUTTON", "BIN", 5, 5, 30, 8, kRadio | WS_GROUP | WS_TABSTOP},
        {IDC_BASE_OCT, "BUTTON", "OCT", 35, 5, 30, 8, kRadio},
        {IDC_BASE_HEX, "BUTTON", "HEX", 65, 5, 30, 8, kRadio},
        {IDC_BASE_DEC, "BUTTON", "DEC", 95, 5, 30, 8, kRadio},
        {IDC_BASE_SEXAGESIMAL, "BUTTON", "60進", 125, 5, 30, 8, kRadio},
        {IDC_RESULT, "EDIT", "", 5, 15, 150, 12,
         kControl | ES_READONLY | WS_DISABLED | WS_BORDER | WS_GROUP | WS_TABSTOP},
        // The angle group is reached with the mouse or the arrow keys only.
        {IDC_ANGLE_DEG, "BUTTON", "DEG", 5, 30, 30, 8, kRadio | WS_GROUP},
        {IDC_ANGLE_RAD, "BUTTON", "RAD", 35, 30, 30, 8, kRadio},
        {IDC_ANGLE_GRA, "BUTTON", "GRA", 65, 30, 30, 8, kRadio},
        // The height includes the drop-down list; the list is kept in history order.
        {IDC_EXPRESSION, "COMBOBOX", "", 5, 40, 215, 70,
         kControl | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_GROUP | WS_TABSTOP},
        {IDC_COPY_RESULT, "BUTTON",
         "結果ｺﾋﾟｰ("
         "\x1E"
         "C"
         "\x1F"
         "ｿ)",
         170, 60, 50, 15, kPush},
        {IDC_CALCULATE, "BUTTON", "計算", 170, 80, 50, 15, kDefPush},
        {IDC_VARIABLES, "BUTTON",
         "変数("
         "\x1E"
         "V"
         "\x1F"
         "ﾋ)",
         115, 80, 50, 15, kPush},
        {IDC_USER_FUNCTIONS, "BUTTON",
         "ﾕｰｻﾞ関数("
         "\x1E"
         "U"
         "\x1F"
         "ﾅ)",
         60, 80, 50, 15, kPush},
        {IDC_OPTIONS, "BUTTON",
         "ｵﾌﾟｼｮﾝ("
         "\x1E"
         "O"
         "\x1F"
         "ﾗ)",
         115, 60, 50, 15, kPush},
        {IDC_VERSION, "BUTTON",
         "ﾊﾞｰｼﾞｮﾝ("
         "\x1E"
         "A"
         "\x1F"
         "ﾁ)",
         60, 60, 50, 15, kPush},
        {IDC_HELP, "BUTTON",
         "ﾍﾙﾌﾟ("
         "\x1E"
         "H"
         "\x1F"
         "ｸ)",
         5, 60, 50, 15, kPush},
        {IDC_CLOSE, "BUTTON",
         "閉じる("
         "\x1E"
         "X"
         "\x1F"
         "ｻ)",
         5, 80, 50, 15, kPush},
        {IDC_ENG_PLUS, "BUTTON", "ENG+", 195, 10, 25, 15, kPush},
        {IDC_ENG_MINUS, "BUTTON", "ENG-", 165, 10, 25, 15, kPush},
    }};

// LBS_NOTIFY makes the list report selections and double clicks to the dialog, and LBS_USETABSTOPS
// expands tabs in its lines into columns.
const DialogTemplate kVariableTemplate = {
    IDD_VARIABLE,
    "変数一覧",
    34,
    22,
    159,
    133,
    kDialog,
    kFontName,
    kPointSize,
    {
        {IDC_STATIC, "STATIC", "値:", 4, 12, 15, 8, kLabel},
        {IDC_VALUE, "EDIT", "", 20, 10, 135, 12, kField},
        // Unsorted: line i is variable i.
        {IDC_VARIABLE_LIST, "LISTBOX", "", 5, 30, 150, 75,
         kControl | LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
        {IDOK, "BUTTON", "OK", 10, 115, 40, 15, kPush},
        {IDCANCEL, "BUTTON", "ｷｬﾝｾﾙ", 60, 115, 40, 15, kPush},
        // Enter applies the typed value and keeps the dialog open.
        {IDC_CHANGE, "BUTTON", "変更", 110, 115, 40, 15, kDefPush},
    }};

// Row i, counted from 0, has its fields at y = 5 + 15 * i, so the fifth is at 65. Name and
// expression alternate in the list, so Tab finishes a row before the next. A sixth row at 80 would
// run into the buttons at 85, so it needs a taller dialog.
const DialogTemplate kUserFunctionTemplate = {
    IDD_USER_FUNCTION,
    "ユーザー定義関数",
    34,
    22,
    269,
    105,
    kDialog,
    kFontName,
    kPointSize,
    {
        {IDC_STATIC, "STATIC", "関数名１:", 4, 7, 41, 9, kLabel},
        {IDC_FUNCTION_NAME1, "EDIT", "", 45, 5, 60, 12, kField},
        {IDC_STATIC, "STATIC", "式:", 113, 7, 15, 9, kLabel},
        {IDC_FUNCTION_EXPR1, "EDIT", "", 130, 5, 135, 12, kField},
        {IDC_STATIC, "STATIC", "関数名２:", 4, 22, 41, 9, kLabel},
        {IDC_FUNCTION_NAME2, "EDIT", "", 45, 20, 60, 12, kField},
        {IDC_STATIC, "STATIC", "式:", 113, 22, 15, 9, kLabel},
        {IDC_FUNCTION_EXPR2, "EDIT", "", 130, 20, 135, 12, kField},
        {IDC_STATIC, "STATIC", "関数名３:", 4, 37, 40, 9, kLabel},
        {IDC_FUNCTION_NAME3, "EDIT", "", 45, 35, 60, 12, kField},
        {IDC_STATIC, "STATIC", "式:", 113, 37, 15, 9, kLabel},
        {IDC_FUNCTION_EXPR3, "EDIT", "", 130, 35, 135, 12, kField},
        {IDC_STATIC, "STATIC", "関数名４:", 4, 52, 40, 9, kLabel},
        {IDC_FUNCTION_NAME4, "EDIT", "", 45, 50, 60, 12, kField},
        {IDC_STATIC, "STATIC", "式:", 113, 52, 15, 9, kLabel},
        {IDC_FUNCTION_EXPR4, "EDIT", "", 130, 50, 135, 12, kField},
        {IDC_STATIC, "STATIC", "関数名５:", 4, 67, 40, 9, kLabel},
        {IDC_FUNCTION_NAME5, "EDIT", "", 45, 65, 60, 12, kField},
        {IDC_STATIC, "STATIC", "式:", 113, 67, 15, 9, kLabel},
        {IDC_FUNCTION_EXPR5, "EDIT", "", 130, 65, 135, 12, kField},
        {IDOK, "BUTTON", "OK", 160, 85, 50, 15, kDefPush},
        {IDCANCEL, "BUTTON", "ｷｬﾝｾﾙ", 215, 85, 50, 15, kPush},
        {IDC_STATIC, "STATIC",
         "ユーザー関数の引数は10個までです.\r引数の値は変数@0～@9に渡されます.", 5, 85, 145, 20,
         kLabel},
    }};

// OK is the only push button; there is no IDCANCEL entry. The letters R, M and C need to differ
// only within this dialog, so C can serve the calculator's copy button too.
const DialogTemplate kOptionTemplate = {IDD_OPTION,
                                        "オプション設定",
                                        34,
                                        22,
                                        129,
                                        78,
                                        kDialog,
                                        kFontName,
                                        kPointSize,
                                        {
                                            {IDOK, "BUTTON", "OK", 35, 60, 60, 15, kDefPush},
                                            {IDC_RESIDENT, "BUTTON",
                                             "ミルヴァンの常駐("
                                             "\x1E"
                                             "R"
                                             "\x1F"
                                             "ｽ)",
                                             10, 10, 110, 8, kCheck},
                                            {IDC_TOP_MOST, "BUTTON",
                                             "常に手前に表示 ("
                                             "\x1E"
                                             "M"
                                             "\x1F"
                                             "ﾓ)",
                                             10, 25, 110, 8, kCheck},
                                            {IDC_AUTO_COPY, "BUTTON",
                                             "計算結果を自動コピー ("
                                             "\x1E"
                                             "C"
                                             "\x1F"
                                             "ｿ)",
                                             10, 40, 110, 8, kCheck},
                                        }};

} // namespace

void RegisterDialogTemplates()
{
    // The templates have static storage, so these addresses stay valid until the program ends. A
    // new template needs its own line here.
    RegisterDialogTemplate(&kAboutTemplate);
    RegisterDialogTemplate(&kCalculatorTemplate);
    RegisterDialogTemplate(&kVariableTemplate);
    RegisterDialogTemplate(&kUserFunctionTemplate);
    RegisterDialogTemplate(&kOptionTemplate);
}
