// The calculator window driven as a user drives it: typing and Enter, the history list, the
// error caret, the bases and the engineering shifts, copying, closing by every way with the
// settings read back, reopening while resident, the window's place, and the always-on-top
// switch.
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include "dialogs/option_dialog.h"
#include "dialogs/user_function_dialog.h"
#include "dialogs/variable_dialog.h"
#include "platform/qt/handles.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/event_round_trip.h"

using namespace shell_test;

namespace {

// Texts the result field is expected to show in place of a number. They are UTF-8 literals
// compared as whole strings, so a changed message in the program has to be changed here too.
const char kEmptyPrompt[] = "数式を入力してください";
const char kSyntaxError[] = "数式に誤りがあります";
const char kOverRange[] = "オーバーレンジです";

// The control that has the focus inside the calculator window, active or not.
bool HasExpressionFocus()
{
    // QWidget::focusWidget() names the child that holds the focus within its window even while the
    // window is inactive, so the check needs no activation first. The box and its edit both count
    // as the expression. The calculator window must exist, since it is dereferenced unchecked.
    QWidget* pFocus = CalculatorWindow()->focusWidget();
    return pFocus == ExpressionBox() || pFocus == ExpressionEdit();
}

// As the native window has it, which is what the desktop sees.
bool IsOnTop()
{
    // windowHandle() is null until the native window has been created, and that reads as not on
    // top. Both the native flags and the widget's own must carry the hint, so a change that
    // reached just one of them also gives false.
    QWindow* pNative = CalculatorWindow()->windowHandle();
    return pNative != nullptr && pNative->flags().testFlag(Qt::WindowStaysOnTopHint) &&
           CalculatorWindow()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Writes the entries as History0, History1 and so on, the newest first. It must run before
// StartProgram() for the list to be there at the start. Keys beyond the new list are not cleared;
// that is left to the RemoveSettings() in init().
void StoreHistory(const QStringList& entries)
{
    for (int i = 0; i < entries.size(); ++i)
        WriteSetting("Input History", QString("History%1").arg(i).toUtf8().constData(),
                     entries[i].toUtf8().constData());
}

// ENG presses written as a string: '+' ENG+, '-' ENG-.
void PressEng(QChar chPress)
{
    // Any character other than '+' presses ENG-, so a mistyped press string is not noticed here.
    Click(chPress == '+' ? IDC_ENG_PLUS : IDC_ENG_MINUS);
}

// Turns the base column of the tables into a control: 0 BIN, 1 OCT, 2 HEX, 3 DEC, 4 sexagesimal.
// This holds only while the five control IDs stay consecutive and in that order.
int BaseButton(int nBase)
{
    return IDC_BASE_BIN + nBase;
}

} // namespace

// Qt Test calls each slot that has a matching _data slot once per row, with init() before and
// cleanup() after every row. A row therefore writes the settings it needs first, starts the
// program, drives the window, and can leave nothing running for the next. The private slots are
// found by name through the meta-object, so a renamed test needs its _data slot renamed with it.
class CalculatorDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Rows would otherwise see the history, variables and window place that the row before
        // saved on closing.
        RemoveSettings();
        // A marker no calculation produces, so that copiesTheResult() can tell "nothing was
        // copied" from "the result was copied".
        QGuiApplication::clipboard()->setText("untouched");
    }

    // Runs even after a failed check, which leaves the test function at once; the tests therefore
    // need no closing code of their own.
    void cleanup() { EndProgram(); }

    void calculatesAndPutsTheCaretAtTheError_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret"); // -1: success, the edit shows the text
        QTest::newRow("sum") << "1+2"
                             << "3" << -1;
        // A result carries 15 significant digits, here fifteen threes after the point.
        QTest::newRow("third") << "1/3"
                               << "0.333333333333333" << -1;
        QTest::newRow("assignment") << "A=6*7"
                                    << "42" << -1;
        // The caret is a position in characters: 2 is the end of "5+", where the missing operand
        // was expected.
        QTest::newRow("syntax") << "5+" << kSyntaxError << 2;
        QTest::newRow("divide by zero") << "1/0"
                                        << "'0'で除算しようとしました" << 3;
        // Blanks are not the same as empty text. They are scanned to the end, position 3, and
        // reported as a syntax error instead of bringing up the prompt.
        QTest::newRow("blanks only") << "   " << kSyntaxError << 3;
        QTest::newRow("multibyte first") << "あ+1" << kSyntaxError << 0;
        // The caret stops in front of the character that cannot be read, so 2 and not 3.
        QTest::newRow("multibyte last") << "1+あ" << kSyntaxError << 2;
        // fnあ is a user function: the scan passes the multi-byte name before it stops.
        QTest::newRow("after multibyte") << "fnあ(1"
                                         << "'('に対して')'が見つかりません" << 5;
        // The caret counts characters and not bytes. The nine characters put the end at 9, while あ
        // alone takes three bytes in UTF-8 and would make it 11.
        QTest::newRow("after multibyte, end") << "2+fnあ(3)+" << kSyntaxError << 9;
    }

    void calculatesAndPutsTheCaretAtTheError()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QFETCH(int, caret);
        // A function that gives back its argument, stored before the start so that the running
        // program knows it. The two rows named "after multibyte" call it; the others are
        // unaffected.
        WriteSetting("User Function", "Name1", "fnあ");
        WriteSetting("User Function", "Expr1", "@0");
        QVERIFY(StartProgram());
        Calculate(text);
        QCOMPARE(ResultText(), result);
        QCOMPARE(ExpressionEdit()->text(), text);
        // Failing text goes into the history as well, so this holds for every row. value(0) gives
        // an empty string for an empty list, which makes the check fail without stopping the
        // program.
        QCOMPARE(History().value(0), text);
        QVERIFY(HasExpressionFocus());
        if (caret >= 0) {
            QCOMPARE(ExpressionEdit()->cursorPosition(), caret);
            QVERIFY(!ExpressionEdit()->hasSelectedText());
        } else {
            QCOMPARE(ExpressionEdit()->selectedText(), text); // typing starts afresh
        }
    }

    void emptyTextLeavesHistoryAndValueAlone()
    {
        StoreHistory({"7*6"});
        QVERIFY(StartProgram());
        Calculate("255");
        // Enter on empty text brings up the prompt and nothing else: no history entry is made and
        // the 255 stays as the current value.
        Calculate("");
        QCOMPARE(ResultText(), QString(kEmptyPrompt));
        QCOMPARE(History(), QStringList({"255", "7*6"}));
        Click(IDC_BASE_HEX); // the value is still the last one calculated
        QCOMPARE(ResultText(), QString("FF"));
    }

    void keepsTheHistory_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QStringList twenty;
        // Builds n00 to n19, a history of twenty entries, newest first. Entering "x" has to push
        // n19 out, which leaves x followed by n00 to n18.
        for (int i = 0; i < 20; ++i)
            twenty << QString("n%1").arg(i, 2, 10, QChar('0'));
        QStringList twentyAfter = QStringList({"x"}) + twenty.mid(0, 19);
        QTest::newRow("full list drops the oldest") << twenty << "x" << twentyAfter;
        // Entering a text takes out one entry that begins with it, the newest such one. Here
        // "1+23" goes and the older "1+2" stays, so the list ends up with "1+2" twice.
        QTest::newRow("prefix removed")
            << QStringList({"1+23", "1+2"}) << "1+2" << QStringList({"1+2", "1+2"});
        // The comparison ignores case: "PI" takes out "pi*2", and the new entry keeps the case it
        // was typed in.
        QTest::newRow("prefix without case")
            << QStringList({"pi*2", "9"}) << "PI" << QStringList({"PI", "9"});
        // An equal entry begins with the text too, so the same rule moves it to the front instead
        // of doubling it.
        QTest::newRow("equal entry moves up")
            << QStringList({"3*3", "2*2"}) << "2*2" << QStringList({"2*2", "3*3"});
        QTest::newRow("failing text enters")
            << QStringList({"1"}) << "5+" << QStringList({"5+", "1"});
        QTest::newRow("empty text stays out") << QStringList({"1"}) << "" << QStringList({"1"});
    }

    void keepsTheHistory()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        StoreHistory(stored);
        QVERIFY(StartProgram());
        QCOMPARE(History(), stored);
        QCOMPARE(ExpressionEdit()->text(), stored.value(0)); // the newest entry is shown
        // The entry shown at the start is selected, so the first key typed replaces it.
        QCOMPARE(ExpressionEdit()->selectedText(), stored.value(0));
        Calculate(text);
        QCOMPARE(History(), expected);
    }

    // A base or angle click writes the members back to the controls: what was typed and not
    // yet calculated stays exactly as typed, even where a history entry begins with it.
    void clicksKeepTheTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("result"); // after Enter
        // The last click returns to DEC, so that the result after Enter can be compared as a
        // decimal number. The angle list ends on DEG in the same way.
        QList<int> baseClicks{IDC_BASE_HEX, IDC_BASE_DEC};
        QList<int> angleClicks{IDC_ANGLE_RAD, IDC_ANGLE_DEG};
        QTest::newRow("prefix of an entry, bases") << "1" << baseClicks << "1";
        QTest::newRow("prefix of an entry, angles") << "1" << angleClicks << "1";
        // Matches the stored "a=0" but for case. The typed "A" must not turn into that entry, and
        // Enter then reads the variable, which is 0.
        QTest::newRow("other case of an entry") << "A" << baseClicks << "0";
        QTest::newRow("an entry's own text") << "1+23" << baseClicks << "24";
        QTest::newRow("nothing typed") << "" << baseClicks << kEmptyPrompt;
    }

    void clicksKeepTheTypedText()
    {
        QFETCH(QString, typed);
        QFETCH(QList<int>, clicks);
        QFETCH(QString, result);
        QVERIFY(StartProgram());
        // Fills the history with the entries the rows are prefixes of, "1+23" and "a=0", and sets
        // the variable that the "A" row reads.
        Calculate("a=0");
        Calculate("1+23");
        QLineEdit* pEdit = ExpressionEdit();
        // Empties the edit by hand, because the row with nothing typed sends no key that would
        // replace the selected text.
        QTest::keyClick(pEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(pEdit, Qt::Key_Delete);
        Type(pEdit, typed);
        for (int nID : clicks) {
            Click(nID);
            // Checked after each click and not just at the end, so a text altered by the first
            // click and put back by the second would still be caught.
            QCOMPARE(ExpressionEdit()->text(), typed);
        }
        QTest::keyClick(ExpressionEdit(), Qt::Key_Return);
        QCOMPARE(ResultText(), result);
    }

    void limitsTypingTo255Characters()
    {
        QVERIFY(StartProgram());
        // Sends 45 characters more than fit; the surplus keys must be dropped and not shift the
        // text.
        QTest::keyClicks(ExpressionEdit(), QString(300, QChar('1')));
        QCOMPARE(ExpressionEdit()->text().size(), 255);
    }

    void showsEveryBase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("base");
        QTest::addColumn<QString>("result");
        QTest::newRow("BIN") << "5" << 0 << "101";
        // The fraction is cut off toward zero, -2.9 to -2, and the result is shown as 32-bit two's
        // complement: 31 ones and a zero.
        QTest::newRow("BIN negative") << "-2.9" << 0 << "11111111111111111111111111111110";
        // 2147483648 is 2 to the 31st, one more than the largest signed 32-bit integer, so the
        // integer bases cannot show it.
        QTest::newRow("BIN over range") << "2147483648" << 0 << kOverRange;
        // All 32 bits set. Ten octal digits cover 30 of them and the two left over make the
        // leading 3.
        QTest::newRow("OCT") << "-1" << 1 << "37777777777";
        QTest::newRow("HEX") << "255" << 2 << "FF";
        QTest::newRow("HEX truncates") << "3.99" << 2 << "3";
        QTest::newRow("DEC") << "1E20" << 3 << "1E+020";
        // The sign belongs to the whole degrees alone and the minutes are added to them: -2 +
        // 30/60 = -1.5.
        QTest::newRow("sexagesimal") << "-1.5" << 4 << "-2'30\"0";
        QTest::newRow("sexagesimal deg2") << "deg2(10,20,30)" << 4 << "10'20\"30";
        // A failed calculation leaves a value behind: "5+" shows the error, and the DEC click then
        // formats the 5 read before it.
        QTest::newRow("after a failure") << "5+" << 3 << "5";
        // The product exceeds the range of a double and becomes infinity. DEC and sexagesimal name
        // it, while HEX, needing an integer, reports the over-range text.
        QTest::newRow("infinity DEC") << "1E308*10" << 3 << "INF";
        QTest::newRow("infinity HEX") << "1E308*10" << 2 << kOverRange;
        QTest::newRow("infinity sexagesimal") << "-1E308*10" << 4 << "-INF";
        // Infinity times zero gives NaN, which divides the bases in the same way: a name in DEC,
        // the over-range text in BIN.
        QTest::newRow("NaN DEC") << "1E308*10*0" << 3 << "NAN";
        QTest::newRow("NaN BIN") << "1E308*10*0" << 0 << kOverRange;
    }

    void showsEveryBase()
    {
        QFETCH(QString, text);
        QFETCH(int, base);
        QFETCH(QString, result);
        QVERIFY(StartProgram());
        Calculate(text);
        Click(BaseButton(base));
        QCOMPARE(ResultText(), result);
        QVERIFY(HasExpressionFocus());
    }

    // The buttons over the engineering stepping; its cases are its own unit test.
    void shiftsTheEngineeringExponent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("presses");
        QTest::addColumn<QStringList>("results"); // after each press
        // The first press, whichever button it is, gives the split form 12.345E+003. Each further
        // ENG+ multiplies the mantissa by 1000 and lowers the exponent by 3, down to E-009, where
        // the sixth press changes nothing.
        QTest::newRow("ENG+ to the end")
            << "12345"
            << "++++++"
            << QStringList({"12.345E+003", "12345E+000", "12345000E-003", "12345000000E-006",
                            "12345000000000E-009", "12345000000000E-009"});
        // After the split form each ENG- divides the mantissa by 1000 and raises the exponent by
        // 3. E+015 is the last step, so the sixth press repeats the fifth result.
        QTest::newRow("ENG- to the end")
            << "12345"
            << "------"
            << QStringList({"12.345E+003", "0.012345E+006", "0.000012345E+009",
                            "0.000000012345E+012", "0.000000000012345E+015",
                            "0.000000000012345E+015"});
        // Steps in both directions undo each other: E+003, E+000, back through E+003 to E+006 and
        // E+009, then one step back to E+006.
        QTest::newRow("back across the split form")
            << "12345"
            << "++---+"
            << QStringList({"12.345E+003", "12345E+000", "12.345E+003", "0.012345E+006",
                            "0.000012345E+009", "0.012345E+006"});
        // Zero has no exponent to shift and stays a plain 0 under both buttons.
        QTest::newRow("zero") << "0"
                              << "+-" << QStringList({"0", "0"});
    }

    void shiftsTheEngineeringExponent()
    {
        QFETCH(QString, text);
        QFETCH(QString, presses);
        QFETCH(QStringList, results);
        QVERIFY(StartProgram());
        Calculate(text);
        for (int i = 0; i < presses.size(); ++i) {
            PressEng(presses[i]);
            // The results list needs one entry for each press, since it is indexed by the press.
            QCOMPARE(ResultText(), results[i]);
        }
    }

    void engineeringEnds_data()
    {
        QTest::addColumn<int>("way"); // 0 calculate again, 1 click DEC
        QTest::newRow("calculate") << 0;
        QTest::newRow("DEC") << 1;
    }

    void engineeringEnds()
    {
        QFETCH(int, way);
        QVERIFY(StartProgram());
        Calculate("12345");
        Click(IDC_ENG_PLUS);
        QCOMPARE(ResultText(), QString("12.345E+003"));
        if (way == 0)
            QTest::keyClick(ExpressionEdit(), Qt::Key_Return);
        else
            Click(IDC_BASE_DEC);
        QCOMPARE(ResultText(), QString("12345"));
        // Shows that the stepping was really reset. Had it gone on from 12.345E+003, this ENG-
        // would have given 0.012345E+006.
        Click(IDC_ENG_MINUS); // a fresh start: the split form again
        QCOMPARE(ResultText(), QString("12.345E+003"));
    }

    void engineeringIsInvisibleOutsideDec()
    {
        QVERIFY(StartProgram());
        Click(IDC_BASE_HEX);
        Calculate("255");
        Click(IDC_ENG_PLUS);
        QCOMPARE(ResultText(), QString("FF"));
    }

    void angleUnitAppliesAtTheNextCalculation()
    {
        QVERIFY(StartProgram());
        Calculate("sin(30)");
        QCOMPARE(ResultText(), QString("0.5"));
        Click(IDC_ANGLE_RAD);
        // The click leaves the displayed value alone. Only the Enter below works out sin(30)
        // again, this time with 30 in radians, about -0.988.
        QCOMPARE(ResultText(), QString("0.5"));
        QVERIFY(HasExpressionFocus());
        QTest::keyClick(ExpressionEdit(), Qt::Key_Return);
        QCOMPARE(ResultText(), QString("-0.988031624092862"));
    }

    void copiesTheResult_data()
    {
        QTest::addColumn<QString>("autoCopy"); // the stored switch, "" for none
        QTest::addColumn<bool>("copies");
        QTest::newRow("no switch") << "" << false;
        QTest::newRow("off") << "0" << false;
        QTest::newRow("on") << "1" << true;
        QTest::newRow("any other value is on") << "2" << true;
    }

    void copiesTheResult()
    {
        QFETCH(QString, autoCopy);
        QFETCH(bool, copies);
        // The "no switch" row leaves the key out of the settings altogether, which is a different
        // case from a stored "0".
        if (!autoCopy.isEmpty())
            WriteSetting("Option", "Auto Copy", autoCopy.toUtf8().constData());
        QVERIFY(StartProgram());
        QClipboard* pClipboard = QGuiApplication::clipboard();
        Calculate("1+2");
        QCOMPARE(pClipboard->text(), QString(copies ? "3" : "untouched"));
        // In DEC this value can be shown, so the HEX click that follows brings a new text, the
        // over-range message. With the switch on, even that message is what gets copied.
        Calculate("2147483648");
        Click(IDC_BASE_HEX); // also a formatting: copied when the switch is on
        QCOMPARE(pClipboard->text(), QString(copies ? kOverRange : "untouched"));
        // With the switch on the clipboard already holds the expected text. Putting the marker
        // back makes the next check prove that the button copied it.
        pClipboard->setText("untouched");
        PressAccessKey(CalculatorWindow(), Qt::Key_C); // the copy button
        QTRY_COMPARE(pClipboard->text(), QString(kOverRange));
        QVERIFY(HasExpressionFocus());
    }

    // way: 0 close button, 1 Esc, 2 Alt+F4, 3 close box
    void closingSavesAndEndsUnlessResident_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("resident");
        const char* aszWays[] = {"close button", "Esc", "Alt+F4", "close box"};
        for (int way = 0; way < 4; ++way) {
            QTest::addRow("%s", aszWays[way]) << way << false;
            QTest::addRow("%s, resident", aszWays[way]) << way << true;
        }
    }

    void closingSavesAndEndsUnlessResident()
    {
        QFETCH(int, way);
        QFETCH(bool, resident);
        WriteSetting("Option", "Resident", resident ? "1" : "0");
        QVERIFY(StartProgram());
        if (resident) {
            QVERIFY(CalculatorWindow() == nullptr); // only the icon at start
            // Opens the window of a resident program, which starts without one. The same command
            // reopens it after each close.
            Frame()->SendMessage(WM_SYSCOMMAND, SC_RESTORE);
        }
        QVERIFY(CalculatorWindow() != nullptr);
        Calculate("B=1/3");
        Click(IDC_ANGLE_GRA); // a unit clicked takes effect at the next calculation
        Calculate("1.5");
        Click(IDC_BASE_SEXAGESIMAL);
        QWidget* pWindow = CalculatorWindow();
        switch (way) {
        case 0:
            Click(IDC_CLOSE);
            break;
        case 1:
            QTest::keyClick(ExpressionEdit(), Qt::Key_Escape);
            break;
        case 2:
            QTest::keyClick(ExpressionEdit(), Qt::Key_F4, Qt::AltModifier);
            break;
        default:
            pWindow->close();
            break;
        }
        // Lets closing work that is still queued finish before the settings and the frame are
        // looked at.
        QCoreApplication::processEvents();
        QCOMPARE(ReadSetting("Input History", "History0"), QString("1.5"));
        QCOMPARE(ReadSetting("Input History", "History1"), QString("B=1/3"));
        QCOMPARE(ReadSetting("Variable", "B"), QString("0.333333333333333"));
        // Variables never assigned are written too, as 0, and unused function names as empty text.
        // The window position below has no key at all, because the window was not moved.
        QCOMPARE(ReadSetting("Variable", "Z"), QString("0"));
        QCOMPARE(ReadSetting("User Function", "Name5"), QString(""));
        QCOMPARE(ReadSetting("Window Position", "X Position"), QString("<absent>"));
        QCOMPARE(Frame() != nullptr, resident);
        if (!resident)
            return;
        QVERIFY(CalculatorWindow() == nullptr);
        Frame()->SendMessage(WM_SYSCOMMAND, SC_RESTORE);
        QVERIFY(CalculatorWindow() != nullptr);
        // The reopened window shows the last value, 1.5, in the base chosen before closing: 1
        // degree and 30 minutes.
        QCOMPARE(ResultText(), QString("1'30\"0"));
        QVERIFY(qobject_cast<QAbstractButton*>(Control(IDC_BASE_SEXAGESIMAL))->isChecked());
        QVERIFY(qobject_cast<QAbstractButton*>(Control(IDC_ANGLE_GRA))->isChecked());
        QCOMPARE(History(), QStringList({"1.5", "B=1/3"}));
        Calculate("sin(100)"); // a right angle in GRA, shown in 60進
        QCOMPARE(ResultText(), QString("1'0\"0"));
    }

    // The offscreen platform gives windows a frame of its own, so a frame position mixed up
    // with a client position would show here as a shift.
    void positionIsWrittenOnlyWhenMoved()
    {
        WriteSetting("Option", "Resident", "1");
        QVERIFY(StartProgram());
        Frame()->SendMessage(WM_SYSCOMMAND, SC_RESTORE);
        // geometry() leaves out the window frame, so the places compared here are those of the
        // client area. The settings hold the same kind of position.
        QPoint centred = CalculatorWindow()->geometry().topLeft();
        Click(IDC_CLOSE);
        QCOMPARE(ReadSetting("Window Position", "X Position"), QString("<absent>"));

        Frame()->SendMessage(WM_SYSCOMMAND, SC_RESTORE);
        QCOMPARE(CalculatorWindow()->geometry().topLeft(), centred);
        Calculator()->MoveWindow(-40, 25, CalculatorWindow()->width(),
                                 CalculatorWindow()->height());
        Click(IDC_CLOSE);
        QCOMPARE(ReadSetting("Window Position", "X Position"), QString("-40"));
        QCOMPARE(ReadSetting("Window Position", "Y Position"), QString("25"));

        // Reopened where it was left, and written back the same when moved by the desktop.
        for (int nRound = 0; nRound < 2; ++nRound) {
            Frame()->SendMessage(WM_SYSCOMMAND, SC_RESTORE);
            // Each round moves the window by 13 and 7, so the second must find it at -27, 32. A
            // frame offset added on saving or loading would appear here as an extra shift.
            QCOMPARE(CalculatorWindow()->geometry().topLeft(),
                     QPoint(-40 + nRound * 13, 25 + nRound * 7));
            // pos() and move() both count the frame in, so the step is exact. The position
            // expected in the settings is then read from geometry(), without the frame.
            CalculatorWindow()->move(CalculatorWindow()->pos() + QPoint(13, 7));
            QPoint moved = CalculatorWindow()->geometry().topLeft();
            Click(IDC_CLOSE);
            QCOMPARE(ReadSetting("Window Position", "X Position"), QString::number(moved.x()));
            QCOMPARE(ReadSetting("Window Position", "Y Position"), QString::number(moved.y()));
        }
    }

    // Fixed as the template draws it: a maximise or full screen asked for anyway (a title bar
    // that offers it, a desktop's key) is taken back, and the size stays.
    void windowKeepsItsTemplateSize_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("maximised") << int(Qt::WindowMaximized);
        QTest::newRow("full screen") << int(Qt::WindowFullScreen);
    }

    void windowKeepsItsTemplateSize()
    {
        QFETCH(int, state);
        QVERIFY(StartProgram());
        QWidget* pWindow = CalculatorWindow();
        QSize size = pWindow->size();
        // Equal minimum and maximum sizes are what fixes the window against resizing.
        QCOMPARE(pWindow->minimumSize(), size);
        QCOMPARE(pWindow->maximumSize(), size);
        // Asked of the native window and not of the widget, as a desktop would do it.
        pWindow->windowHandle()->setWindowStates(Qt::WindowStates(state));
        QTRY_COMPARE(pWindow->windowHandle()->windowStates(), Qt::WindowStates(Qt::WindowNoState));
        QVERIFY(RoundTripThroughEventLoop()); // a resize that follows has come by now
        QCOMPARE(pWindow->size(), size);
    }

    // A stored place wholly off every screen (a screen since taken away, or any number) is
    // not applied; it stays in the file until the window is moved.
    void placeOffEveryScreenIsNotApplied_data()
    {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<bool>("applied");
        QRect rc = QGuiApplication::primaryScreen()->geometry();
        // Eleven columns of the window remain on the screen, from right() - 10 to right() itself,
        // and that is enough for the place to be applied.
        QTest::newRow("partly off") << QString::number(rc.right() - 10) << "5" << true;
        QTest::newRow("right of the screen") << QString::number(rc.right() + 50) << "5" << false;
        QTest::newRow("above the screen") << "5"
                                          << "-2000" << false;
        // The largest 32-bit integer: adding the window's width to it no longer fits an int.
        QTest::newRow("far away") << "2147483647"
                                  << "2147483647" << false;
    }

    void placeOffEveryScreenIsNotApplied()
    {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(bool, applied);
        // The first run only finds out where an unplaced window is centred. The place is written
        // after that run has closed, and the second start reads it.
        QVERIFY(StartProgram());
        QPoint centred = CalculatorWindow()->geometry().topLeft();
        Click(IDC_CLOSE);
        WriteSetting("Window Position", "X Position", x.toUtf8().constData());
        WriteSetting("Window Position", "Y Position", y.toUtf8().constData());
        QVERIFY(StartProgram());
        QPoint placed = CalculatorWindow()->geometry().topLeft();
        QCOMPARE(placed, applied ? QPoint(x.toInt(), y.toInt()) : centred);
        Click(IDC_CLOSE);
        // Closing without a move leaves the stored numbers as they were, also where they were not
        // applied.
        QCOMPARE(ReadSetting("Window Position", "X Position"), x);
        QCOMPARE(ReadSetting("Window Position", "Y Position"), y);
    }

    void alwaysOnTopFollowsTheStoredSwitch_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("tick"); // tick the box over, then OK
        QTest::addColumn<bool>("expected");
        QTest::newRow("off, cancelled") << "0" << false << false;
        QTest::newRow("on, cancelled") << "1" << false << true;
        QTest::newRow("off, turned on") << "0" << true << true;
        QTest::newRow("on, turned off") << "1" << true << false;
    }

    void alwaysOnTopFollowsTheStoredSwitch()
    {
        QFETCH(QString, stored);
        QFETCH(bool, tick);
        QFETCH(bool, expected);
        WriteSetting("Option", "Top Most Window", stored.toUtf8().constData());
        QVERIFY(StartProgram());
        QCOMPARE(IsOnTop(), stored == "1");
        // Moves the window away from its centred place, so that a window created anew by the
        // switch would be noticed by its position.
        Calculator()->MoveWindow(70, 80, CalculatorWindow()->width(), CalculatorWindow()->height());
        QWindow* pNative = CalculatorWindow()->windowHandle();
        WId nNativeId = CalculatorWindow()->winId();
        bool bFrameDisabled = false;
        // The handler has to be set before the click, because the click does not return until the
        // dialog has closed.
        WhenModalOpens([&](QWidget* pModal) {
            bFrameDisabled = !Frame()->IsWindowEnabled();
            if (!tick)
                return; // cancelled with Esc
            auto* pBox = qobject_cast<QAbstractButton*>(
                WidgetOf(WndOfWidget(pModal)->GetDlgItem(IDC_TOP_MOST)->GetSafeHwnd()));
            // The box is compared with its state before the key, so one handler serves both for
            // turning the switch on and for turning it off.
            bool bWasTicked = pBox->isChecked();
            PressAccessKey(pModal, Qt::Key_M);
            QTRY_VERIFY(pBox->isChecked() != bWasTicked);
            QTest::keyClick(pModal, Qt::Key_Return);
        });
        Click(IDC_OPTIONS);
        // Starts as false, so this also proves that the dialog opened and the handler ran.
        QVERIFY(bFrameDisabled);
        QVERIFY(Frame()->IsWindowEnabled());
        QCOMPARE(IsOnTop(), expected);
        QVERIFY(CalculatorWindow()->isVisible());
        QVERIFY(HasExpressionFocus());
        // Switched on the window as it was: the same native window, in the same place.
        QCOMPARE(CalculatorWindow()->windowHandle(), pNative);
        QCOMPARE(CalculatorWindow()->winId(), nNativeId);
        QCOMPARE(CalculatorWindow()->geometry().topLeft(), QPoint(70, 80));
    }

    void variablesGoThroughTheirDialog_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("cancelled") << false;
    }

    void variablesGoThroughTheirDialog()
    {
        QFETCH(bool, ok);
        QVERIFY(StartProgram());
        Calculate("Q=5");
        double dSeen = 0;
        WhenModalOpens([&](QWidget* pModal) {
            auto* pDialog = dynamic_cast<CVariableDialog*>(WndOfWidget(pModal));
            QVERIFY(pDialog != nullptr);
            dSeen = pDialog->m_adValue['Q' - 'A'];
            // The member is changed directly and the dialog ended without its OK button, so what
            // is tested is the hand-over to the calculator: 42 arrives with IDOK, and the 5 stays
            // otherwise.
            pDialog->m_adValue['Q' - 'A'] = 42;
            if (ok)
                pDialog->EndDialog(IDOK);
        });
        Click(IDC_VARIABLES);
        QCOMPARE(dSeen, 5.0);
        Calculate("Q");
        QCOMPARE(ResultText(), QString(ok ? "42" : "5"));
    }

    void userFunctionsGoThroughTheirDialog_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("cancelled") << false;
    }

    void userFunctionsGoThroughTheirDialog()
    {
        QFETCH(bool, ok);
        WriteSetting("User Function", "Name2", "fnsq");
        WriteSetting("User Function", "Expr2", "@0*@0");
        QVERIFY(StartProgram());
        CString strSeen;
        WhenModalOpens([&](QWidget* pModal) {
            auto* pDialog = dynamic_cast<CUserFunctionDialog*>(WndOfWidget(pModal));
            QVERIFY(pDialog != nullptr);
            // The stored keys count from 1 and the arrays from 0, so Name2 and Expr2 are found at
            // index 1.
            strSeen = pDialog->m_astrName[1] + "=" + pDialog->m_astrExpr[1];
            pDialog->m_astrExpr[1] = "@0*10";
            if (ok)
                pDialog->EndDialog(IDOK);
        });
        Click(IDC_USER_FUNCTIONS);
        QCOMPARE(QString::fromStdString(strSeen), QString("fnsq=@0*@0"));
        // The stored @0*@0 gives 9 and the expression put in by the handler, @0*10, gives 30, so
        // the result tells which of the two is in use.
        Calculate("fnsq(3)");
        QCOMPARE(ResultText(), QString(ok ? "30" : "9"));
    }

    void versionOpensTheAboutBox()
    {
        QVERIFY(StartProgram());
        QString strTitle;
        bool bFrameDisabled = false;
        WhenModalOpens([&](QWidget* pModal) {
            strTitle = pModal->windowTitle();
            bFrameDisabled = !Frame()->IsWindowEnabled();
            QTest::keyClick(pModal, Qt::Key_Return);
        });
        PressAccessKey(CalculatorWindow(), Qt::Key_A);
        // Waits for the title, since the access key may take effect only once events are
        // processed.
        QTRY_COMPARE(strTitle, QString("このミルヴァンについて"));
        QVERIFY(bFrameDisabled);
        QVERIFY(Frame()->IsWindowEnabled());
        QVERIFY(HasExpressionFocus());
    }

    void pointerIsTheProgramsHandOverEveryControl()
    {
        QVERIFY(StartProgram());
        for (int nID : {IDC_RESULT, IDC_EXPRESSION, IDC_CALCULATE, IDC_BASE_HEX}) {
            QWidget* pControl = Control(nID);
            // The Enter event is sent by hand, so the test does not depend on where a real pointer
            // is.
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(pControl, &enter);
            QCOMPARE(pControl->cursor().shape(), Qt::BitmapCursor);
            QCOMPARE(pControl->cursor().hotSpot(), QPoint(5, 0));
        }
    }

    // A help document that cannot be shown is named in a box over the calculator, which it
    // belongs to; the keyboard goes back to the expression after it.
    void helpThatCannotBeShownSaysSoOverTheCalculator()
    {
        QVERIFY(StartProgram());
        CalculatorWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(CalculatorWindow()));
        // The program is given just a pointer into this array, so the array has to live until the
        // saved path is put back.
        QByteArray missing = QDir(QDir::tempPath()).filePath("no-such-help/index.html").toUtf8();
        const char* pszSaved = App().m_pszHelpFilePath;
        App().m_pszHelpFilePath = missing.constData();
        QWidget* pOwner = nullptr;
        QString strText;
        // Queued before the click and run by the event loop of the box itself. Accepting the box
        // is what lets the click return.
        QTimer::singleShot(0, [&]() {
            if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                pOwner = pBox->parentWidget();
                strText = pBox->text();
                pBox->accept();
            }
        });
        Click(IDC_HELP);
        // Put back before the checks: one that fails leaves the function, and the program would
        // keep a pointer to a freed array.
        App().m_pszHelpFilePath = pszSaved;
        QCOMPARE(pOwner, CalculatorWindow());
        QVERIFY2(strText.contains(QString::fromUtf8(missing)), qPrintable(strText));
        QVERIFY(HasExpressionFocus());
    }

    void helpOpensTheDocument()
    {
        if (!QFileInfo(QString::fromUtf8(App().m_pszHelpFilePath)).isFile())
            QSKIP("the help document is not beside the test programs in this build");
        QVERIFY(StartProgram());
        QString strShown;
        // The viewer stands in for the real one and returns true for "shown". It refers to a local
        // string, so it is taken out again before the checks below can leave the function.
        CWinApp::SetHelpViewer([&](const CString& strPath) {
            strShown = QString::fromStdString(strPath);
            return true;
        });
        Click(IDC_HELP);
        CWinApp::SetHelpViewer({});
        QCOMPARE(strShown, QString::fromUtf8(App().m_pszHelpFilePath));
        QVERIFY(HasExpressionFocus());
    }

    // The help's failure box belongs to the calculator: over it and centred on it, and kept
    // above the others with it, where it would otherwise open behind it.
    void theHelpsFailureBoxIsTheCalculators()
    {
        WriteSetting("Option", "Top Most Window", "1");
        QVERIFY(StartProgram());
        QTemporaryDir dir;
        QByteArray missing = dir.filePath("index.html").toUtf8();
        const char* pszSaved = App().m_pszHelpFilePath;
        App().m_pszHelpFilePath = missing.constData();
        // Returning false reports that the document could not be shown, which is what brings up
        // the failure box.
        CWinApp::SetHelpViewer([](const CString& /*strPath*/) { return false; });
        QWidget* pOwner = nullptr;
        bool bOnTop = false;
        QPoint ptCentre;
        QTimer watch;
        // Looks through the top-level windows every 10 ms until the box is visible, because its
        // flags and place are to be read as it stands on the screen. Accepting it ends the wait in
        // the click.
        QObject::connect(&watch, &QTimer::timeout, [&]() {
            for (QWidget* pWidget : QApplication::topLevelWidgets()) {
                auto* pBox = qobject_cast<QMessageBox*>(pWidget);
                if (pBox == nullptr || !pBox->isVisible())
                    continue;
                pOwner = pBox->parentWidget();
                bOnTop = pBox->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                ptCentre = pBox->frameGeometry().center();
                pBox->accept();
            }
        });
        watch.start(10);
        Click(IDC_HELP);
        watch.stop();
        CWinApp::SetHelpViewer({});
        App().m_pszHelpFilePath = pszSaved;
        QVERIFY(pOwner == CalculatorWindow());
        QVERIFY(bOnTop);
        QPoint ptOff = ptCentre - CalculatorWindow()->frameGeometry().center();
        // Centres are whole pixels, so halving odd sizes can put them slightly apart; a total of
        // two pixels across both directions is allowed.
        QVERIFY2(ptOff.manhattanLength() <= 2,
                 qPrintable(QString("%1,%2").arg(ptOff.x()).arg(ptOff.y())));
        QVERIFY(HasExpressionFocus());
    }
};

int main(int argc, char** argv)
{
    CalculatorDialogTest test;
    // The runner's return value becomes the exit code of the test program.
    return RunShellTests(argc, argv, test);
}

#include "calculator_dialog_test.moc"
