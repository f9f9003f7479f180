// The variables dialog, driven through its real controls on the offscreen platform. Each
// run goes the way the calculator runs it: the evaluator's variables copied in, DoModal,
// copied back only after OK.
#include <limits>

#include <QLineEdit>
#include <QTest>

#include "dialogs/variable_dialog.h"
#include "evaluator/eval_context.h"
#include "platform/list_box.h"
#include "platform/qt/handles.h"
#include "tests/dialogs/dialog_test_support.h"

using namespace dialog_test;

namespace {

// Control numbers in the dialog: the edit field for the value, the list of the variables and the
// button that applies the field to the selected line.
constexpr int kValueField = 1400;
constexpr int kList = 1401;
constexpr int kChange = 1300;

// Copies the 26 variables into the dialog, runs it and copies them back only after IDOK. Applying
// a value inside the dialog therefore changes just the dialog's own data, and cancelling needs no
// undo.
int RunAsCalculator(CVariableDialog& dlg, const std::function<void()>& steps)
{
    for (int i = 0; i < 26; ++i)
        dlg.m_adValue[i] = CEvaluator::GetVariable(i);
    int nResult = RunModal(dlg, steps);
    if (nResult == IDOK) {
        for (int i = 0; i < 26; ++i)
            CEvaluator::SetVariable(i, dlg.m_adValue[i]);
    }
    return nResult;
}

// A line is the letter, a * once the variable has been changed, then tab, =, tab and the value:
// "A\t=\t7" or "A*\t=\t5".
CString Line(const CVariableDialog& dlg, int nIndex)
{
    return dlg.GetDlgItem<CListBox>(kList)->GetText(nIndex);
}

CString FieldText(const CVariableDialog& dlg)
{
    return dlg.GetDlgItem(kValueField)->GetWindowText();
}

// Doubles compared exactly, shown with every digit when they differ.
QString Exact(double d)
{
    // Compared as text, because QCOMPARE on two doubles allows a small relative difference, and 17
    // digits are enough to tell any two doubles apart.
    return QString::number(d, 'g', 17);
}

void ClickOK(const CVariableDialog& dlg)
{
    QTest::mouseClick(Widget(dlg, IDOK), Qt::LeftButton);
}

} // namespace

// The tests keep three things apart: the text in the value field, the dialog's values shown in the
// list, and the evaluator's variables. Enter or the change button moves the first into the second,
// and OK moves the second into the third, so text that was never applied is lost even with OK.
class VariableDialogTest : public QObject {
    Q_OBJECT

    CEvalContext m_context; // as the calculator holds it

private slots:
    // The variables are static in the evaluator and would carry over from one test to the next.
    void init()
    {
        for (int i = 0; i < 26; ++i)
            CEvaluator::SetVariable(i, 0.0);
    }

    void opensWithEveryLineAndASelected()
    {
        const double adValues[] = {7, 0, 1e20, 0.1, 1.0 / 3, -2.5};
        // Values show at most 15 significant digits, so 1/3 ends after fifteen threes, and the
        // exponent has a sign and three digits: 1e20 becomes 1E+020.
        const char* const apszLines[] = {
            "A\t=\t7",   "B\t=\t0", "C\t=\t1E+020", "D\t=\t0.1", "E\t=\t0.333333333333333",
            "F\t=\t-2.5"};
        for (int i = 0; i < 6; ++i)
            CEvaluator::SetVariable(i, adValues[i]);

        CVariableDialog dlg;
        RunAsCalculator(dlg, [&] {
            auto* pList = dlg.GetDlgItem<CListBox>(kList);
            QCOMPARE(pList->GetCount(), 26);
            for (int i = 0; i < 6; ++i)
                QCOMPARE(Line(dlg, i), CString(apszLines[i]));
            // The last line still has the 0 from init.
            QCOMPARE(Line(dlg, 25), CString("Z\t=\t0"));
            QCOMPARE(pList->GetCurSel(), 0);
            // The field holds A's value, all selected, with the focus.
            auto* pField = qobject_cast<QLineEdit*>(Widget(dlg, kValueField));
            QCOMPARE(pField->text(), QString("7"));
            QCOMPARE(pField->selectedText(), QString("7"));
            QCOMPARE(pField->window()->focusWidget(), pField);
            QVERIFY(IsPointingHand(pField));
            QVERIFY(IsPointingHand(Widget(dlg, kList)));
            ClickOK(dlg);
        });
    }

    void enterAppliesTheLeadingNumber_data()
    {
        // Numbers too large for a double are expected to stop at this limit instead of becoming
        // infinite.
        const double dMax = std::numeric_limits<double>::max();
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("line");
        // The number ends at the first character that cannot belong to it, so 2*3 is 2 and not 6;
        // nothing is calculated.
        QTest::newRow("stops at the operator") << "2*3" << 2.0 << "A*\t=\t2";
        QTest::newRow("leading blanks, trailing letters") << " 1.5e3xyz" << 1500.0 << "A*\t=\t1500";
        QTest::newRow("beyond the range") << "1e400" << dMax << "A*\t=\t1.79769313486232E+308";
        QTest::newRow("beyond the range, negative")
            << "-1e400" << -dMax << "A*\t=\t-1.79769313486232E+308";
        // Too small for a double, so it becomes 0; since A was 7, that still counts as a change
        // and sets the mark.
        QTest::newRow("too small") << "1e-400" << 0.0 << "A*\t=\t0";
        QTest::newRow("no number") << "abc" << 0.0 << "A*\t=\t0";
        QTest::newRow("a function name is no number") << "pi" << 0.0 << "A*\t=\t0";
        QTest::newRow("empty") << "" << 0.0 << "A*\t=\t0";
        // A d is accepted as the exponent letter, just like e.
        QTest::newRow("D exponent") << "1d20" << 1e20 << "A*\t=\t1E+020";
        // The mark depends on the value and not on the text: with A already 7, neither "7" nor
        // "7.000e0" sets it.
        QTest::newRow("same value again") << "7" << 7.0 << "A\t=\t7";
        QTest::newRow("same value, other text") << "7.000e0" << 7.0 << "A\t=\t7";
    }

    void enterAppliesTheLeadingNumber()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, line);
        // Starting from 7 makes the rows that end in 0 real changes; from 0 they would leave the
        // line unmarked.
        CEvaluator::SetVariable(0, 7);

        CVariableDialog dlg;
        int nResult = RunAsCalculator(dlg, [&] {
            QWidget* pField = Widget(dlg, kValueField);
            TypeInto(pField, typed);
            QTest::keyClick(pField, Qt::Key_Return);
            // Enter in the value field applies the text and must not close the dialog, which is
            // why OK is clicked separately at the end.
            QVERIFY(WidgetOf(dlg.GetSafeHwnd()) != nullptr &&
                    WidgetOf(dlg.GetSafeHwnd())->isVisible());
            QCOMPARE(QString::fromStdString(Line(dlg, 0)), line);
            QCOMPARE(QString::fromStdString(FieldText(dlg)), typed); // not reformatted
            QCOMPARE(dlg.GetDlgItem<CListBox>(kList)->GetCurSel(), 0);
            // The neighbouring line must not be touched.
            QCOMPARE(Line(dlg, 1), CString("B\t=\t0"));
            ClickOK(dlg);
        });
        QCOMPARE(nResult, IDOK);
        // The list shows 15 digits only, so the full value is checked in the evaluator, after OK
        // has copied it there.
        QCOMPARE(Exact(CEvaluator::GetVariable(0)), Exact(value));
    }

    // A starts at 0, goes to 5 and back to 0. The mark says that the line was changed at some
    // time, not that it differs from the value at opening.
    void changingBackKeepsTheMark()
    {
        CVariableDialog dlg;
        RunAsCalculator(dlg, [&] {
            QWidget* pField = Widget(dlg, kValueField);
            TypeInto(pField, "5");
            // The button applies the field to the selected line just as Enter does.
            QTest::mouseClick(Widget(dlg, kChange), Qt::LeftButton);
            QCOMPARE(Line(dlg, 0), CString("A*\t=\t5"));
            TypeInto(pField, "0");
            QTest::mouseClick(Widget(dlg, kChange), Qt::LeftButton);
            QCOMPARE(Line(dlg, 0), CString("A*\t=\t0"));
            ClickOK(dlg);
        });
        QCOMPARE(Exact(CEvaluator::GetVariable(0)), Exact(0.0));
    }

    void everyWayOutButOKDropsAllChanges_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("cancel button") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }

    void everyWayOutButOKDropsAllChanges()
    {
        QFETCH(int, way);
        CEvaluator::SetVariable(1, 4);
        CVariableDialog dlg;
        int nResult = RunAsCalculator(dlg, [&] {
            QWidget* pList = Widget(dlg, kList);
            QWidget* pField = Widget(dlg, kValueField);
            // Lines B, C and Z; B starts at 4 and the others at 0, so both a lost value and a
            // stray 9 would be noticed.
            for (int nRow : {1, 2, 25}) {
                // The click goes to the viewport, because that is the widget in which an item view
                // gets its mouse events, and LinePoint gives its coordinates.
                QTest::mouseClick(Viewport(pList), Qt::LeftButton, {}, LinePoint(pList, nRow));
                TypeInto(pField, "9");
                QTest::keyClick(pField, Qt::Key_Return);
            }
            // Shows that the changes were really applied inside the dialog before it is left.
            QCOMPARE(Line(dlg, 2), CString("C*\t=\t9"));
            if (way == 0)
                QTest::mouseClick(Widget(dlg, IDCANCEL), Qt::LeftButton);
            else if (way == 1)
                QTest::keyClick(pField, Qt::Key_Escape);
            else
                WidgetOf(dlg.GetSafeHwnd())->close();
        });
        QCOMPARE(nResult, IDCANCEL);
        QCOMPARE(Exact(CEvaluator::GetVariable(1)), Exact(4.0));
        QCOMPARE(Exact(CEvaluator::GetVariable(2)), Exact(0.0));
        QCOMPARE(Exact(CEvaluator::GetVariable(25)), Exact(0.0));
    }

    void selectingAnotherLineDropsTypedText_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("arrow keys") << false;
        QTest::newRow("mouse") << true;
    }

    void selectingAnotherLineDropsTypedText()
    {
        QFETCH(bool, mouse);
        CEvaluator::SetVariable(1, 0.5);
        CVariableDialog dlg;
        RunAsCalculator(dlg, [&] {
            QWidget* pList = Widget(dlg, kList);
            // Takes both the row and the key, so one sequence of steps serves both data rows: the
            // mouse uses the row, the keyboard the key that leads there from the current line.
            auto select = [&](int nRow, Qt::Key key) {
                if (mouse)
                    QTest::mouseClick(Viewport(pList), Qt::LeftButton, {}, LinePoint(pList, nRow));
                else
                    QTest::keyClick(pList, key);
            };
            TypeInto(Widget(dlg, kValueField), "42");
            // Moving the focus out of the field must not apply the 42; the arrow keys also need
            // the list to have it.
            pList->setFocus();
            select(1, Qt::Key_Down);
            QCOMPARE(FieldText(dlg), CString("0.5"));
            // Line A keeps its 0 and gets no mark: the typed text was dropped, not applied on the
            // way out.
            QCOMPARE(Line(dlg, 0), CString("A\t=\t0"));
            select(0, Qt::Key_Up);
            // Coming back to A shows its value, not the 42 typed earlier.
            QCOMPARE(FieldText(dlg), CString("0"));
            // Typed and confirmed with OK but never applied: nothing changes.
            TypeInto(Widget(dlg, kValueField), "42");
            ClickOK(dlg);
        });
        QCOMPARE(Exact(CEvaluator::GetVariable(0)), Exact(0.0));
        QCOMPARE(Exact(CEvaluator::GetVariable(1)), Exact(0.5));
    }

    // The list lets Ctrl+click take the selection away; with no line selected there is
    // nothing to apply, and nothing is written anywhere.
    void applyWithNoLineSelectedChangesNothing()
    {
        CVariableDialog dlg;
        RunAsCalculator(dlg, [&] {
            QWidget* pList = Widget(dlg, kList);
            QTest::mouseClick(Viewport(pList), Qt::LeftButton, Qt::ControlModifier,
                              LinePoint(pList, 0));
            QCOMPARE(dlg.GetDlgItem<CListBox>(kList)->GetCurSel(), LB_ERR);
            QWidget* pField = Widget(dlg, kValueField);
            TypeInto(pField, "5");
            QTest::keyClick(pField, Qt::Key_Return);
            // All 26 lines are compared, since a value applied without a selection could land on
            // any of them.
            for (int i = 0; i < 26; ++i)
                QCOMPARE(Line(dlg, i), CString(1, char('A' + i)) + "\t=\t0");
            ClickOK(dlg);
        });
        for (int i = 0; i < 26; ++i)
            QCOMPARE(Exact(CEvaluator::GetVariable(i)), Exact(0.0));
    }

    void doubleClickGoesToTheValueField()
    {
        CEvaluator::SetVariable(3, 12);
        CVariableDialog dlg;
        RunAsCalculator(dlg, [&] {
            QWidget* pList = Widget(dlg, kList);
            // The dialog opens with the focus in the value field, so it is moved away first;
            // otherwise the check below would pass without the double click doing anything.
            pList->setFocus();
            QTest::mouseClick(Viewport(pList), Qt::LeftButton, {}, LinePoint(pList, 3));
            QTest::mouseDClick(Viewport(pList), Qt::LeftButton, {}, LinePoint(pList, 3));
            auto* pField = qobject_cast<QLineEdit*>(Widget(dlg, kValueField));
            QCOMPARE(pField->window()->focusWidget(), pField);
            QCOMPARE(pField->text(), QString("12"));
            // The value is selected as a whole, ready to be typed over.
            QCOMPARE(pField->selectedText(), QString("12"));
            ClickOK(dlg);
        });
    }

    void valueFieldTakes31Characters()
    {
        CVariableDialog dlg;
        RunAsCalculator(dlg, [&] {
            QWidget* pField = Widget(dlg, kValueField);
            // Forty digits are typed and the last nine are refused. The 31 that remain are applied
            // as one number, about 1.11e30, which must reach the evaluator exactly.
            TypeInto(pField, QString(40, '1'));
            QCOMPARE(FieldText(dlg), CString(31, '1'));
            QTest::keyClick(pField, Qt::Key_Return);
            ClickOK(dlg);
        });
        QCOMPARE(Exact(CEvaluator::GetVariable(0)), Exact(1111111111111111111111111111111.0));
    }
};

// The test object, and the evaluation context in it, exists before the Qt application is created
// and until after it is gone.
int main(int argc, char** argv)
{
    VariableDialogTest test;
    return RunDialogTests(argc, argv, test);
}
#include "variable_dialog_test.moc"
