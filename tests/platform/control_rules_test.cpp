// The finer rules of dialog controls, on the real Qt widgets (offscreen): Alt with a letter
// that no caption marks, pasting lines into a one-line field, where an edit field shows its
// selection, list boxes of whole lines, and which push button looks like the default.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "platform/combo_box.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/edit.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/handles.h"
#include "tests/platform/test_templates.h"
#include "tests/support/selection_pixels.h"

using namespace test_templates;

namespace {

constexpr int kLists = 910; // a list box of each height rule

// Both boxes have the same size of 90 by 75 dialog units, and only the second has
// LBS_NOINTEGRALHEIGHT, so a difference between their heights on screen comes from that style.
// main() registers this template before the tests run, because Create(kLists) asks for it by
// number.
const DialogTemplate kListsTemplate = {
    kLists,
    "リスト",
    0,
    0,
    200,
    120,
    kDialogStyle,
    "System",
    10,
    {
        {70, "LISTBOX", "", 5, 5, 90, 75, kChild | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
        {71, "LISTBOX", "", 100, 5, 90, 75,
         kChild | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT},
    }};

// Logs presses of buttons 40 and 41 in the order they arrive. The tests compare the whole list, so
// an extra, missing or swapped click fails as well as a wrong one.
class CClickDialog : public CDialog {
public:
    std::vector<int> m_clicks;

    const MessageMap* GetMessageMap() const override
    {
        // Built on the first call and kept for the life of the program, so the returned pointer
        // stays valid. CDialog's own map is passed in as the base.
        static const MessageMap map{CDialog::GetThisMessageMap(),
                                    {
                                        MapCommand(40, BN_CLICKED, &CClickDialog::On40),
                                        MapCommand(41, BN_CLICKED, &CClickDialog::On41),
                                    }};
        return &map;
    }

private:
    void On40() { m_clicks.push_back(40); }
    void On41() { m_clicks.push_back(41); }
};

} // namespace

// QtTest calls each private slot as a test, with init() before and cleanup() after each run, and
// once per row where a slot of the same name ending in _data supplies rows. So every row starts
// with a fresh dialog and an empty click list.
class ControlRulesTest : public QObject {
    Q_OBJECT

private:
    // Owned by the fixture: init() makes it and cleanup() deletes it, so it is valid only while a
    // test runs.
    CClickDialog* m_pDlg = nullptr;
    QWidget* Widget(int nID) const { return WidgetOf(m_pDlg->GetDlgItem(nID)->GetSafeHwnd()); }
    // Gives the field that takes the typing: a combo box keeps its text in an inner line edit, a
    // plain edit is one itself. This lets the rows for 20 and 30 share one test body. The result
    // is null for other kinds of widget.
    QLineEdit* LineEdit(int nID) const
    {
        QWidget* pWidget = Widget(nID);
        auto* pCombo = qobject_cast<QComboBox*>(pWidget);
        return pCombo != nullptr ? pCombo->lineEdit() : qobject_cast<QLineEdit*>(pWidget);
    }

private slots:
    void init()
    {
        m_pDlg = new CClickDialog;
        QVERIFY(m_pDlg->Create(kProbe));
        // Focus and the look of a selection depend on the window being active, so no test starts
        // before that.
        QVERIFY(QTest::qWaitForWindowActive(WidgetOf(m_pDlg->GetSafeHwnd())));
    }
    void cleanup()
    {
        delete m_pDlg;
        m_pDlg = nullptr;
        // Objects handed to deleteLater() would otherwise wait for an event loop; this destroys
        // them now, before the next dialog is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void altWithAnUnmarkedLetterTypesNothing_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("edit") << 20;
        QTest::newRow("combo box") << 30;
    }
    void altWithAnUnmarkedLetterTypesNothing()
    {
        QFETCH(int, id);
        QLineEdit* pEdit = LineEdit(id);
        pEdit->setFocus();
        // A plain letter first shows that the field takes typing, so the unchanged text further
        // down is due to Alt.
        QTest::keyClick(pEdit, 'a');
        QTest::keyClick(pEdit, 'z', Qt::AltModifier);
        QTest::keyClick(pEdit, '7', Qt::AltModifier);
        QTest::keyClick(pEdit, 'z', Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(pEdit->text(), QString("a"));
        QCOMPARE(m_pDlg->m_clicks, std::vector<int>{});
        // A marked letter presses its button, and types nothing either.
        QTest::keyClick(pEdit, Qt::Key_C, Qt::AltModifier);
        // The press may be delivered through the event loop, so this retries for a while instead
        // of comparing once.
        QTRY_COMPARE(m_pDlg->m_clicks, std::vector<int>{40});
        QCOMPARE(pEdit->text(), QString("a"));
        QTest::keyClick(pEdit, 'b');
        QCOMPARE(pEdit->text(), QString("ab"));
    }

    // Each row is run on edit 20 and on combo box 30. A limit of 0 stands for no limit in these
    // rows, and the caret column counts QString units, not bytes.
    void pastedLinesEnterUpToTheFirstLineBreak_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selStart"); // bytes; selEnd -1 is the end
        QTest::addColumn<int>("selEnd");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");
        for (int nID : {20, 30}) {
            QByteArray kind = nID == 20 ? "edit: " : "combo box: ";
            // The caret stands between 1 and 2, only "ab" enters, and the caret ends at 1 + 2 = 3.
            QTest::newRow(kind + "LF into the middle") << nID << 0 << "12" << 1 << 1 << "ab\ncd"
                                                       << "1ab2" << 3;
            QTest::newRow(kind + "CRLF") << nID << 0 << "" << 0 << 0 << "1+2\r\n3+4\r\n"
                                         << "1+2" << 3;
            QTest::newRow(kind + "lone CR") << nID << 0 << "" << 0 << 0 << "x\ry"
                                            << "x" << 1;
            QTest::newRow(kind + "over a selection") << nID << 0 << "hello" << 0 << -1 << "a\nb"
                                                     << "a" << 1;
            QTest::newRow(kind + "begins with a break") << nID << 0 << "12" << 2 << 2 << "\nabc"
                                                        << "12" << 2;
            // Both rules apply: the break cuts the clipboard to "abc", then the limit of 4 leaves
            // room for two characters after "12".
            QTest::newRow(kind + "first line over the limit")
                << nID << 4 << "12" << 2 << 2 << "abc\nd"
                << "12ab" << 4;
            // The counterpart without a break: a space does not end the line, so all three
            // characters enter and the caret goes from 2 to 5.
            QTest::newRow(kind + "one line as before") << nID << 0 << "12" << 2 << 2 << "a b"
                                                       << "12a b" << 5;
        }
    }
    void pastedLinesEnterUpToTheFirstLineBreak()
    {
        QFETCH(int, id);
        QFETCH(int, limit);
        QFETCH(QString, before);
        QFETCH(int, selStart);
        QFETCH(int, selEnd);
        QFETCH(QString, clipboard);
        QFETCH(QString, after);
        QFETCH(int, caret);
        CWnd* pCtrl = m_pDlg->GetDlgItem(id);
        if (id == 20) {
            m_pDlg->GetDlgItem<CEdit>(20)->LimitText(limit);
        } else {
            m_pDlg->GetDlgItem<CComboBox>(30)->LimitText(limit);
        }
        pCtrl->SetWindowText(before.toStdString());
        QLineEdit* pEdit = LineEdit(id);
        pEdit->setFocus();
        // The selection comes after the text, since its positions refer to the new text.
        if (id == 20)
            m_pDlg->GetDlgItem<CEdit>(20)->SetSel(selStart, selEnd);
        else
            m_pDlg->GetDlgItem<CComboBox>(30)->SetEditSel(selStart, selEnd);
        QApplication::clipboard()->setText(clipboard);
        QTest::keySequence(pEdit, QKeySequence::Paste);
        QCOMPARE(pEdit->text(), after);
        QCOMPARE(pEdit->cursorPosition(), caret);
        // The line typed next goes where the paste ended.
        QTest::keyClick(pEdit, 'z');
        // A field already at its limit refuses the z, hence -1. Otherwise z stands at the old
        // caret: "1ab2" with caret 3 becomes "1abz2". No row has a z of its own, so indexOf() can
        // only find the typed one.
        QCOMPARE(pEdit->text().indexOf('z'), limit > 0 && after.size() >= limit ? -1 : caret);
    }

    // Selections count the bytes of the text as UTF-8, as the evaluator's error positions do:
    // あ is three of them, 𝑥 (outside the BMP) four.
    void selectionsCountTheBytesOfTheText_data()
    {
        // The text is あ+𝑥1. In bytes あ is 0 to 3, + is 3 to 4, 𝑥 is 4 to 8 and 1 is 8 to 9. The
        // caret column is in UTF-16 units, where 𝑥 takes two, so byte 8 is caret 4 and the end is
        // 5.
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selEnd");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("caret");
        for (int nID : {20, 30}) {
            QByteArray kind = nID == 20 ? "edit: " : "combo box: ";
            QTest::newRow(kind + "after a wide one") << nID << 3 << 4 << "+" << 2;
            QTest::newRow(kind + "a pair") << nID << 4 << 8 << "𝑥" << 4;
            // The caret goes to the second position given, so it lands before the + at 1 and not
            // at the end of the selection.
            QTest::newRow(kind + "backwards") << nID << 8 << 3 << "+𝑥" << 1;
            QTest::newRow(kind + "all") << nID << 0 << -1 << "あ+𝑥1" << 5;
            QTest::newRow(kind + "caret after a pair") << nID << 8 << 8 << "" << 4;
            QTest::newRow(kind + "inside a character is past it") << nID << 1 << 1 << "" << 1;
            QTest::newRow(kind + "past the end") << nID << 20 << 20 << "" << 5;
        }
    }
    void selectionsCountTheBytesOfTheText()
    {
        QFETCH(int, id);
        QFETCH(int, selStart);
        QFETCH(int, selEnd);
        QFETCH(QString, selected);
        QFETCH(int, caret);
        m_pDlg->GetDlgItem(id)->SetWindowText("あ+𝑥1");
        if (id == 20)
            m_pDlg->GetDlgItem<CEdit>(20)->SetSel(selStart, selEnd);
        else
            m_pDlg->GetDlgItem<CComboBox>(30)->SetEditSel(selStart, selEnd);
        QLineEdit* pEdit = LineEdit(id);
        QCOMPARE(pEdit->selectedText(), selected);
        QCOMPARE(pEdit->cursorPosition(), caret);
        if (id == 20) { // and reads back where the edit stands, in bytes again
            int nStart = -1;
            int nEnd = -1;
            m_pDlg->GetDlgItem<CEdit>(20)->GetSel(nStart, nEnd);
            // selectionStart() is -1 without a selection, so the caret serves as the start then.
            // GetSel gives the lower end first even after a backwards SetSel: 8 and 3 read back as
            // 3 and 8.
            qsizetype nFrom = pEdit->hasSelectedText() ? pEdit->selectionStart() : caret;
            QCOMPARE(nStart, pEdit->text().left(nFrom).toUtf8().size());
            QCOMPARE(nEnd - nStart, selected.toUtf8().size());
        }
    }

    void anEditShowsItsSelectionOnlyWhileFocused()
    {
        QLineEdit* pEdit = LineEdit(20);
        QLineEdit* pResult = LineEdit(21); // read-only and disabled: it never has the focus
        m_pDlg->GetDlgItem(20)->SetWindowText("12345678");
        m_pDlg->GetDlgItem(21)->SetWindowText("87654321");
        // The focus is parked in the combo box, so both edits get their selection while unfocused.
        LineEdit(30)->setFocus();
        m_pDlg->GetDlgItem<CEdit>(20)->SetSel(0, -1);
        m_pDlg->GetDlgItem<CEdit>(21)->SetSel(0, -1);
        QVERIFY(pEdit->hasSelectedText() && pResult->hasSelectedText()); // kept, not shown
        QCOMPARE(SelectionPixels(pEdit), 0);
        QCOMPARE(SelectionPixels(pResult), 0);
        // Copying works from the selection that is kept, even though nothing of it is drawn.
        m_pDlg->GetDlgItem<CEdit>(21)->Copy();
        QCOMPARE(QApplication::clipboard()->text(), QString("87654321"));

        // With this reason QLineEdit leaves the selection alone, whereas arriving by Tab would
        // select everything by itself.
        pEdit->setFocus(Qt::OtherFocusReason);
        QVERIFY(pEdit->hasSelectedText());
        QVERIFY(SelectionPixels(pEdit) > 0);
        LineEdit(30)->setFocus(); // the focus goes: the selection is neither shown nor drawn grey
        m_pDlg->GetDlgItem<CEdit>(20)->SetSel(2, 4);
        QCOMPARE(SelectionPixels(pEdit), 0);
        QCOMPARE(pEdit->selectedText(), QString("34"));
    }

    // The default look follows the focus among push buttons, and falls to button 41 while a field
    // has the focus. Enter presses whichever button is the default at that moment.
    void theFocusedPushButtonLooksLikeTheDefault()
    {
        auto* pCopy = qobject_cast<QPushButton*>(Widget(40));
        auto* pDefault = qobject_cast<QPushButton*>(Widget(41));
        LineEdit(20)->setFocus();
        QVERIFY(pDefault->isDefault() && !pCopy->isDefault());
        pCopy->setFocus(Qt::TabFocusReason);
        QVERIFY(pCopy->isDefault() && !pDefault->isDefault());
        QTest::keyClick(pCopy, Qt::Key_Return); // and Enter presses it
        QCOMPARE(m_pDlg->m_clicks, std::vector<int>{40});
        pDefault->setFocus(Qt::TabFocusReason);
        QVERIFY(pDefault->isDefault() && !pCopy->isDefault());
        LineEdit(30)->setFocus(Qt::MouseFocusReason);
        QVERIFY(pDefault->isDefault() && !pCopy->isDefault());
        QTest::keyClick(LineEdit(30), Qt::Key_Return);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(m_pDlg->m_clicks, (std::vector<int>{40, 41}));
    }

    void listBoxesShowWholeLinesUnlessTheStyleSaysNot()
    {
        CDialog dialog;
        QVERIFY(dialog.Create(kLists));
        QVERIFY(QTest::qWaitForWindowExposed(WidgetOf(dialog.GetSafeHwnd())));
        auto* pWhole = qobject_cast<QListWidget*>(WidgetOf(dialog.GetDlgItem(70)->GetSafeHwnd()));
        auto* pAsDrawn = qobject_cast<QListWidget*>(WidgetOf(dialog.GetDlgItem(71)->GetSafeHwnd()));
        for (int i = 0; i < 40; ++i) {
            pWhole->addItem(QString("line %1").arg(i));
            pAsDrawn->addItem(QString("line %1").arg(i));
        }
        int nRow = pWhole->sizeHintForRow(0);
        // Also guards the remainder below against a division by zero.
        QVERIFY(nRow > 0);
        QCOMPARE(pWhole->viewport()->height() % nRow, 0);
        // Rounding to whole lines may cost the box less than one row compared with its twin.
        QVERIFY(pWhole->height() > pAsDrawn->height() - nRow);
        // The box with LBS_NOINTEGRALHEIGHT keeps exactly the template's 75 units, converted with
        // the dialog's own font.
        QCOMPARE(
            pAsDrawn->height(),
            DialogUnitsToPixelsY(75, GetDialogBaseUnits(WidgetOf(dialog.GetSafeHwnd())->font())));
        // Scrolled to the end, the last line stands whole at the bottom.
        pWhole->scrollToBottom();
        QRect rcLast = pWhole->visualItemRect(pWhole->item(39));
        // QRect::bottom() is the last row of pixels inside the rectangle, one less than top plus
        // height, hence the + 1.
        QCOMPARE(rcLast.bottom() + 1, pWhole->viewport()->height());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // cleanup() closes the only window after each test; without this Qt would take that as a
    // request to quit the application.
    QApplication::setQuitOnLastWindowClosed(false);
    // Both registrations must come before qExec(), as init() already creates a dialog from kProbe.
    test_templates::Register();
    RegisterDialogTemplate(&kListsTemplate);
    ControlRulesTest test;
    // qExec() returns the number of failed tests, so the exit code is 0 only when all pass.
    return QTest::qExec(&test, argc, argv);
}

#include "control_rules_test.moc"
