// The user-defined functions dialog, driven through its real fields on the offscreen
// platform, and checked where it matters: through the evaluator, after the texts have been
// copied back the way the calculator does it.
#include <QLineEdit>
#include <QTest>

#include "dialogs/user_function_dialog.h"
#include "evaluator/eval_context.h"
#include "platform/qt/handles.h"
#include "tests/dialogs/dialog_test_support.h"

using namespace dialog_test;

namespace {

// Row i, from 0 to 4, has its name in control kName1 + i and its expression in kExpr1 + i, so the
// fields are 1500 to 1504 and 1510 to 1514.
constexpr int kName1 = 1500;
constexpr int kExpr1 = 1510;

// Copies the evaluator's five functions into the dialog, runs it and copies them back only after
// IDOK. The dialog itself is handed nothing but its own members, so what a test later reads from
// the evaluator has made the whole round trip.
int RunAsCalculator(CUserFunctionDialog& dlg, const std::function<void()>& steps)
{
    // This has to come before DoModal, since the fields are filled from these members.
    for (int i = 0; i < 5; ++i)
        CEvaluator::GetUserFunction(i, dlg.m_astrName[i], dlg.m_astrExpr[i]);
    int nResult = RunModal(dlg, steps);
    if (nResult == IDOK) {
        for (int i = 0; i < 5; ++i)
            CEvaluator::SetUserFunction(i, dlg.m_astrName[i], dlg.m_astrExpr[i]);
    }
    return nResult;
}

QString FieldText(const CUserFunctionDialog& dlg, int nID)
{
    return qobject_cast<QLineEdit*>(Widget(dlg, nID))->text();
}

// The value of a call, or its error message.
QString Evaluate(const char* pszText)
{
    // Evaluate returns 0 on failure, and only then is the error text taken. Seventeen digits are
    // enough to tell any two doubles apart, while whole results stay short: 9 gives "9".
    if (CEvaluator::Evaluate(pszText, 0) == 0)
        return QString::fromStdString(CEvaluator::GetError());
    return QString::number(CEvaluator::GetValue(), 'g', 17);
}

// The evaluator's message for a call whose name matches no row, compared character by character,
// half-width kana included.
const QString kUndefined = QStringLiteral("ﾕｰｻﾞｰ関数が定義されていません");

} // namespace

// Each test sets up the evaluator, works the dialog through RunAsCalculator and then looks at the
// evaluator again. A check that fails inside the steps leaves only the steps; RunModal then
// cancels the dialog, so nothing is copied back.
class UserFunctionDialogTest : public QObject {
    Q_OBJECT

    CEvalContext m_context; // as the calculator holds it

private slots:
    // The evaluator's functions are static and outlast a test, so all five rows are emptied before
    // each test and each data row.
    void init()
    {
        for (int i = 0; i < 5; ++i)
            CEvaluator::SetUserFunction(i, "", "");
    }

    void opensWithTheStoredTextsAndTheFirstNameFocused()
    {
        CEvaluator::SetUserFunction(0, "fnSq", "@0*@0");
        // An unfinished expression in the last row shows that the texts are displayed without
        // being parsed.
        CEvaluator::SetUserFunction(4, "fnE", "1+");
        CUserFunctionDialog dlg;
        RunAsCalculator(dlg, [&] {
            QCOMPARE(FieldText(dlg, kName1), QString("fnSq"));
            QCOMPARE(FieldText(dlg, kExpr1), QString("@0*@0"));
            QCOMPARE(FieldText(dlg, kName1 + 4), QString("fnE"));
            QCOMPARE(FieldText(dlg, kExpr1 + 4), QString("1+"));
            auto* pName = qobject_cast<QLineEdit*>(Widget(dlg, kName1));
            QCOMPARE(pName->window()->focusWidget(), pName);
            // The whole name is selected, so typing at once would replace it.
            QCOMPARE(pName->selectedText(), QString("fnSq"));
            QVERIFY(IsPointingHand(Widget(dlg, kExpr1 + 2)));
            // OK is the default button.
            QTest::keyClick(pName, Qt::Key_Return);
        });
        // 3*3 is 9: the row came back from the dialog unchanged and can still be called.
        QCOMPARE(Evaluate("fnSq(3)"), QString("9"));
    }

    void emptiedNameIsNoLongerCalled()
    {
        CEvaluator::SetUserFunction(1, "fnTwice", "@0*2");
        // Proves that the function works beforehand, so the error further down can only come from
        // emptying the name.
        QCOMPARE(Evaluate("fnTwice(4)"), QString("8"));
        CUserFunctionDialog dlg;
        int nResult = RunAsCalculator(dlg, [&] {
            TypeInto(Widget(dlg, kName1 + 1), "");
            QTest::mouseClick(Widget(dlg, IDOK), Qt::LeftButton);
        });
        QCOMPARE(nResult, IDOK);
        QCOMPARE(Evaluate("fnTwice(4)"), kUndefined);
        CString strName, strExpr;
        CEvaluator::GetUserFunction(1, strName, strExpr);
        // Only the name was cleared; the expression stays in the row, although no call can reach
        // it.
        QCOMPARE(strExpr, CString("@0*2"));
    }

    void typedRowsAreStoredWithoutChecks()
    {
        CUserFunctionDialog dlg;
        RunAsCalculator(dlg, [&] {
            // The rows hold a name used twice, a name without the fn prefix, a broken expression
            // and a function that calls another row. OK must accept them all.
            const char* const apszRows[][2] = {{"fnX", "1"},
                                               {"fnX", "2"},
                                               {"half", "@0/2"},
                                               {"fnBad", "1+*"},
                                               {"fnY", "fnX()+10"}};
            for (int i = 0; i < 5; ++i) {
                TypeInto(Widget(dlg, kName1 + i), apszRows[i][0]);
                TypeInto(Widget(dlg, kExpr1 + i), apszRows[i][1]);
            }
            QTest::mouseClick(Widget(dlg, IDOK), Qt::LeftButton);
        });
        QCOMPARE(Evaluate("fnX()"), QString("1"));       // the lower-numbered row of two
        QCOMPARE(CEvaluator::Evaluate("half(4)", 0), 0); // stored, but not callable
        // fnX() takes row 0 and gives 1, plus 10 is 11. The broken fnBad in the row between does
        // not get in the way.
        QCOMPARE(Evaluate("fnY()"), QString("11"));
        CString strName, strExpr;
        CEvaluator::GetUserFunction(2, strName, strExpr);
        QCOMPARE(strName, CString("half"));
        CEvaluator::GetUserFunction(3, strName, strExpr);
        QCOMPARE(strExpr, CString("1+*"));
    }

    void limitsBindTypingOnly()
    {
        // The name comes to 2 + 40 = 42 characters and the expression to 2 + 298 = 300, both
        // beyond what the fields let a user type (31 and 255).
        const CString strLongName(40, 'n');
        const CString strLongExpr = "fn" + CString(298, '1');
        CEvaluator::SetUserFunction(0, "fn" + strLongName, strLongExpr);
        CUserFunctionDialog dlg;
        RunAsCalculator(dlg, [&] {
            // Texts set by the program are shown in full; the limits cut only what is typed, as
            // the next row shows.
            QCOMPARE(FieldText(dlg, kName1), QString::fromStdString("fn" + strLongName));
            QCOMPARE(FieldText(dlg, kExpr1), QString::fromStdString(strLongExpr));
            TypeInto(Widget(dlg, kName1 + 1), QString(40, 'a'));
            TypeInto(Widget(dlg, kExpr1 + 1), QString(300, '2'));
            QCOMPARE(FieldText(dlg, kName1 + 1), QString(31, 'a'));
            QCOMPARE(FieldText(dlg, kExpr1 + 1), QString(255, '2'));
            QTest::mouseClick(Widget(dlg, IDOK), Qt::LeftButton);
        });
        CString strName, strExpr;
        CEvaluator::GetUserFunction(0, strName, strExpr);
        // Row 0 was not edited, so OK must hand its long texts back uncut.
        QCOMPARE(strName, "fn" + strLongName);
        QCOMPARE(strExpr, strLongExpr);
    }

    void everyWayOutButOKDropsAllEdits_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("cancel button") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }

    void everyWayOutButOKDropsAllEdits()
    {
        QFETCH(int, way);
        // Each row gets its own texts, "fn0" with "0" up to "fn4" with "4", so a row that is lost
        // or swapped would show.
        for (int i = 0; i < 5; ++i)
            CEvaluator::SetUserFunction(i, "fn" + std::to_string(i), std::to_string(i));
        CUserFunctionDialog dlg;
        int nResult = RunAsCalculator(dlg, [&] {
            // All ten fields are edited, so one that slipped through on cancelling would be found
            // below.
            for (int i = 0; i < 5; ++i) {
                TypeInto(Widget(dlg, kName1 + i), "fnZ");
                TypeInto(Widget(dlg, kExpr1 + i), "99");
            }
            if (way == 0)
                QTest::mouseClick(Widget(dlg, IDCANCEL), Qt::LeftButton);
            else if (way == 1)
                QTest::keyClick(Widget(dlg, kExpr1 + 4), Qt::Key_Escape);
            else
                WidgetOf(dlg.GetSafeHwnd())->close();
        });
        QCOMPARE(nResult, IDCANCEL);
        for (int i = 0; i < 5; ++i) {
            CString strName, strExpr;
            CEvaluator::GetUserFunction(i, strName, strExpr);
            QCOMPARE(strName, "fn" + std::to_string(i));
            QCOMPARE(strExpr, std::to_string(i));
        }
        // No row may have taken the typed name, so the call must still fail.
        QCOMPARE(Evaluate("fnZ()"), kUndefined);
    }
};

int main(int argc, char** argv)
{
    UserFunctionDialogTest test;
    return RunDialogTests(argc, argv, test);
}

#include "user_function_dialog_test.moc"
