// The calculator as assistive technology and a keyboard user meet it: every control named
// with its role, the radio groups as groups, each result and error told as a change of the
// result field's text; and the dialog rules in the real window (Alt with an unmarked letter,
// a pasted block of lines, the result field's selection after copying, the variables list).
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QMap>
#include <QPalette>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <functional>

#include "dialogs/about_dialog.h"
#include "dialogs/option_dialog.h"
#include "dialogs/user_function_dialog.h"
#include "dialogs/variable_dialog.h"
#include "platform/qt/handles.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/selection_pixels.h"

using namespace shell_test;

namespace {

const char kSyntaxError[] = "数式に誤りがあります";

// The texts the result field was said to take, newest last.
QStringList g_announced;
// The news told to a screen reader, newest last: an announcement (Qt 6.8) or the text of the
// notification shown (Qt 6.4).
QStringList g_news;

// Where set, the objects a focus event was told for.
QObjectList* g_pFocusTold = nullptr;
// Where set, the changes told of the text of the watched field (by default the expression's).
QStringList* g_pExpressionTold = nullptr;
QWidget* g_pTextWatched = nullptr;

// Counts the activations a window is told of.
class ActivationCounter : public QObject {
public:
    int m_nCount = 0;

    bool eventFilter(QObject* /*pWatched*/, QEvent* pEvent) override
    {
        m_nCount += pEvent->type() == QEvent::WindowActivate ? 1 : 0;
        return false;
    }
};

void RecordTextChange(QAccessibleEvent* pEvent)
{
    if (pEvent->type() == QAccessible::Focus && g_pFocusTold != nullptr)
        g_pFocusTold->append(pEvent->object());
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (pEvent->type() == QAccessible::Announcement)
        g_news << static_cast<QAccessibleAnnouncementEvent*>(pEvent)->message();
#else
    if (pEvent->type() == QAccessible::ObjectShow) {
        QAccessibleInterface* pShown = pEvent->accessibleInterface();
        if (pShown != nullptr && pShown->role() == QAccessible::Notification)
            g_news << pShown->text(QAccessible::Name);
    }
#endif
    bool bText = pEvent->type() == QAccessible::TextInserted ||
                 pEvent->type() == QAccessible::TextRemoved ||
                 pEvent->type() == QAccessible::TextUpdated ||
                 pEvent->type() == QAccessible::TextSelectionChanged ||
                 pEvent->type() == QAccessible::TextCaretMoved;
    if (bText && g_pExpressionTold != nullptr && Calculator() != nullptr &&
        pEvent->object() == (g_pTextWatched != nullptr ? g_pTextWatched : ExpressionEdit()))
        *g_pExpressionTold << QString::number(int(pEvent->type()), 16);
    QWidget* pResult = Calculator() != nullptr ? Control(IDC_RESULT) : nullptr;
    if (pResult == nullptr || pEvent->object() != pResult)
        return;
    if (pEvent->type() == QAccessible::TextUpdated)
        g_announced << static_cast<QAccessibleTextUpdateEvent*>(pEvent)->textInserted();
    else if (pEvent->type() == QAccessible::TextInserted)
        g_announced << static_cast<QAccessibleTextInsertEvent*>(pEvent)->textInserted();
}

bool FocusInExpressionBox()
{
    QWidget* pFocus = QApplication::focusWidget();
    return pFocus != nullptr && (pFocus == ExpressionBox() || pFocus == ExpressionEdit());
}

QAccessibleInterface* Accessible(QObject* pObject)
{
    return QAccessible::queryAccessibleInterface(pObject);
}

} // namespace

class CalculatorAccessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // As a screen reader would: the platform's accessibility switched on, its events seen here.
        QPlatformAccessibility* pAccessibility =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(pAccessibility != nullptr);
        pAccessibility->setActive(true);
        QVERIFY(QAccessible::isActive());
        QAccessible::installUpdateHandler(RecordTextChange);
    }

    void init()
    {
        RemoveSettings();
        g_announced.clear();
        g_news.clear();
    }

    void cleanup() { EndProgram(); }

    void everyControlHasANameAndARole_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("key");
        using A = QAccessible;
        QTest::newRow("result") << IDC_RESULT << "計算結果" << int(A::EditableText) << QString("");
        QTest::newRow("expression") << IDC_EXPRESSION << "数式" << int(A::ComboBox) << QString("");
        QTest::newRow("copy") << IDC_COPY_RESULT << "結果ｺﾋﾟｰ" << int(A::Button)
                              << QString("Alt+C");
        QTest::newRow("calculate") << IDC_CALCULATE << "計算" << int(A::Button) << QString("");
        QTest::newRow("variables") << IDC_VARIABLES << "変数" << int(A::Button) << QString("Alt+V");
        QTest::newRow("functions")
            << IDC_USER_FUNCTIONS << "ﾕｰｻﾞ関数" << int(A::Button) << QString("Alt+U");
        QTest::newRow("options") << IDC_OPTIONS << "ｵﾌﾟｼｮﾝ" << int(A::Button) << QString("Alt+O");
        QTest::newRow("version") << IDC_VERSION << "ﾊﾞｰｼﾞｮﾝ" << int(A::Button) << QString("Alt+A");
        QTest::newRow("help") << IDC_HELP << "ﾍﾙﾌﾟ" << int(A::Button) << QString("Alt+H");
        QTest::newRow("close") << IDC_CLOSE << "閉じる" << int(A::Button) << QString("Alt+X");
        QTest::newRow("eng+") << IDC_ENG_PLUS << "ENG+" << int(A::Button) << QString("");
        QTest::newRow("eng-") << IDC_ENG_MINUS << "ENG-" << int(A::Button) << QString("");
        QTest::newRow("sexagesimal")
            << IDC_BASE_SEXAGESIMAL << "60進" << int(A::RadioButton) << QString("");
        QTest::newRow("grads") << IDC_ANGLE_GRA << "GRA" << int(A::RadioButton) << QString("Alt+G");
    }
    void everyControlHasANameAndARole()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(int, role);
        QFETCH(QString, key);
        QVERIFY(StartProgram());
        QAccessibleInterface* pControl = Accessible(Control(id));
        QVERIFY(pControl != nullptr);
        QCOMPARE(pControl->text(QAccessible::Name), name);
        QCOMPARE(int(pControl->role()), role);
        if (id == IDC_EXPRESSION) // its edit field too
            QCOMPARE(Accessible(ExpressionEdit())->text(QAccessible::Name), name);
        if (id == IDC_COPY_RESULT) // the access key is told on its own
            QCOMPARE(pControl->text(QAccessible::Accelerator), QString("Alt+C"));
        // and as the description, which Orca reads with a control of any role
        QCOMPARE(pControl->text(QAccessible::Description), key);
    }

    void theRadioGroupsAreNamedGroupsOfTheirButtons()
    {
        QVERIFY(StartProgram());
        QAccessibleInterface* pDialog = Accessible(CalculatorWindow());
        QCOMPARE(pDialog->role(), QAccessible::Dialog);
        QCOMPARE(pDialog->text(QAccessible::Name), QString("ミルヴァン３号"));
        QMap<QString, QStringList> groups;
        int nNamed = 0;
        for (int i = 0; i < pDialog->childCount(); ++i) {
            QAccessibleInterface* pChild = pDialog->child(i);
            QCOMPARE(pDialog->indexOfChild(pChild), i);
            QCOMPARE(pChild->parent(), pDialog);
            QVERIFY2(!pChild->text(QAccessible::Name).isEmpty(), qPrintable(QString::number(i)));
            QVERIFY(pChild->role() != QAccessible::RadioButton); // radio buttons are in groups
            ++nNamed;
            if (pChild->role() != QAccessible::Grouping)
                continue;
            QVERIFY(pChild->rect().isValid());
            QStringList& buttons = groups[pChild->text(QAccessible::Name)];
            for (int j = 0; j < pChild->childCount(); ++j) {
                QAccessibleInterface* pButton = pChild->child(j);
                QCOMPARE(pButton->role(), QAccessible::RadioButton);
                QCOMPARE(pButton->parent(), pChild);
                QCOMPARE(pChild->indexOfChild(pButton), j);
                QVERIFY(pChild->rect().contains(pButton->rect()));
                buttons << pButton->text(QAccessible::Name) + (pButton->state().checked ? "*" : "");
            }
        }
        QCOMPARE(groups.value("表示形式"), (QStringList{"BIN", "OCT", "HEX", "DEC*", "60進"}));
        QCOMPARE(groups.value("角度の単位"), (QStringList{"DEG*", "RAD", "GRA"}));
        QCOMPARE(groups.size(), 2);
        QCOMPARE(nNamed, 14); // ten push buttons, the result, the expression and the two groups
        // Pressing a radio button through its interface chooses it.
        QAccessibleInterface* pHex = Accessible(Control(IDC_BASE_HEX));
        QVERIFY(pHex->actionInterface() != nullptr);
        Calculate("255");
        pHex->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(ResultText(), QString("FF"));
        QVERIFY(pHex->state().checked);
    }

    void everyDialogNamesEveryControl_data()
    {
        QTest::addColumn<int>("id");
        for (int nID : {IDD_ABOUT, IDD_CALCULATOR, IDD_VARIABLE, IDD_USER_FUNCTION, IDD_OPTION})
            QTest::newRow(QByteArray::number(nID)) << nID;
    }
    void everyDialogNamesEveryControl()
    {
        QFETCH(int, id);
        // Each dialog as its own class makes it, shown without a loop of its own.
        std::unique_ptr<CDialog> pDialog;
        switch (id) {
        case IDD_ABOUT:
            pDialog = std::make_unique<CAboutDialog>();
            break;
        case IDD_VARIABLE:
            pDialog = std::make_unique<CVariableDialog>();
            break;
        case IDD_USER_FUNCTION:
            pDialog = std::make_unique<CUserFunctionDialog>();
            break;
        case IDD_OPTION:
            pDialog = std::make_unique<COptionDialog>();
            break;
        default:
            QVERIFY(StartProgram());
            break;
        }
        QWidget* pWindow = CalculatorWindow();
        if (pDialog) {
            QVERIFY(pDialog->Create(id));
            pWindow = WidgetOf(pDialog->GetSafeHwnd());
        }
        // The table a screen reader walks: role and name of every node, printed in the log.
        QList<QAccessibleInterface*> pending{Accessible(pWindow)};
        QStringList table;
        QMap<QString, int> controlNames; // what the user reaches, by name
        while (!pending.isEmpty()) {
            QAccessibleInterface* pNode = pending.takeFirst();
            QString strName = pNode->text(QAccessible::Name);
            QString strRow = QString("%1\t%2").arg(int(pNode->role()), 4, 16).arg(strName);
            table << strRow;
            QVERIFY2(!strName.isEmpty(), qPrintable(strRow));
            QVERIFY2(pNode->role() != QAccessible::Client && pNode->role() != QAccessible::NoRole,
                     qPrintable(strRow));
            if (pNode->role() != QAccessible::StaticText && pNode->role() != QAccessible::Graphic &&
                pNode->role() != QAccessible::Dialog)
                ++controlNames[strName];
            if (pNode->role() == QAccessible::Dialog || pNode->role() == QAccessible::Grouping) {
                for (int i = 0; i < pNode->childCount(); ++i)
                    pending << pNode->child(i);
            }
        }
        qInfo().noquote() << "\n" + table.join('\n');
        QVERIFY(table.size() > 3);
        // Each control tells which it is: no two share a name.
        for (auto it = controlNames.cbegin(); it != controlNames.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
        if (id == IDD_USER_FUNCTION) {
            CWnd* pFunctions = pDialog.get();
            auto name = [&](int nID) {
                return Accessible(WidgetOf(pFunctions->GetDlgItem(nID)->GetSafeHwnd()))
                    ->text(QAccessible::Name);
            };
            QCOMPARE(name(IDC_FUNCTION_NAME1 + 2), QString("関数名３"));
            QCOMPARE(name(IDC_FUNCTION_EXPR1 + 2), QString("関数名３の式"));
        }
        if (id == IDD_OPTION) { // each box tells its key
            QStringList keys;
            for (int nID : {IDC_RESIDENT, IDC_TOP_MOST, IDC_AUTO_COPY})
                keys << Accessible(WidgetOf(pDialog->GetDlgItem(nID)->GetSafeHwnd()))
                            ->text(QAccessible::Description);
            QCOMPARE(keys, (QStringList{"Alt+R", "Alt+M", "Alt+C"}));
        }
        if (id == IDD_ABOUT) // its lines are read as they stand
            QVERIFY(table.filter("ミルヴァン３号B for Windows 3.1").size() == 1);
    }

    void resultsAndErrorsAreToldAsTextChanges()
    {
        QVERIFY(StartProgram());
        g_announced.clear();
        Calculate("1+2");
        QCOMPARE(g_announced.value(g_announced.size() - 1), QString("3"));
        qsizetype nBefore = g_announced.size();
        Calculate("2+1"); // the same text again is news all the same
        QVERIFY(g_announced.size() > nBefore);
        QCOMPARE(g_announced.last(), QString("3"));
        Calculate("5+");
        QCOMPARE(g_announced.last(), QString(kSyntaxError));
        Calculate("255");
        QCOMPARE(g_announced.last(), QString("255"));
        Click(IDC_BASE_HEX); // another base is another text
        QCOMPARE(g_announced.last(), QString("FF"));
    }

    // A screen reader whose bridge comes up after the window took the focus still learns the
    // window and the box that has the focus, without waiting for the user's next key.
    void aLateScreenReaderIsToldTheWindowAndTheFocus()
    {
        QPlatformAccessibility* pAccessibility =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        pAccessibility->setActive(false);
        QVERIFY(StartProgram());
        CalculatorWindow()->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == CalculatorWindow() && FocusInExpressionBox());
        QCoreApplication::processEvents();

        ActivationCounter activations;
        CalculatorWindow()->installEventFilter(&activations);
        QObjectList told;
        g_pFocusTold = &told;
        pAccessibility->setActive(true);
        QTRY_VERIFY(activations.m_nCount == 1 && !told.isEmpty());
        g_pFocusTold = nullptr;
        QVERIFY(told.last() == ExpressionBox() || told.last() == ExpressionEdit());
    }

    // Told once each, the same text again too, while the focus stays in the expression box.
    void eachResultAndErrorIsToldOnceAsNews()
    {
        QVERIFY(StartProgram());
        QCoreApplication::processEvents();
        g_news.clear();
        QStringList expected;
        auto step = [&](const QString& strNews) {
            expected << strNews;
            QTRY_COMPARE(g_news, expected);
            QVERIFY(FocusInExpressionBox());
        };
        Calculate("1+2");
        step("3");
        Calculate("2+1");
        step("3");
        Calculate("5+");
        step(kSyntaxError);
        Calculate("");
        step("数式を入力してください");
        Calculate("255");
        step("255");
        Click(IDC_BASE_HEX); // the base with the value: "10" is another number in each
        step("HEX FF");
        Click(IDC_BASE_SEXAGESIMAL);
        step("60進 255'0\"0");
        Click(IDC_BASE_DEC);
        step("DEC 255");
        Calculate("12345");
        step("12345");
        Click(IDC_ENG_PLUS);
        step("12.345E+003");
        for (const char* pszForm :
             {"12345E+000", "12345000E-003", "12345000000E-006", "12345000000000E-009"}) {
            Click(IDC_ENG_PLUS);
            step(pszForm);
        }
        Click(IDC_ENG_PLUS); // beyond the last step: the form stays, nothing is told
        Click(IDC_ENG_MINUS);
        step("12345000000E-006");
        Click(IDC_BASE_HEX);
        step("HEX 3039");
        Click(IDC_ENG_PLUS); // in HEX the form is not shown: nothing to tell
        Calculate("0");
        step("0");
        Click(IDC_ENG_MINUS); // no form for 0
        Calculate("1+2");
        step("3");
        QCoreApplication::processEvents(); // and nothing else came in the end
        QCOMPARE(g_news, expected);
    }

    // The text stays through a calculation, a base change and an ENG step: a screen reader
    // hears the result, not the text deleted and typed again (the list's first entry, the
    // current entry that goes, an entry shown again), nor, where the focus stays, the text
    // selected anew.
    void theExpressionIsNotToldAgain()
    {
        QVERIFY(StartProgram());
        QStringList told;
        auto quietly = [&](const std::function<void()>& act) {
            QCoreApplication::processEvents();
            g_pExpressionTold = &told;
            act();
            QCoreApplication::processEvents();
            g_pExpressionTold = nullptr;
        };
        for (const char* pszText : {"6*7", "6*7", "1+2"}) {
            Calculate(pszText); // types it: told, as typing is
            told.clear();
            quietly([] { QTest::keyClick(ExpressionEdit(), Qt::Key_Return); });
            QVERIFY2(told.isEmpty(), qPrintable(pszText + (": " + told.join(' '))));
            QCOMPARE(ExpressionEdit()->selectedText(), QString(pszText));
        }
        // A click takes the focus away and back, which moves the selection: the text stays.
        for (int nID : {IDC_BASE_HEX, IDC_BASE_DEC, IDC_ENG_PLUS})
            quietly([nID] { Click(nID); });
        QString strSelection = QString::number(int(QAccessible::TextSelectionChanged), 16);
        QVERIFY2(told.filter(strSelection).size() == told.size(), qPrintable(told.join(' ')));
        QCOMPARE(ExpressionEdit()->selectedText(), QString("1+2"));
        QCOMPARE(History(), (QStringList{"1+2", "6*7"}));
    }

    // Alt+D, Alt+R and Alt+G choose the angle unit as a click on its button does, from the
    // expression box, where the focus stays, and tell the unit chosen.
    void theAngleKeysChooseTheirUnit_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sine"); // sin(90) in that unit
        QTest::newRow("Alt+D") << int(Qt::Key_D) << IDC_ANGLE_DEG << "DEG"
                               << "1";
        QTest::newRow("Alt+R") << int(Qt::Key_R) << IDC_ANGLE_RAD << "RAD"
                               << "0.893996663600558";
        QTest::newRow("Alt+G") << int(Qt::Key_G) << IDC_ANGLE_GRA << "GRA"
                               << "0.987688340595138";
    }
    void theAngleKeysChooseTheirUnit()
    {
        QFETCH(int, key);
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(QString, sine);
        QVERIFY(StartProgram());
        Click(id == IDC_ANGLE_GRA ? IDC_ANGLE_RAD : IDC_ANGLE_GRA); // start from another unit
        Calculate("1");
        QCoreApplication::processEvents();
        g_news.clear();
        PressAccessKey(CalculatorWindow(), Qt::Key(key));
        QVERIFY(qobject_cast<QAbstractButton*>(Control(id))->isChecked());
        QVERIFY(FocusInExpressionBox());
        QTRY_COMPARE(g_news, QStringList{name});
        Calculate("sin(90)");
        QCOMPARE(ResultText(), sine);
        // The help's keys table tells the key, on a line with the unit.
        QFile help(QString::fromUtf8(App().m_pszHelpFilePath));
        if (help.open(QIODevice::ReadOnly)) {
            QString strKey = QString("<kbd>%1</kbd>").arg(QChar(key));
            QStringList told = QString::fromUtf8(help.readAll()).split('\n').filter(name);
            QVERIFY2(!told.filter(strKey).filter("<kbd>Alt</kbd>").isEmpty(), qPrintable(strKey));
        }
    }

    // The keys add no stop: Tab walks the template's tab stops as before, the angle group
    // not among them.
    void theTabOrderIsTheTemplates()
    {
        QVERIFY(StartProgram());
        const QList<int> stops{IDC_EXPRESSION,     IDC_COPY_RESULT, IDC_CALCULATE, IDC_VARIABLES,
                               IDC_USER_FUNCTIONS, IDC_OPTIONS,     IDC_VERSION,   IDC_HELP,
                               IDC_CLOSE,          IDC_ENG_PLUS,    IDC_ENG_MINUS, IDC_BASE_DEC};
        QList<int> walked;
        for (int i = 0; i <= stops.size(); ++i) {
            QWidget* pFocus = QApplication::focusWidget();
            int nID = 0;
            for (int nStop : stops) {
                QWidget* pStop = Control(nStop);
                if (pFocus == pStop || (pFocus != nullptr && pFocus->parentWidget() == pStop))
                    nID = nStop;
            }
            walked << nID;
            QTest::keyClick(pFocus, Qt::Key_Tab);
        }
        QCOMPARE(walked, stops + QList<int>{IDC_EXPRESSION});
    }

    void altWithAnUnmarkedLetterTypesNothing()
    {
        QVERIFY(StartProgram());
        Calculate("1+2");
        QTest::keyClick(ExpressionEdit(), Qt::Key_End);
        QTest::keyClick(ExpressionEdit(), 'z', Qt::AltModifier);
        QCOMPARE(ExpressionEdit()->text(), QString("1+2"));
        QTest::keyClick(ExpressionEdit(), Qt::Key_Return);
        QCOMPARE(ResultText(), QString("3"));
    }

    void aPastedBlockOfLinesCalculatesItsFirstLine()
    {
        QVERIFY(StartProgram());
        QLineEdit* pEdit = ExpressionEdit();
        pEdit->setFocus();
        QTest::keyClick(pEdit, Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText("6*7\n1/0\n");
        QTest::keySequence(pEdit, QKeySequence::Paste);
        QTest::keyClick(pEdit, Qt::Key_Return);
        QCOMPARE(ResultText(), QString("42"));
        QCOMPARE(History(), QStringList{"6*7"});
    }

    void theResultShowsNoSelectionAfterCopying_data()
    {
        QTest::addColumn<bool>("autoCopy");
        QTest::newRow("結果ｺﾋﾟｰ") << false;
        QTest::newRow("auto copy") << true;
    }
    void theResultShowsNoSelectionAfterCopying()
    {
        QFETCH(bool, autoCopy);
        WriteSetting("Option", "Auto Copy", autoCopy ? "1" : "0");
        QVERIFY(StartProgram());
        QGuiApplication::clipboard()->setText("untouched");
        Calculate("123456*789");
        if (!autoCopy)
            Click(IDC_COPY_RESULT);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("97406784"));
        auto* pResult = qobject_cast<QLineEdit*>(Control(IDC_RESULT));
        QVERIFY(pResult->hasSelectedText()); // what was copied
        int nShown = SelectionPixels(pResult);
        pResult->deselect();
        QCOMPARE(nShown, SelectionPixels(pResult));
    }

    // 変更 keeps the focus in the value field: the changed line is told as news, and the
    // list's new current line is not told as if it had the focus.
    void theVariablesDialogTellsTheChangedLine()
    {
        QVERIFY(StartProgram());
        QStringList news;
        bool bListTold = true;
        int nRows = 0;
        WhenModalOpens([&](QWidget* pModal) {
            CWnd* pDialog = WndOfWidget(pModal);
            QWidget* pValue = WidgetOf(pDialog->GetDlgItem(IDC_VALUE)->GetSafeHwnd());
            QWidget* pList = WidgetOf(pDialog->GetDlgItem(IDC_VARIABLE_LIST)->GetSafeHwnd());
            QTRY_VERIFY(pValue->hasFocus());
            QCoreApplication::processEvents();
            g_news.clear();
            QObjectList told;
            g_pFocusTold = &told;
            QStringList valueTold; // the field keeps its text: nothing to tell of it
            for (const char* pszValue : {"5", "5", "0.5"}) { // the same value changes nothing
                QTest::keyClick(pValue, Qt::Key_A, Qt::ControlModifier);
                Type(pValue, pszValue);
                g_pTextWatched = pValue;
                g_pExpressionTold = &valueTold;
                QTest::keyClick(pValue, Qt::Key_Return);
                g_pExpressionTold = nullptr;
                g_pTextWatched = nullptr;
            }
            QTRY_COMPARE(g_news, (QStringList{"A*\t=\t5", "A*\t=\t0.5"}));
            g_pFocusTold = nullptr;
            bListTold = told.contains(pList) || !valueTold.isEmpty();
            news = g_news;
            // All 26 lines, also those scrolled away, and a screen reader told so.
            QAccessibleInterface* pListNode = Accessible(pList);
            nRows = pListNode->childCount();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            QHash<QString, QString> attributes =
                pListNode->attributesInterface()
                    ->attributeValue(QAccessible::Attribute::Custom)
                    .value<QHash<QString, QString>>();
            nRows = attributes.value("setsize") == QString::number(nRows) ? nRows : -1;
#endif
            nRows = pListNode->child(25)->parent() == pListNode ? nRows : -2;
        });
        Click(IDC_VARIABLES);
        QCOMPARE(news.size(), 2);
        QVERIFY(!bListTold);
        QCOMPARE(nRows, 26);
    }

    // The focus is seen on every kind of control, however it came there: a list with it is
    // framed otherwise than one without, and the default button's frame is not the focus's.
    void theFocusIsSeen_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void theFocusIsSeen()
    {
        QFETCH(bool, dark);
        QPalette saved = QApplication::palette();
        if (dark) {
            QPalette palette;
            for (auto [role, rgb] : {std::pair{QPalette::Window, 0x303030},
                                     {QPalette::WindowText, 0xe0e0e0},
                                     {QPalette::Base, 0x202020},
                                     {QPalette::Text, 0xe0e0e0},
                                     {QPalette::Button, 0x383838},
                                     {QPalette::ButtonText, 0xe0e0e0},
                                     {QPalette::Highlight, 0x3d7ab8},
                                     {QPalette::HighlightedText, 0xffffff}})
                palette.setColor(role, QColor::fromRgb(static_cast<QRgb>(rgb)));
            QApplication::setPalette(palette);
        }
        QVERIFY(StartProgram());
        QMap<QString, QImage> shots;
        WhenModalOpens([&](QWidget* pModal) {
            CWnd* pDialog = WndOfWidget(pModal);
            auto control = [pDialog](int nID) {
                return WidgetOf(pDialog->GetDlgItem(nID)->GetSafeHwnd());
            };
            QTRY_VERIFY(control(IDC_VALUE)->hasFocus());
            shots["list"] = control(IDC_VARIABLE_LIST)->grab().toImage();
            shots["default"] = control(IDC_CHANGE)->grab().toImage();
            shots["ok"] = control(IDOK)->grab().toImage();
            for (int nID : {IDC_VARIABLE_LIST, IDC_CHANGE, IDOK}) {
                control(nID)->setFocus(Qt::OtherFocusReason);
                QTRY_VERIFY(control(nID)->hasFocus());
                shots[QString::number(nID)] = control(nID)->grab().toImage();
            }
        });
        Click(IDC_VARIABLES);
        QApplication::setPalette(saved);
        // MIRVANE_TEST_SHOTS names a folder to look at them in.
        QString strShots = qEnvironmentVariable("MIRVANE_TEST_SHOTS");
        for (auto it = shots.cbegin(); !strShots.isEmpty() && it != shots.cend(); ++it)
            it.value().save(
                QString("%1/%2-%3.png").arg(strShots, QTest::currentDataTag(), it.key()));
        QCOMPARE(shots.size(), 6);
        QVERIFY(shots["list"] != shots[QString::number(IDC_VARIABLE_LIST)]);
        QVERIFY(shots["default"] != shots[QString::number(IDC_CHANGE)]);
        QVERIFY(shots["ok"] != shots[QString::number(IDOK)]);
        // The outer ring of the default button without the focus, of OK with it.
        auto ring = [](const QImage& image) {
            QImage copy = image.convertToFormat(QImage::Format_ARGB32);
            for (int y = 3; y < copy.height() - 3; ++y)
                for (int x = 3; x < copy.width() - 3; ++x)
                    copy.setPixel(x, y, 0);
            return copy;
        };
        QCOMPARE(shots["default"].size(), shots[QString::number(IDOK)].size());
        QVERIFY(ring(shots["default"]) != ring(shots[QString::number(IDOK)]));
    }

    void theVariablesDialogTypesNoAltLetterAndShowsWholeLines()
    {
        QVERIFY(StartProgram());
        QString strValue;
        int nRemainder = -1;
        QString strListName;
        WhenModalOpens([&](QWidget* pModal) {
            CWnd* pDialog = WndOfWidget(pModal);
            auto* pValue =
                qobject_cast<QLineEdit*>(WidgetOf(pDialog->GetDlgItem(IDC_VALUE)->GetSafeHwnd()));
            auto* pList = qobject_cast<QListWidget*>(
                WidgetOf(pDialog->GetDlgItem(IDC_VARIABLE_LIST)->GetSafeHwnd()));
            QTest::keyClick(pValue, Qt::Key_End);
            QTest::keyClick(pValue, 'c', Qt::AltModifier);
            strValue = pValue->text();
            nRemainder = pList->viewport()->height() % pList->sizeHintForRow(0);
            strListName = Accessible(pList)->text(QAccessible::Name) + "/" +
                          Accessible(pValue)->text(QAccessible::Name);
        });
        Click(IDC_VARIABLES);
        QCOMPARE(strValue, QString("0"));
        QCOMPARE(nRemainder, 0);
        QCOMPARE(strListName, QString("変数一覧/値"));
    }
};

int main(int argc, char** argv)
{
    CalculatorAccessTest test;
    return RunShellTests(argc, argv, test);
}

#include "calculator_access_test.moc"
