// The five dialog templates against the tables they were drawn from. The rows below are
// written out independently of the data, in template (tab) order.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/window_styles.h"
#include "resources/dialog_templates.h"

namespace {

std::vector<const DialogTemplate*> g_registered;

} // namespace

// Stands in for the platform's registry, so the data is checked without a display.
void RegisterDialogTemplate(const DialogTemplate* pTemplate)
{
    g_registered.push_back(pTemplate);
}

namespace {

using namespace style;

constexpr unsigned long CV = WS_CHILD | WS_VISIBLE;
constexpr unsigned long DLG =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

struct HeaderRow {
    int nID;
    const char* pszCaption;
    int x, y, cx, cy;
};

const HeaderRow kHeaders[] = {
    {100, "このミルヴァンについて", 34, 22, 165, 70},
    {101, "ミルヴァン３号", 0, 0, 225, 100},
    {102, "変数一覧", 34, 22, 159, 133},
    {103, "ユーザー定義関数", 34, 22, 269, 105},
    {104, "オプション設定", 34, 22, 129, 78},
};

struct ItemRow {
    int nTemplate;
    int nID;
    const char* pszClass;
    const char* pszText; // nullptr: checked on its own below
    int x, y, cx, cy;
    unsigned long dwStyle;
};

const ItemRow kItems[] = {
    // 100
    {100, 1, "BUTTON", "OK", 50, 50, 65, 15, CV | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {100, -1, "STATIC", "#2", 10, 10, 18, 20, CV | SS_ICON},
    {100, -1, "STATIC", nullptr, 40, 5, 116, 40, CV | SS_CENTER | WS_GROUP},
    // 101
    {101, 1202, "BUTTON", "BIN", 5, 5, 30, 8, CV | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {101, 1203, "BUTTON", "OCT", 35, 5, 30, 8, CV | BS_AUTORADIOBUTTON},
    {101, 1204, "BUTTON", "HEX", 65, 5, 30, 8, CV | BS_AUTORADIOBUTTON},
    {101, 1205, "BUTTON", "DEC", 95, 5, 30, 8, CV | BS_AUTORADIOBUTTON},
    {101, 1206, "BUTTON", "60進", 125, 5, 30, 8, CV | BS_AUTORADIOBUTTON},
    {101, 1101, "EDIT", "", 5, 15, 150, 12,
     CV | ES_READONLY | WS_DISABLED | WS_BORDER | WS_GROUP | WS_TABSTOP},
    {101, 1207, "BUTTON", "DEG", 5, 30, 30, 8, CV | BS_AUTORADIOBUTTON | WS_GROUP},
    {101, 1208, "BUTTON", "RAD", 35, 30, 30, 8, CV | BS_AUTORADIOBUTTON},
    {101, 1209, "BUTTON", "GRA", 65, 30, 30, 8, CV | BS_AUTORADIOBUTTON},
    {101, 1100, "COMBOBOX", "", 5, 40, 215, 70,
     CV | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_GROUP | WS_TABSTOP},
    {101, 1006, "BUTTON",
     "結果ｺﾋﾟｰ(\x1E"
     "C\x1F"
     "ｿ)",
     170, 60, 50, 15, CV | BS_PUSHBUTTON | WS_TABSTOP},
    {101, 1000, "BUTTON", "計算", 170, 80, 50, 15, CV | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {101, 1005, "BUTTON", "変数(\x1EV\x1Fﾋ)", 115, 80, 50, 15, CV | BS_PUSHBUTTON | WS_TABSTOP},
    {101, 1004, "BUTTON", "ﾕｰｻﾞ関数(\x1EU\x1Fﾅ)", 60, 80, 50, 15, CV | BS_PUSHBUTTON | WS_TABSTOP},
    {101, 1007, "BUTTON", "ｵﾌﾟｼｮﾝ(\x1EO\x1Fﾗ)", 115, 60, 50, 15, CV | BS_PUSHBUTTON | WS_TABSTOP},
    {101, 1002, "BUTTON",
     "ﾊﾞｰｼﾞｮﾝ(\x1E"
     "A\x1Fﾁ)",
     60, 60, 50, 15, CV | BS_PUSHBUTTON | WS_TABSTOP},
    {101, 1003, "BUTTON", "ﾍﾙﾌﾟ(\x1EH\x1Fｸ)", 5, 60, 50, 15, CV | BS_PUSHBUTTON | WS_TABSTOP},
    {101, 1001, "BUTTON", "閉じる(\x1EX\x1Fｻ)", 5, 80, 50, 15, CV | BS_PUSHBUTTON | WS_TABSTOP},
    {101, 1008, "BUTTON", "ENG+", 195, 10, 25, 15, CV | BS_PUSHBUTTON | WS_TABSTOP},
    {101, 1009, "BUTTON", "ENG-", 165, 10, 25, 15, CV | BS_PUSHBUTTON | WS_TABSTOP},
    // 102
    {102, -1, "STATIC", "値:", 4, 12, 15, 8, CV | SS_LEFT | WS_GROUP},
    {102, 1400, "EDIT", "", 20, 10, 135, 12, CV | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {102, 1401, "LISTBOX", "", 5, 30, 150, 75,
     CV | LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {102, 1, "BUTTON", "OK", 10, 115, 40, 15, CV | BS_PUSHBUTTON | WS_TABSTOP},
    {102, 2, "BUTTON", "ｷｬﾝｾﾙ", 60, 115, 40, 15, CV | BS_PUSHBUTTON | WS_TABSTOP},
    {102, 1300, "BUTTON", "変更", 110, 115, 40, 15, CV | BS_DEFPUSHBUTTON | WS_TABSTOP},
    // 103
    {103, -1, "STATIC", "関数名１:", 4, 7, 41, 9, CV | WS_GROUP},
    {103, 1500, "EDIT", "", 45, 5, 60, 12, CV | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {103, -1, "STATIC", "式:", 113, 7, 15, 9, CV | WS_GROUP},
    {103, 1510, "EDIT", "", 130, 5, 135, 12, CV | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {103, -1, "STATIC", "関数名２:", 4, 22, 41, 9, CV | WS_GROUP},
    {103, 1501, "EDIT", "", 45, 20, 60, 12, CV | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {103, -1, "STATIC", "式:", 113, 22, 15, 9, CV | WS_GROUP},
    {103, 1511, "EDIT", "", 130, 20, 135, 12, CV | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {103, -1, "STATIC", "関数名３:", 4, 37, 40, 9, CV | WS_GROUP},
    {103, 1502, "EDIT", "", 45, 35, 60, 12, CV | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {103, -1, "STATIC", "式:", 113, 37, 15, 9, CV | WS_GROUP},
    {103, 1512, "EDIT", "", 130, 35, 135, 12, CV | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {103, -1, "STATIC", "関数名４:", 4, 52, 40, 9, CV | WS_GROUP},
    {103, 1503, "EDIT", "", 45, 50, 60, 12, CV | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {103, -1, "STATIC", "式:", 113, 52, 15, 9, CV | WS_GROUP},
    {103, 1513, "EDIT", "", 130, 50, 135, 12, CV | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {103, -1, "STATIC", "関数名５:", 4, 67, 40, 9, CV | WS_GROUP},
    {103, 1504, "EDIT", "", 45, 65, 60, 12, CV | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {103, -1, "STATIC", "式:", 113, 67, 15, 9, CV | WS_GROUP},
    {103, 1514, "EDIT", "", 130, 65, 135, 12, CV | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {103, 1, "BUTTON", "OK", 160, 85, 50, 15, CV | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {103, 2, "BUTTON", "ｷｬﾝｾﾙ", 215, 85, 50, 15, CV | BS_PUSHBUTTON | WS_TABSTOP},
    {103, -1, "STATIC", "ユーザー関数の引数は10個までです.\r引数の値は変数@0～@9に渡されます.", 5,
     85, 145, 20, CV | WS_GROUP},
    // 104
    {104, 1, "BUTTON", "OK", 35, 60, 60, 15, CV | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {104, 1600, "BUTTON", "ミルヴァンの常駐(\x1ER\x1Fｽ)", 10, 10, 110, 8,
     CV | BS_AUTOCHECKBOX | WS_TABSTOP},
    {104, 1601, "BUTTON", "常に手前に表示 (\x1EM\x1Fﾓ)", 10, 25, 110, 8,
     CV | BS_AUTOCHECKBOX | WS_TABSTOP},
    {104, 1602, "BUTTON",
     "計算結果を自動コピー (\x1E"
     "C\x1Fｿ)",
     10, 40, 110, 8, CV | BS_AUTOCHECKBOX | WS_TABSTOP},
};

std::map<int, const DialogTemplate*> RegisteredTemplates()
{
    g_registered.clear();
    RegisterDialogTemplates();
    std::map<int, const DialogTemplate*> templates;
    for (const DialogTemplate* pTemplate : g_registered)
        templates[pTemplate->nID] = pTemplate;
    return templates;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (char ch : text) {
        if (ch == '\r')
            lines.emplace_back();
        else
            lines.back() += ch;
    }
    return lines;
}

TEST(DialogTemplates, RegistersEachOfTheFiveOnce)
{
    std::map<int, const DialogTemplate*> templates = RegisteredTemplates();
    ASSERT_EQ(g_registered.size(), 5u);
    for (const HeaderRow& row : kHeaders)
        EXPECT_EQ(templates.count(row.nID), 1u) << row.nID;
}

TEST(DialogTemplates, HeadersMatch)
{
    std::map<int, const DialogTemplate*> templates = RegisteredTemplates();
    for (const HeaderRow& row : kHeaders) {
        SCOPED_TRACE(row.nID);
        const DialogTemplate* pTemplate = templates[row.nID];
        ASSERT_NE(pTemplate, nullptr);
        EXPECT_STREQ(pTemplate->pszCaption, row.pszCaption);
        EXPECT_EQ(pTemplate->x, row.x);
        EXPECT_EQ(pTemplate->y, row.y);
        EXPECT_EQ(pTemplate->cx, row.cx);
        EXPECT_EQ(pTemplate->cy, row.cy);
        EXPECT_EQ(pTemplate->dwStyle, DLG);
        EXPECT_STREQ(pTemplate->pszFontName, "System");
        EXPECT_EQ(pTemplate->nPointSize, 10);
    }
}

// Walking the rows in order checks the tab order as well as each control.
TEST(DialogTemplates, ControlsMatchInTemplateOrder)
{
    std::map<int, const DialogTemplate*> templates = RegisteredTemplates();
    std::map<int, size_t> next;
    for (const ItemRow& row : kItems) {
        const DialogTemplate* pTemplate = templates[row.nTemplate];
        ASSERT_NE(pTemplate, nullptr) << row.nTemplate;
        size_t index = next[row.nTemplate]++;
        SCOPED_TRACE("template " + std::to_string(row.nTemplate) + ", item " +
                     std::to_string(index));
        ASSERT_LT(index, pTemplate->items.size());
        const DialogItemTemplate& item = pTemplate->items[index];
        EXPECT_EQ(item.nID, row.nID);
        EXPECT_STREQ(item.pszClass, row.pszClass);
        if (row.pszText != nullptr) {
            EXPECT_STREQ(item.pszText, row.pszText);
        }
        EXPECT_EQ(item.x, row.x);
        EXPECT_EQ(item.y, row.y);
        EXPECT_EQ(item.cx, row.cx);
        EXPECT_EQ(item.cy, row.cy);
        EXPECT_EQ(item.dwStyle, row.dwStyle) << std::hex << item.dwStyle << " != " << row.dwStyle;
    }
    for (const HeaderRow& row : kHeaders)
        EXPECT_EQ(templates[row.nID]->items.size(), next[row.nID])
            << "extra controls in " << row.nID;
}

TEST(DialogTemplates, AboutTextHasTheProductLineAndFourMakerLines)
{
    std::map<int, const DialogTemplate*> templates = RegisteredTemplates();
    ASSERT_EQ(templates[100]->items.size(), 3u);
    std::vector<std::string> lines = SplitLines(templates[100]->items[2].pszText);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "ミルヴァン３号B for Windows 3.1");
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_FALSE(lines[i].empty()) << "maker's line " << i;
}

} // namespace
