// Each template opened as a real dialog: every control is there, of its kind, with the text
// the user sees (access keys as Qt mnemonics, kana keys dropped) and at its place.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/handles.h"
#include "platform/resource_lookup.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

#include "resources/icon_2.xpm"

namespace {

// What each control shows, in template order. Icon: empty text, a picture instead.
struct ShownRow {
    int nTemplate;
    // A Qt class name, tested with inherits(), so a control of a derived class passes as well.
    const char* pszKind;
    // UTF-8. Null leaves the text unchecked, while "" demands that the control show no text.
    const char* pszShown;
};

// The rows of one template must keep the order of its items: controlsAreBuiltInPlace() picks out
// the rows of its template and pairs the nth of them with the nth item and the nth widget. "OCT",
// the second row of 101, is thus held against items[1] and controls.at(1).
const ShownRow kShown[] = {
    {100, "QPushButton", "OK"},
    {100, "QLabel", ""},
    {100, "QLabel", nullptr}, // the About text: its own test
    {101, "QRadioButton", "BIN"},
    {101, "QRadioButton", "OCT"},
    {101, "QRadioButton", "HEX"},
    {101, "QRadioButton", "DEC"},
    {101, "QRadioButton", "60進"},
    {101, "QLineEdit", ""},
    {101, "QRadioButton", "DEG"},
    {101, "QRadioButton", "RAD"},
    {101, "QRadioButton", "GRA"},
    {101, "QComboBox", ""},
    {101, "QPushButton", "結果ｺﾋﾟｰ(&C)"},
    {101, "QPushButton", "計算"},
    {101, "QPushButton", "変数(&V)"},
    {101, "QPushButton", "ﾕｰｻﾞ関数(&U)"},
    {101, "QPushButton", "ｵﾌﾟｼｮﾝ(&O)"},
    {101, "QPushButton", "ﾊﾞｰｼﾞｮﾝ(&A)"},
    {101, "QPushButton", "ﾍﾙﾌﾟ(&H)"},
    {101, "QPushButton", "閉じる(&X)"},
    {101, "QPushButton", "ENG+"},
    {101, "QPushButton", "ENG-"},
    {102, "QLabel", "値:"},
    {102, "QLineEdit", ""},
    {102, "QListWidget", ""},
    {102, "QPushButton", "OK"},
    {102, "QPushButton", "ｷｬﾝｾﾙ"},
    {102, "QPushButton", "変更"},
    {103, "QLabel", "関数名１:"},
    {103, "QLineEdit", ""},
    {103, "QLabel", "式:"},
    {103, "QLineEdit", ""},
    {103, "QLabel", "関数名２:"},
    {103, "QLineEdit", ""},
    {103, "QLabel", "式:"},
    {103, "QLineEdit", ""},
    {103, "QLabel", "関数名３:"},
    {103, "QLineEdit", ""},
    {103, "QLabel", "式:"},
    {103, "QLineEdit", ""},
    {103, "QLabel", "関数名４:"},
    {103, "QLineEdit", ""},
    {103, "QLabel", "式:"},
    {103, "QLineEdit", ""},
    {103, "QLabel", "関数名５:"},
    {103, "QLineEdit", ""},
    {103, "QLabel", "式:"},
    {103, "QLineEdit", ""},
    {103, "QPushButton", "OK"},
    {103, "QPushButton", "ｷｬﾝｾﾙ"},
    {103, "QLabel", "ユーザー関数の引数は10個までです.\n引数の値は変数@0～@9に渡されます."},
    {104, "QPushButton", "OK"},
    {104, "QCheckBox", "ミルヴァンの常駐(&R)"},
    {104, "QCheckBox", "常に手前に表示 (&M)"},
    {104, "QCheckBox", "計算結果を自動コピー (&C)"},
};

// QAbstractButton stands for push buttons, radio buttons and check boxes alike. A widget of no
// listed class, such as the list box, yields a null string, which compares equal to the "" of its
// row.
QString ShownText(const QWidget* pWidget)
{
    if (auto* pButton = qobject_cast<const QAbstractButton*>(pWidget))
        return pButton->text();
    if (auto* pEdit = qobject_cast<const QLineEdit*>(pWidget))
        return pEdit->text();
    if (auto* pCombo = qobject_cast<const QComboBox*>(pWidget))
        return pCombo->currentText();
    if (auto* pLabel = qobject_cast<const QLabel*>(pWidget))
        return pLabel->text();
    return QString();
}

// The dialog's controls in the order the layer made them, which is template order.
QList<QWidget*> Controls(const CDialog& dlg)
{
    // Direct children only: a combo box or list has widgets of its own inside, and counting those
    // would shift every later index.
    return WidgetOf(dlg.GetSafeHwnd())
        ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// Relative to the dialog, as geometry() of a child is. Width and height are converted on their
// own, not taken as the difference of two converted edges.
QRect PlaceInPixels(const DialogItemTemplate& item, const DialogBaseUnits& units)
{
    return QRect(DialogUnitsToPixelsX(item.x, units), DialogUnitsToPixelsY(item.y, units),
                 DialogUnitsToPixelsX(item.cx, units), DialogUnitsToPixelsY(item.cy, units));
}

} // namespace

class DialogControlsTest : public QObject {
    Q_OBJECT

private slots:
    void controlsAreBuiltInPlace_data();
    void controlsAreBuiltInPlace();
    void aboutTextFitsItsField();
};

void DialogControlsTest::controlsAreBuiltInPlace_data()
{
    QTest::addColumn<int>("nTemplate");
    // The number is also the row's name, so a failure tells which dialog it was in. It must equal
    // the nTemplate of the rows in kShown, or none of them is picked.
    for (int nTemplate : {IDD_ABOUT, IDD_CALCULATOR, IDD_VARIABLE, IDD_USER_FUNCTION, IDD_OPTION})
        QTest::addRow("%d", nTemplate) << nTemplate;
}

void DialogControlsTest::controlsAreBuiltInPlace()
{
    QFETCH(int, nTemplate);
    const DialogTemplate* pTemplate = FindDialogTemplate(nTemplate);
    QVERIFY(pTemplate != nullptr);
    CDialog dlg;
    QVERIFY(dlg.Create(nTemplate));
    // The units come from the template's own font; measured with another one, every expected place
    // and size would be off.
    const DialogBaseUnits units = GetDialogBaseUnits(GetDialogFont(*pTemplate));

    QWidget* pWindow = WidgetOf(dlg.GetSafeHwnd());
    QCOMPARE(pWindow->windowTitle(), QString::fromUtf8(pTemplate->pszCaption));
    QCOMPARE(pWindow->size(), QSize(DialogUnitsToPixelsX(pTemplate->cx, units),
                                    DialogUnitsToPixelsY(pTemplate->cy, units)));

    const QList<QWidget*> controls = Controls(dlg);
    // Must come before the loop, which uses one index for both the items and the widgets.
    QCOMPARE(controls.size(), static_cast<int>(pTemplate->items.size()));
    int i = 0;
    for (const ShownRow& row : kShown) {
        if (row.nTemplate != nTemplate)
            continue;
        const DialogItemTemplate& item = pTemplate->items[static_cast<size_t>(i)];
        QWidget* pWidget = controls.at(i++);
        // i has already moved on: for the first control it is 1 here, and the message says 0.
        const QByteArray strWhere = QByteArray::number(i - 1) + " " + row.pszKind;
        QVERIFY2(pWidget->inherits(row.pszKind), strWhere);
        // IDC_STATIC can stand on several controls, so looking it up would not single one out.
        if (item.nID != IDC_STATIC)
            QVERIFY2(dlg.GetDlgItem(item.nID) != nullptr &&
                         WidgetOf(dlg.GetDlgItem(item.nID)->GetSafeHwnd()) == pWidget,
                     strWhere);
        if (row.pszShown != nullptr)
            QCOMPARE(ShownText(pWidget), QString::fromUtf8(row.pszShown));
        QRect rcPlace = PlaceInPixels(item, units);
        // Taking over the real height leaves the position and the width to be compared.
        if (qobject_cast<QComboBox*>(pWidget) != nullptr) // its height includes the list
            rcPlace.setHeight(pWidget->height());
        if (auto* pList = qobject_cast<QListWidget*>(pWidget)) { // cut down to whole lines
            // An empty list gives -1 as the hint for row 0, so an item is put in just to measure a
            // line.
            pList->addItem("A");
            int nRow = pList->sizeHintForRow(0);
            pList->clear();
            QVERIFY2(pWidget->height() <= rcPlace.height(), strWhere);
            // Less than one line may be missing: with a place 100 pixels high and lines of 16,
            // heights from 85 to 100 pass.
            QVERIFY2(pWidget->height() > rcPlace.height() - nRow, strWhere);
            rcPlace.setHeight(pWidget->height());
        }
        QCOMPARE(pWidget->geometry(), rcPlace);
    }
    // Fewer rows in kShown than the dialog has controls would otherwise go unnoticed.
    QCOMPARE(i, controls.size());
}

// Five lines of at most 116 units each, in a field 40 units high: none may wrap or be cut.
void DialogControlsTest::aboutTextFitsItsField()
{
    CDialog dlg;
    QVERIFY(dlg.Create(IDD_ABOUT));
    const QList<QWidget*> controls = Controls(dlg);
    QCOMPARE(controls.size(), 3);
    auto* pIcon = qobject_cast<QLabel*>(controls.at(1));
    QVERIFY(pIcon != nullptr);
    QVERIFY(!pIcon->pixmap().isNull());

    auto* pText = qobject_cast<QLabel*>(controls.at(2));
    QVERIFY(pText != nullptr);
    // The template parts these lines with '\r'; the label must hold '\n' instead.
    const QStringList lines = pText->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.first(), QStringLiteral("ミルヴァン３号B for Windows 3.1"));
    const QFontMetrics metrics(pText->font());
    for (const QString& strLine : lines)
        QVERIFY2(metrics.horizontalAdvance(strLine) <= pText->width(), qPrintable(strLine));
    // A line that wrapped would add to the height needed at this width.
    QVERIFY(pText->heightForWidth(pText->width()) <= pText->height());
}

int main(int argc, char** argv)
{
    // The application object must exist before any widget, font or pixmap is made, and the
    // templates and the icon must be registered before a test opens a dialog.
    QApplication app(argc, argv);
    RegisterDialogTemplates();
    RegisterIconResource(IDI_MIRVANE, icon_2_xpm);
    DialogControlsTest test;
    // The result is the number of failed tests, so the process exits with 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "dialog_controls_test.moc"
