// What must hold of the five dialog templates, checked on the real data: every named control
// id stands in its dialog, every caption fits the dialog at its font, and Tab and the arrow
// keys go where the user expects.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QRegularExpression>

#include <map>
#include <string>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/qt/caption_text.h"
#include "platform/qt/dialog_units.h"
#include "platform/window_styles.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace {

using namespace style;

const int kTemplates[] = {IDD_ABOUT, IDD_CALCULATOR, IDD_VARIABLE, IDD_USER_FUNCTION, IDD_OPTION};

// Tab order and the rest of each dialog's keyboard: the tab stops in order, the controls with
// an id that start a group (every static text starts one too, checked on its own), the
// default button and whether the dialog has a cancel button.
struct KeyboardRow {
    int nTemplate;
    std::vector<int> tabStops;
    std::vector<int> groups;
    int nDefault;
    bool bCancel;
};

const KeyboardRow kKeyboard[] = {
    {IDD_ABOUT, {IDOK}, {}, IDOK, false},
    {IDD_CALCULATOR,
     {IDC_BASE_BIN, IDC_RESULT, IDC_EXPRESSION, IDC_COPY_RESULT, IDC_CALCULATE, IDC_VARIABLES,
      IDC_USER_FUNCTIONS, IDC_OPTIONS, IDC_VERSION, IDC_HELP, IDC_CLOSE, IDC_ENG_PLUS,
      IDC_ENG_MINUS},
     {IDC_BASE_BIN, IDC_RESULT, IDC_ANGLE_DEG, IDC_EXPRESSION},
     IDC_CALCULATE,
     false},
    {IDD_VARIABLE,
     {IDC_VALUE, IDC_VARIABLE_LIST, IDOK, IDCANCEL, IDC_CHANGE},
     {},
     IDC_CHANGE,
     true},
    {IDD_USER_FUNCTION,
     {IDC_FUNCTION_NAME1, IDC_FUNCTION_EXPR1, IDC_FUNCTION_NAME2, IDC_FUNCTION_EXPR2,
      IDC_FUNCTION_NAME3, IDC_FUNCTION_EXPR3, IDC_FUNCTION_NAME4, IDC_FUNCTION_EXPR4,
      IDC_FUNCTION_NAME5, IDC_FUNCTION_EXPR5, IDOK, IDCANCEL},
     {},
     IDOK,
     true},
    {IDD_OPTION, {IDOK, IDC_RESIDENT, IDC_TOP_MOST, IDC_AUTO_COPY}, {}, IDOK, false},
};

// The ids header is read as written: the comment that heads a section names the dialog
// its ids belong to.
const std::pair<const char*, int> kSections[] = {
    {"calculator", IDD_CALCULATOR},
    {"variables", IDD_VARIABLE},
    {"user-defined functions", IDD_USER_FUNCTION},
    {"options", IDD_OPTION},
};

struct NamedId {
    std::string strName;
    int nID;
    int nTemplate;
};

std::vector<NamedId> ControlIdsOfTheHeader()
{
    QFile file(MIRVANE_SOURCE_DIR "/resources/resource_ids.h");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QRegularExpression section("^// (.+?)(:|$)");
    const QRegularExpression constant("^constexpr int (IDC_\\w+) = (-?\\d+);");
    std::vector<NamedId> ids;
    int nTemplate = 0;
    bool bAfterBlank = true;
    for (const QString& strLine : QString::fromUtf8(file.readAll()).split('\n')) {
        QRegularExpressionMatch match = section.match(strLine);
        const bool bHeading = bAfterBlank && match.hasMatch(); // not a comment's next line
        bAfterBlank = strLine.trimmed().isEmpty();
        if (bHeading) {
            nTemplate = 0;
            for (const auto& [pszSection, nID] : kSections) {
                if (match.captured(1) == QLatin1String(pszSection))
                    nTemplate = nID;
            }
        }
        match = constant.match(strLine);
        if (match.hasMatch() && match.captured(1) != "IDC_STATIC")
            ids.push_back({match.captured(1).toStdString(), match.captured(2).toInt(), nTemplate});
    }
    return ids;
}

bool Has(const DialogItemTemplate& item, unsigned long dwBits)
{
    return (item.dwStyle & dwBits) == dwBits;
}

bool IsButtonOfType(const DialogItemTemplate& item, unsigned long dwType)
{
    return std::string(item.pszClass) == "BUTTON" && (item.dwStyle & BS_TYPEMASK) == dwType;
}

const DialogItemTemplate* FindItem(const DialogTemplate& dlgTemplate, int nID)
{
    for (const DialogItemTemplate& item : dlgTemplate.items) {
        if (item.nID == nID)
            return &item;
    }
    return nullptr;
}

std::string Where(const DialogTemplate& dlgTemplate, size_t index)
{
    return "template " + std::to_string(dlgTemplate.nID) + ", control " + std::to_string(index) +
           " (" + dlgTemplate.items[index].pszText + ")";
}

} // namespace

TEST(DialogTemplates, EachIsRegisteredAsAVisibleModalFrameInTheSystemFont)
{
    for (int nTemplate : kTemplates) {
        SCOPED_TRACE(nTemplate);
        const DialogTemplate* pTemplate = FindDialogTemplate(nTemplate);
        ASSERT_NE(pTemplate, nullptr);
        EXPECT_EQ(pTemplate->nID, nTemplate);
        EXPECT_EQ(pTemplate->dwStyle,
                  WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        EXPECT_STREQ(pTemplate->pszFontName, "System");
        EXPECT_EQ(pTemplate->nPointSize, 10);
        EXPECT_NE(std::string(pTemplate->pszCaption), "");
        for (const DialogItemTemplate& item : pTemplate->items)
            EXPECT_TRUE(Has(item, WS_CHILD | WS_VISIBLE)) << item.pszText;
    }
}

// Both ways: a named id has its control, once, in the dialog its section names; a control
// with a number has a name.
TEST(DialogTemplates, EveryNamedIdHasItsControlInItsDialog)
{
    const std::vector<NamedId> ids = ControlIdsOfTheHeader();
    ASSERT_GE(ids.size(), 30u); // the header was read
    for (const NamedId& id : ids) {
        SCOPED_TRACE(id.strName);
        ASSERT_NE(id.nTemplate, 0) << "under no dialog's heading";
        for (int nTemplate : kTemplates) {
            int nCount = 0;
            for (const DialogItemTemplate& item : FindDialogTemplate(nTemplate)->items)
                nCount += item.nID == id.nID ? 1 : 0;
            EXPECT_EQ(nCount, nTemplate == id.nTemplate ? 1 : 0) << "in " << nTemplate;
        }
    }
    for (int nTemplate : kTemplates) {
        const DialogTemplate& dlgTemplate = *FindDialogTemplate(nTemplate);
        for (size_t i = 0; i < dlgTemplate.items.size(); ++i) {
            const int nID = dlgTemplate.items[i].nID;
            bool bNamed = nID == IDC_STATIC || nID == IDOK || nID == IDCANCEL;
            for (const NamedId& id : ids)
                bNamed = bNamed || (id.nID == nID && id.nTemplate == nTemplate);
            EXPECT_TRUE(bNamed) << Where(dlgTemplate, i) << " has no name: " << nID;
        }
    }
}

// Each line of a caption, at the dialog's font, fits between its control's left edge and the
// dialog's right edge; and every control starts inside the dialog and ends within its width.
TEST(DialogTemplates, EveryCaptionFitsTheDialogWidth)
{
    for (int nTemplate : kTemplates) {
        const DialogTemplate& dlgTemplate = *FindDialogTemplate(nTemplate);
        const QFont font = GetDialogFont(dlgTemplate);
        const DialogBaseUnits units = GetDialogBaseUnits(font);
        const QFontMetrics metrics(font);
        for (size_t i = 0; i < dlgTemplate.items.size(); ++i) {
            const DialogItemTemplate& item = dlgTemplate.items[i];
            SCOPED_TRACE(Where(dlgTemplate, i));
            EXPECT_GE(item.x, 0);
            EXPECT_GE(item.y, 0);
            EXPECT_LE(item.x + item.cx, dlgTemplate.cx);
            if (std::string(item.pszClass) != "COMBOBOX") { // its height holds the drop list
                EXPECT_LE(item.y + item.cy, dlgTemplate.cy);
            }
            if ((std::string(item.pszClass) == "STATIC" && Has(item, SS_ICON)) ||
                std::string(item.pszClass) == "EDIT")
                continue;
            const int nRoom = DialogUnitsToPixelsX(dlgTemplate.cx - item.x, units);
            for (const QString& strLine :
                 CaptionToPlainText(item.pszText).split(QRegularExpression("[\r\n]")))
                EXPECT_LE(metrics.horizontalAdvance(strLine), nRoom) << strLine.toStdString();
        }
    }
}

TEST(DialogTemplates, TabStopsGroupsAndDefaultButtonAreAsTheKeyboardExpects)
{
    for (const KeyboardRow& row : kKeyboard) {
        SCOPED_TRACE(row.nTemplate);
        const DialogTemplate& dlgTemplate = *FindDialogTemplate(row.nTemplate);
        std::vector<int> tabStops, groups, defaults;
        for (size_t i = 0; i < dlgTemplate.items.size(); ++i) {
            const DialogItemTemplate& item = dlgTemplate.items[i];
            if (Has(item, WS_TABSTOP))
                tabStops.push_back(item.nID);
            if (std::string(item.pszClass) == "STATIC")
                EXPECT_EQ(Has(item, WS_GROUP), !Has(item, SS_ICON)) << Where(dlgTemplate, i);
            else if (Has(item, WS_GROUP))
                groups.push_back(item.nID);
            if (IsButtonOfType(item, BS_DEFPUSHBUTTON))
                defaults.push_back(item.nID);
        }
        EXPECT_EQ(tabStops, row.tabStops);
        EXPECT_EQ(groups, row.groups);
        EXPECT_EQ(defaults, std::vector<int>{row.nDefault});
        EXPECT_EQ(FindItem(dlgTemplate, IDCANCEL) != nullptr, row.bCancel);
    }
}

// A radio group runs from its first button to the next group and holds its buttons in the
// order of the member it is read into.
TEST(DialogTemplates, RadioGroupsHoldTheirButtonsInTheOrderOfTheirIndex)
{
    const DialogTemplate& dlgTemplate = *FindDialogTemplate(IDD_CALCULATOR);
    const std::vector<std::vector<int>> expected = {
        {IDC_BASE_BIN, IDC_BASE_OCT, IDC_BASE_HEX, IDC_BASE_DEC, IDC_BASE_SEXAGESIMAL},
        {IDC_ANGLE_DEG, IDC_ANGLE_RAD, IDC_ANGLE_GRA},
    };
    std::vector<std::vector<int>> groups;
    bool bInRadioGroup = false;
    for (const DialogItemTemplate& item : dlgTemplate.items) {
        const bool bRadio = IsButtonOfType(item, BS_AUTORADIOBUTTON);
        if (Has(item, WS_GROUP)) {
            bInRadioGroup = bRadio;
            if (bRadio)
                groups.emplace_back();
        }
        EXPECT_EQ(bRadio, bInRadioGroup) << item.pszText << ": a radio button outside its group";
        if (bRadio && bInRadioGroup)
            groups.back().push_back(item.nID);
    }
    EXPECT_EQ(groups, expected);
}

TEST(DialogTemplates, AboutTextHasTheProductLineAndFourMakerLines)
{
    const DialogTemplate& dlgTemplate = *FindDialogTemplate(IDD_ABOUT);
    const DialogItemTemplate* pText = nullptr;
    for (const DialogItemTemplate& item : dlgTemplate.items) {
        if (std::string(item.pszClass) == "STATIC" && !Has(item, SS_ICON))
            pText = &item;
    }
    ASSERT_NE(pText, nullptr);
    const QStringList lines = QString::fromUtf8(pText->pszText).split('\r');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0].toStdString(), "ミルヴァン３号B for Windows 3.1");
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_FALSE(lines[i].trimmed().isEmpty()) << "maker's line " << i;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the fonts need no display
    QApplication application(argc, argv);
    RegisterDialogTemplates();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
