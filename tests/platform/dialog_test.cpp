// Dialogs built from templates, their controls, data exchange, keyboard and cursor rules,
// driven through the real Qt widgets on the offscreen platform.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "platform/button.h"
#include "platform/combo_box.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/edit.h"
#include "platform/list_box.h"
#include "platform/qt/caption_text.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/handles.h"
#include "platform/qt/tab_stop_delegate.h"
#include "platform/resource_lookup.h"
#include "resources/dialog_templates.h"
#include "resources/images.h"
#include "tests/platform/test_templates.h"

using namespace test_templates;

namespace {

// A dialog that records what reaches it, so that a test can send input through the widgets and
// then compare the counters. Button clicks are kept as control IDs in the order they came, the
// other events as plain counts. The data members below are filled and read through DoDataExchange.
class CProbeDialog : public CDialog {
public:
    // The cursor resource must be registered before a probe is made, which main does ahead of
    // running the tests. Each probe loads its own handle and gives it back in its destructor.
    CProbeDialog() : m_hCursor(LoadCursor(kCursor)) {}
    ~CProbeDialog() override { DestroyCursor(m_hCursor); }

    HCURSOR m_hCursor;
    std::vector<int> m_clicks;
    int m_nSelChanges = 0;
    int m_nCancels = 0;
    int m_nDestroys = 0;
    CString m_strCombo;
    int m_nRadio = 0;
    int m_nCheck = 0;
    // -1 stands for no line selected, and 0 is the first line.
    int m_nList = -1;

    void OnCancel() override { ++m_nCancels; } // stays open, so that keys can be counted

    const MessageMap* GetMessageMap() const override
    {
        // The map is built on the first call and shared by every probe. It names the CDialog map
        // as its base, so messages without an entry here still get their standard handling.
        static const MessageMap map{CDialog::GetThisMessageMap(),
                                    {
                                        MapMessage(WM_SETCURSOR, &CProbeDialog::OnSetCursor),
                                        MapMessage(WM_DESTROY, &CProbeDialog::OnDestroy),
                                        MapCommand(10, BN_CLICKED, &CProbeDialog::On10),
                                        MapCommand(11, BN_CLICKED, &CProbeDialog::On11),
                                        MapCommand(12, BN_CLICKED, &CProbeDialog::On12),
                                        MapCommand(40, BN_CLICKED, &CProbeDialog::On40),
                                        MapCommand(41, BN_CLICKED, &CProbeDialog::On41),
                                        MapCommand(60, LBN_SELCHANGE, &CProbeDialog::OnSelChange),
                                    }};
        return &map;
    }

protected:
    // UpdateData(FALSE) runs this to fill the controls from the members, and UpdateData(TRUE) runs
    // it to read them back. DDX_Radio gets only the first button of the group and exchanges an
    // index: buttons 10, 11 and 12 stand for 0, 1 and 2, and -1 means none is chosen.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_CBString(pDX, 30, m_strCombo);
        DDX_Radio(pDX, 10, m_nRadio);
        DDX_Check(pDX, 50, m_nCheck);
        DDX_LBIndex(pDX, 60, m_nList);
    }
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
    {
        return SetClientCursor(m_hCursor, pWnd, nHitTest, message);
    }
    // The base handler is called last, so that the final read has happened before CDialog does its
    // own part of the teardown.
    void OnDestroy()
    {
        ++m_nDestroys;
        UpdateData(TRUE); // the controls are still there to be read
        CDialog::OnDestroy();
    }

private:
    void On10() { m_clicks.push_back(10); }
    void On11() { m_clicks.push_back(11); }
    void On12() { m_clicks.push_back(12); }
    void On40() { m_clicks.push_back(40); }
    void On41() { m_clicks.push_back(41); }
    void OnSelChange() { ++m_nSelChanges; }
};

// Runs fn once the next dialog's event loop is running.
void WhenModal(std::function<void()> fn)
{
    // DoModal does not return until the dialog ends, so this has to be called before it. The zero
    // timer waits in the queue until the dialog's loop handles events. The function may capture
    // the caller's locals by reference, since the caller is still inside DoModal when it runs.
    QTimer::singleShot(0, qApp, std::move(fn));
}

// Compares cursors by their pixels. A cursor that is only a standard shape has no pixmap and gives
// a null image, so it can't be mistaken for the expected picture.
QImage CursorImage(const QWidget* pWidget)
{
    return pWidget->cursor().pixmap().toImage();
}

} // namespace

// Qt Test calls init before and cleanup after each test, and for a data-driven test around each
// row, so every run starts with a new probe dialog and empty counters. A slot ending in _data
// supplies the rows for the slot of the same name. The helpers go from control IDs through window
// handles to the real widgets, which lets a test act on the Qt side and check the CWnd side, or
// the reverse.
class DialogTest : public QObject {
    Q_OBJECT

private:
    CProbeDialog* m_pDlg = nullptr;
    // The handle is looked up on each call, so the result stays right after a test destroys the
    // window and creates another.
    QWidget* Window() const { return WidgetOf(m_pDlg->GetSafeHwnd()); }
    // The ID must exist in the probe template, because the result of GetDlgItem is used without a
    // check.
    QWidget* Widget(int nID) const { return WidgetOf(m_pDlg->GetDlgItem(nID)->GetSafeHwnd()); }
    CComboBox* Combo() const { return m_pDlg->GetDlgItem<CComboBox>(30); }
    // Gives 0 when the focused widget belongs to no CWnd, or when nothing has the focus.
    int FocusID() const
    {
        return WndOfWidget(QApplication::focusWidget())
                   ? WndOfWidget(QApplication::focusWidget())->GetDlgCtrlID()
                   : 0;
    }

private slots:
    void init()
    {
        m_pDlg = new CProbeDialog;
        QVERIFY(m_pDlg->Create(kProbe));
        // Focus and key tests depend on an active window, so the test must not start before the
        // window has become active.
        QVERIFY(QTest::qWaitForWindowActive(Window()));
    }
    void cleanup()
    {
        delete m_pDlg;
        m_pDlg = nullptr;
        // Deferred deletions normally wait for an event loop. Delivering them here, for all
        // objects, removes the old widgets before the next init builds new ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void captionsShowTheRomanAccessKey_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<QString>("plain");
        // \x1E stands before the Roman access letter and \x1F before the kana one. The Roman
        // letter becomes &C or plain C, and the kana letter is dropped with its mark. The literal
        // is split after \x1E because C is a hex digit and would otherwise be read as part of the
        // escape.
        QTest::newRow("button") << QString::fromUtf8("結果ｺﾋﾟｰ(\x1E"
                                                     "C\x1F"
                                                     "ｿ)")
                                << "結果ｺﾋﾟｰ(&C)"
                                << "結果ｺﾋﾟｰ(C)";
        QTest::newRow("blank before") << QString::fromUtf8("常に手前に表示 (\x1E"
                                                           "M\x1F"
                                                           "ﾓ)")
                                      << "常に手前に表示 (&M)"
                                      << "常に手前に表示 (M)";
        // Qt takes a single & as the mark of an access key, so a real ampersand has to be doubled
        // in the mnemonic text. The plain text keeps it as it is.
        QTest::newRow("ampersand kept") << "A&B"
                                        << "A&&B"
                                        << "A&B";
        // A lone \r and the pair \r\n each become one \n, so the pair does not leave an empty
        // line.
        QTest::newRow("line break") << "a\rb\r\nc"
                                    << "a\nb\nc"
                                    << "a\nb\nc";
        QTest::newRow("no marks") << "OK"
                                  << "OK"
                                  << "OK";
    }
    void captionsShowTheRomanAccessKey()
    {
        QFETCH(QString, caption);
        QFETCH(QString, mnemonic);
        QFETCH(QString, plain);
        QCOMPARE(CaptionToMnemonicText(caption.toStdString()), mnemonic);
        QCOMPARE(CaptionToPlainText(caption.toStdString()), plain);
    }

    void accessKeysPressTheirControls()
    {
        auto* pCopy = qobject_cast<QPushButton*>(Widget(40));
        QCOMPARE(pCopy->text(), QString("結果ｺﾋﾟｰ(&C)"));
        // The CWnd side still returns the caption with its marks, although the widget shows the
        // converted text.
        QCOMPARE(m_pDlg->GetDlgItem(40)->GetWindowText(), CString("結果ｺﾋﾟｰ(\x1E"
                                                                  "C\x1F"
                                                                  "ｿ)"));
        QTest::keyClick(Window(), Qt::Key_C, Qt::AltModifier);
        // A button pressed by its shortcut is clicked a moment later, after a short animation, so
        // the check keeps handling events until the click arrives.
        QTRY_COMPARE(m_pDlg->m_clicks, std::vector<int>{40});
        auto* pCheck = qobject_cast<QCheckBox*>(Widget(50));
        QCOMPARE(pCheck->text(), QString("常に手前に表示 (&M)"));
        QTest::keyClick(Window(), Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(pCheck->isChecked());
    }

    void comboFindStringIsACaseInsensitivePrefixSearch_data()
    {
        QTest::addColumn<int>("startAfter");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("expected");
        // The indices refer to the list 1+23, 1+2, pi*2, abc. The search starts after the given
        // index, and -1 starts it at the top. Both of the first two entries begin with 1+2, so the
        // first one wins even though the second is the exact text.
        QTest::newRow("longer entry first") << -1 << "1+2" << 0;
        QTest::newRow("case ignored") << -1 << "PI" << 2;
        QTest::newRow("whole text") << -1 << "abc" << 3;
        QTest::newRow("none") << -1 << "x" << CB_ERR;
        QTest::newRow("after the first") << 0 << "1+2" << 1;
        // Starting after index 2, only abc at 3 is left and does not match. The search then goes
        // on from the top and finds 1+23 at 0.
        QTest::newRow("wraps round") << 2 << "1+" << 0;
        QTest::newRow("empty matches the top") << -1 << "" << 0;
    }
    void comboFindStringIsACaseInsensitivePrefixSearch()
    {
        QFETCH(int, startAfter);
        QFETCH(QString, prefix);
        QFETCH(int, expected);
        for (const char* psz : {"1+23", "1+2", "pi*2", "abc"})
            Combo()->AddString(psz);
        QCOMPARE(Combo()->FindString(startAfter, prefix.toStdString()), expected);
    }

    void comboListOperationsKeepTheEditText()
    {
        auto* pCombo = qobject_cast<QComboBox*>(Widget(30));
        Combo()->SetWindowText("typed");
        // QComboBox by itself makes the first item added to an empty list current, which would
        // replace the typed text. The next two checks make sure that neither happens.
        QCOMPARE(Combo()->InsertString(0, "first"), 0);
        QCOMPARE(Combo()->GetCurSel(), CB_ERR); // the first entry is not selected by adding it
        QCOMPARE(pCombo->currentText(), QString("typed"));
        Combo()->AddString("second");
        QCOMPARE(Combo()->SetCurSel(0), 0);
        Combo()->SetWindowText("edited");
        // DeleteString returns the number of entries left, here 1 of 2.
        QCOMPARE(Combo()->DeleteString(0), 1); // the current entry goes, the text stays
        QCOMPARE(pCombo->currentText(), QString("edited"));
        // An index out of range gives CB_ERR and changes nothing, so the count is still 1.
        QCOMPARE(Combo()->DeleteString(19), CB_ERR);
        QCOMPARE(Combo()->GetCount(), 1);
        // A failed selection leaves the edit text alone as well.
        QCOMPARE(Combo()->SetCurSel(5), CB_ERR);
        QCOMPARE(pCombo->currentText(), QString("edited"));
        // The remaining entry has moved up from index 1 to 0.
        QCOMPARE(Combo()->GetLBText(0), CString("second"));
    }

    // Loading never puts a longer entry in place of the text: the text is what was typed.
    void ddxCBStringShowsTheTextExactly_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("shown");
        // The list is 1+23, 1+2, pi*2. An entry is selected only if it equals the member exactly,
        // case included. So 1+2 selects index 1 and not the longer entry before it, while 1+ and
        // PI*2 select nothing. This is stricter than FindString, which would accept both.
        QTest::newRow("an entry's own text") << "1+2" << 1 << "1+2";
        QTest::newRow("prefix of an entry") << "1+" << -1 << "1+";
        QTest::newRow("another case") << "PI*2" << -1 << "PI*2";
        QTest::newRow("no entry") << "zzz" << -1 << "zzz";
        QTest::newRow("empty") << "" << -1 << "";
    }
    void ddxCBStringShowsTheTextExactly()
    {
        QFETCH(QString, member);
        QFETCH(int, selected);
        QFETCH(QString, shown);
        for (const char* psz : {"1+23", "1+2", "pi*2"})
            Combo()->AddString(psz);
        // Old text is put in first, so that even the empty row shows that loading replaces it.
        Combo()->SetWindowText("typed");
        m_pDlg->m_strCombo = member.toStdString();
        m_pDlg->UpdateData(FALSE);
        QCOMPARE(Combo()->GetCurSel(), selected);
        QCOMPARE(qobject_cast<QComboBox*>(Widget(30))->currentText(), shown);
        // The member is spoilt before reading back, so the comparison passes only if
        // UpdateData(TRUE) really wrote it.
        m_pDlg->m_strCombo = "other";
        m_pDlg->UpdateData(TRUE);
        QCOMPARE(QString::fromStdString(m_pDlg->m_strCombo), shown);
    }

    void ddxRadioCheckAndListIndex_data()
    {
        QTest::addColumn<int>("radio");
        QTest::addColumn<int>("check");
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("radioBack");
        QTest::addColumn<int>("checkBack");
        QTest::newRow("first") << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("last, ticked") << 2 << 1 << 2 << 2 << 1;
        // The box knows only ticked and not ticked. A stored 2 therefore ticks it, and reading
        // gives 1 and not the 2 that was put in.
        QTest::newRow("stored 2 ticks the box") << 1 << 2 << 1 << 1 << 1;
        QTest::newRow("none chosen") << -1 << 0 << -1 << -1 << 0;
    }
    void ddxRadioCheckAndListIndex()
    {
        QFETCH(int, radio);
        QFETCH(int, check);
        QFETCH(int, list);
        QFETCH(int, radioBack);
        QFETCH(int, checkBack);
        auto* pList = m_pDlg->GetDlgItem<CListBox>(60);
        for (const char* psz : {"A", "B", "C"})
            pList->AddString(psz);
        m_pDlg->m_nRadio = 1; // something else first, so that loading has to change it
        m_pDlg->UpdateData(FALSE);
        m_pDlg->m_nRadio = radio;
        m_pDlg->m_nCheck = check;
        m_pDlg->m_nList = list;
        m_pDlg->UpdateData(FALSE);
        // With radio at -1 the comparison is false for all three buttons, so this also proves that
        // the button chosen before was cleared.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(qobject_cast<QRadioButton*>(Widget(10 + i))->isChecked(), i == radio);
        m_pDlg->UpdateData(TRUE);
        QCOMPARE(m_pDlg->m_nRadio, radioBack);
        QCOMPARE(m_pDlg->m_nCheck, checkBack);
        QCOMPARE(m_pDlg->m_nList, list);
        QCOMPARE(m_pDlg->m_nSelChanges, 0); // the program's selection is no user's change
    }

    void tabWalksTheTabStopsInTemplateOrder()
    {
        // Index 1 chooses button 11, which makes it the one stop of its group on the Tab path.
        m_pDlg->m_nRadio = 1;
        m_pDlg->UpdateData(FALSE);
        Widget(20)->setFocus();
        // 21 is disabled, radio buttons other than the chosen one are skipped.
        const std::vector<int> forward = {30, 40, 41, 50, 60, 11, 20};
        for (int nID : forward) {
            // The key goes to whichever widget has the focus at that moment, so a wrong step shows
            // up at once. The last step, from 11 to 20, checks that the order wraps round.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(FocusID(), nID);
        }
        // The forward walk ended on 20, so the first step back wraps to 11.
        const std::vector<int> backward = {11, 60, 50};
        for (int nID : backward) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(FocusID(), nID);
        }
    }

    void enterPressesTheDefaultOrTheFocusedPushButton_data()
    {
        QTest::addColumn<int>("focus");
        QTest::addColumn<int>("pressed");
        // Button 41 is the default and takes Enter from controls that are not push buttons. Button
        // 40 takes it for itself while it has the focus.
        QTest::newRow("edit field") << 20 << 41;
        QTest::newRow("combo box") << 30 << 41;
        QTest::newRow("check box") << 50 << 41;
        QTest::newRow("other push button") << 40 << 40;
    }
    void enterPressesTheDefaultOrTheFocusedPushButton()
    {
        QFETCH(int, focus);
        QFETCH(int, pressed);
        Widget(focus)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Comparing the whole list also catches a second click from the same key.
        QCOMPARE(m_pDlg->m_clicks, std::vector<int>{pressed});
        QCOMPARE(m_pDlg->m_nCancels, 0);
    }

    void escapeCloseBoxAndAltF4Cancel()
    {
        Widget(20)->setFocus();
        // The probe's OnCancel only counts and does not end the dialog, so the three ways of
        // closing can be tried one after another. Each must add exactly one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(m_pDlg->m_nCancels, 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::AltModifier);
        QCOMPARE(m_pDlg->m_nCancels, 2);
        Window()->close();
        QCOMPARE(m_pDlg->m_nCancels, 3);
        QVERIFY(m_pDlg->m_hWnd); // the handler kept it open
        QVERIFY(m_pDlg->m_clicks.empty());
    }

    void arrowsChooseWithinTheRadioGroup()
    {
        m_pDlg->m_nRadio = 0;
        m_pDlg->UpdateData(FALSE);
        Widget(10)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // wraps to the first
        // Starting from button 10, Down goes to 11, Right to 12 and Down back to 10. Each move
        // also sends the newly chosen button's BN_CLICKED, so handlers see arrow keys as clicks.
        QCOMPARE(m_pDlg->m_clicks, (std::vector<int>{11, 12, 10}));
        m_pDlg->UpdateData(TRUE);
        QCOMPARE(m_pDlg->m_nRadio, 0);
        QCOMPARE(FocusID(), 10);
    }

    void theDialogCursorIsSetOverClientAreaAndControls()
    {
        // Made from the same picture that main registers under kCursor, so the images must match
        // pixel for pixel.
        QImage expected = QPixmap(kCursorXpm).toImage();
        auto* pCombo = qobject_cast<QComboBox*>(Widget(30));
        auto* pList = qobject_cast<QListWidget*>(Widget(60));
        // The combo's line edit and the list's viewport are widgets of their own inside the
        // control. They lie under the pointer there, so the dialog cursor has to reach them too.
        const QList<QWidget*> places = {Window(), Widget(20), pCombo->lineEdit(), pList->viewport(),
                                        Widget(41)};
        for (QWidget* pPlace : places)
            QCOMPARE(CursorImage(pPlace), expected);
        QCOMPARE(Window()->cursor().hotSpot(), QPoint(1, 2));
        // Asked again whenever the pointer comes in.
        pCombo->lineEdit()->setCursor(Qt::IBeamCursor);
        // The I-beam just set stands for a widget that has changed its cursor. The enter event
        // must bring the dialog's cursor back.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(pCombo->lineEdit(), &enter);
        QCOMPARE(CursorImage(pCombo->lineEdit()), expected);
    }

    void withoutAHandlerControlsKeepTheirOwnCursor()
    {
        // A plain CDialog has no WM_SETCURSOR entry of its own, so Qt's usual shapes must remain.
        CDialog plain;
        QVERIFY(plain.Create(kProbe));
        QCOMPARE(WidgetOf(plain.GetDlgItem(20)->GetSafeHwnd())->cursor().shape(), Qt::IBeamCursor);
        QCOMPARE(WidgetOf(plain.GetSafeHwnd())->cursor().shape(), Qt::ArrowCursor);
    }

    void limitTextBindsTypingOnly_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("edit") << 20;
        QTest::newRow("combo box") << 30;
    }
    void limitTextBindsTypingOnly()
    {
        QFETCH(int, id);
        CWnd* pCtrl = m_pDlg->GetDlgItem(id);
        QWidget* pWidget = Widget(id);
        // An edit control is itself the line edit, whereas a combo box holds one inside. Typing
        // and pasting are done on the line edit in both cases.
        auto* pEdit = qobject_cast<QLineEdit*>(pWidget)
                          ? qobject_cast<QLineEdit*>(pWidget)
                          : qobject_cast<QComboBox*>(pWidget)->lineEdit();
        if (id == 20)
            m_pDlg->GetDlgItem<CEdit>(20)->LimitText(5);
        else
            Combo()->LimitText(5);
        pEdit->setFocus();
        // Seven keys are typed with a limit of 5, so f and g are refused.
        QTest::keyClicks(pEdit, "abcdefg");
        QCOMPARE(pCtrl->GetWindowText(), CString("abcde"));

        pCtrl->SetWindowText("0123456789"); // longer than the limit, set by the program
        QCOMPARE(pCtrl->GetWindowText(), CString("0123456789"));
        // Moves the caret to the end without selecting, because typing over a selection would
        // replace it and not test the limit.
        pEdit->end(false);
        // The text has 10 characters, already over the limit of 5. Typing adds nothing and cuts
        // nothing, yet Backspace still works and leaves 9.
        QTest::keyClick(pEdit, Qt::Key_X);
        QCOMPARE(pCtrl->GetWindowText(), CString("0123456789"));
        QTest::keyClick(pEdit, Qt::Key_Backspace);
        QCOMPARE(pCtrl->GetWindowText(), CString("012345678"));

        pCtrl->SetWindowText("abc");
        pEdit->end(false);
        QApplication::clipboard()->setText("XYZ");
        // Three characters are there and the limit is 5, so two of the three pasted ones go in.
        pEdit->paste(); // only what fits goes in
        QCOMPARE(pCtrl->GetWindowText(), CString("abcXY"));
    }

    void copyWorksOnADisabledReadOnlyField()
    {
        auto* pResult = m_pDlg->GetDlgItem<CEdit>(21);
        QVERIFY(!Widget(21)->isEnabled());
        pResult->SetWindowText("オーバーレンジです");
        QApplication::clipboard()->setText("before");
        // 0 and -1 select the whole text. A start of -1, as used further down, removes the
        // selection.
        pResult->SetSel(0, -1);
        pResult->Copy();
        QCOMPARE(QApplication::clipboard()->text(), QString("オーバーレンジです"));
        pResult->SetSel(-1, 0); // nothing selected: nothing copied
        QApplication::clipboard()->setText("before");
        pResult->Copy();
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));
    }

    void aDisabledReadOnlyFieldStaysReadable()
    {
        QPalette palette = Widget(21)->palette();
        // Qt normally greys the text of a disabled widget. Here the disabled text colour must
        // equal the active one.
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text),
                 palette.color(QPalette::Active, QPalette::Text));
    }

    void gotoDlgCtrlSelectsAllText()
    {
        Combo()->SetWindowText("1+2");
        m_pDlg->GotoDlgCtrl(Combo());
        auto* pEdit = qobject_cast<QComboBox*>(Widget(30))->lineEdit();
        QCOMPARE(pEdit->selectedText(), QString("1+2"));
        QVERIFY(pEdit->hasFocus());
        // Equal ends select nothing and only place the caret.
        Combo()->SetEditSel(2, 2);
        QVERIFY(!pEdit->hasSelectedText());
        QCOMPARE(pEdit->cursorPosition(), 2);
    }

    void listBoxExpandsTabsAndLosesTheSelectionOfADeletedLine()
    {
        auto* pList = m_pDlg->GetDlgItem<CListBox>(60);
        QVERIFY(pList->SetTabStops(16));
        auto* pDelegate =
            qobject_cast<TabStopDelegate*>(qobject_cast<QListWidget*>(Widget(60))->itemDelegate());
        QVERIFY(pDelegate != nullptr);
        DialogBaseUnits units = GetDialogBaseUnits(Window()->font());
        // The tab stop is given in dialog units and drawn in pixels, so the expected value is
        // worked out from the window's font.
        int nStop = DialogUnitsToPixelsX(16, units);
        QCOMPARE(pDelegate->Stop(), nStop);
        QFontMetrics metrics(Widget(60)->font());
        // Layout splits the line at its tabs and gives each piece with its x position. The short
        // pieces here start at 0, one stop and two stops.
        auto pieces = TabStopDelegate::Layout("A\t=\t0", metrics, nStop);
        QCOMPARE(pieces.size(), size_t(3));
        QCOMPARE(pieces[1].first, nStop);
        QCOMPARE(pieces[2].first, 2 * nStop);
        // A piece wider than a stop moves the next one to the following stop.
        auto wide = TabStopDelegate::Layout("WWWWWWWWWWWW\tx", metrics, nStop);
        int nWidth = metrics.horizontalAdvance("WWWWWWWWWWWW");
        // The division drops the remainder and the 1 moves on to the next stop. With a stop of 28
        // and a width of 100, 100 / 28 is 3, so the next piece starts at 4 * 28 = 112. A width
        // that ends exactly on a stop also moves on to the next one.
        QCOMPARE(wide[1].first, (nWidth / nStop + 1) * nStop);

        for (const char* psz : {"A\t=\t0", "B\t=\t0", "C\t=\t0"})
            pList->AddString(psz);
        pList->SetCurSel(1);
        // Two of three lines are left. The deleted line was the selected one, and the selection
        // must not pass to a neighbour.
        QCOMPARE(pList->DeleteString(1), 2);
        QCOMPARE(pList->GetCurSel(), LB_ERR);
        QCOMPARE(pList->InsertString(1, "B*\t=\t5"), 1);
        QCOMPARE(pList->GetText(1), CString("B*\t=\t5"));
        // The insertion made the count 3 again, so the last valid index is 2.
        QCOMPARE(pList->DeleteString(3), LB_ERR);
        // A user's click is a selection change.
        auto* pWidget = qobject_cast<QListWidget*>(Widget(60));
        QTest::mouseClick(pWidget->viewport(), Qt::LeftButton, {},
                          pWidget->visualItemRect(pWidget->item(2)).center());
        // Exactly 1, so the earlier SetCurSel, deletion and insertion sent no change.
        QCOMPARE(m_pDlg->m_nSelChanges, 1);
        QCOMPARE(pList->GetCurSel(), 2);
    }

    void destroyWindowRunsOnDestroyAndKeepsTheObject()
    {
        Combo()->SetWindowText("kept");
        // The QPointer becomes null when the widget is deleted. That happens only once the
        // deferred deletion is delivered below, while the CWnd handles already read null straight
        // after DestroyWindow.
        QPointer<QWidget> pWindow = Window();
        QVERIFY(m_pDlg->DestroyWindow());
        QCOMPARE(m_pDlg->m_nDestroys, 1);
        QCOMPARE(m_pDlg->m_strCombo, CString("kept")); // read while the controls were there
        QVERIFY(!m_pDlg->m_hWnd);
        // The control's CWnd object can still be reached through the dialog after its window is
        // gone. Its calls then return an error value, as the next check shows.
        QVERIFY(!m_pDlg->GetDlgItem<CComboBox>(30)->m_hWnd);
        QCOMPARE(m_pDlg->GetDlgItem<CComboBox>(30)->GetCount(),
                 CB_ERR); // harmless after the window
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(pWindow.isNull());
        QVERIFY(m_pDlg->Create(kProbe)); // the same object makes a new window
        QVERIFY(m_pDlg->m_hWnd);
    }

    void aKeptHandleReadsNullOnceItsWindowIsDeleted()
    {
        // These are copies of the handles, kept outside the dialog. They must become null by
        // themselves when the widgets are deleted, and not be left dangling.
        HWND hWindow = m_pDlg->GetSafeHwnd();
        HWND hCombo = Combo()->GetSafeHwnd();
        QVERIFY(WidgetOf(hWindow) == Window());
        QVERIFY(hCombo != hWindow);
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(WndOfWidget(WidgetOf(hCombo)), static_cast<CWnd*>(Combo()));
        QVERIFY(m_pDlg->DestroyWindow());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!hWindow);
        QVERIFY(hCombo == nullptr); // deleted with its dialog
    }

    void doModalDisablesItsParentAndReturnsTheResult_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("expected");
        // The action number selects the branch in the callback below: 0 presses Enter, 1 presses
        // Esc, 2 closes the window and 3 clicks the cancel button.
        QTest::newRow("Enter") << 0 << IDOK;
        QTest::newRow("Esc") << 1 << IDCANCEL;
        QTest::newRow("close box") << 2 << IDCANCEL;
        QTest::newRow("cancel button") << 3 << IDCANCEL;
    }
    void doModalDisablesItsParentAndReturnsTheResult()
    {
        QFETCH(int, action);
        QFETCH(int, expected);
        CDialog modal(kModal, m_pDlg);
        bool bParentDisabled = false;
        WhenModal([&]() {
            QWidget* pModal = WidgetOf(modal.GetSafeHwnd());
            // Noted while the dialog is running, because the parent is enabled again by the time
            // DoModal returns.
            bParentDisabled = !Window()->isEnabled();
            QWidget* pFocus = WidgetOf(modal.GetDlgItem(1)->GetSafeHwnd()); // the first tab stop
            if (action == 0)
                QTest::keyClick(pFocus, Qt::Key_Return);
            else if (action == 1)
                QTest::keyClick(pFocus, Qt::Key_Escape);
            else if (action == 2)
                pModal->close();
            else
                modal.GetDlgItem<CButton>(2)->Click();
        });
        QCOMPARE(modal.DoModal(), expected);
        QVERIFY(bParentDisabled);
        QVERIFY(Window()->isEnabled());
        QVERIFY(!modal.m_hWnd);
        // No template has ID 999, so the dialog can't be made. The result is -1, which differs
        // from both IDOK and IDCANCEL.
        QCOMPARE(CDialog(999, m_pDlg).DoModal(), -1);
    }

    void alwaysOnTopKeepsTheWindowInPlaceAndCoversItsModalDialogs()
    {
        RECT rcBefore;
        // A position away from the origin is needed here. The calls below pass zeros along with
        // SWP_NOMOVE and SWP_NOSIZE, and a window wrongly moved to 0, 0 would otherwise go
        // unnoticed.
        m_pDlg->MoveWindow(40, 30, Window()->width(), Window()->height());
        m_pDlg->GetWindowRect(&rcBefore);
        QVERIFY(m_pDlg->SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0,
                                     SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW));
        RECT rcAfter;
        m_pDlg->GetWindowRect(&rcAfter);
        QVERIFY(Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Qt hides a window when its flags are changed, so it has to be shown again, and in the
        // same place.
        QVERIFY(Window()->isVisible());
        QVERIFY(EqualRect(&rcBefore, &rcAfter));

        CDialog modal(kModal, m_pDlg);
        bool bModalOnTop = false;
        WhenModal([&]() {
            // A modal dialog without the flag could lie hidden behind its topmost parent while
            // that parent is disabled.
            bModalOnTop =
                WidgetOf(modal.GetSafeHwnd())->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            modal.EndDialog(IDOK);
        });
        QCOMPARE(modal.DoModal(), IDOK);
        QVERIFY(bModalOnTop);

        QVERIFY(m_pDlg->SetWindowPos(HWND_NOTOPMOST, 0, 0, 0, 0,
                                     SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW));
        QVERIFY(!Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(Window()->isVisible());
        m_pDlg->GetWindowRect(&rcAfter);
        QVERIFY(EqualRect(&rcBefore, &rcAfter));
    }

    void everyProgramTemplateBuildsWithItsControlsInPlace_data()
    {
        QTest::addColumn<int>("id");
        for (int nID = 100; nID <= 104; ++nID)
            QTest::newRow(QByteArray::number(nID).constData()) << nID;
    }
    void everyProgramTemplateBuildsWithItsControlsInPlace()
    {
        QFETCH(int, id);
        const DialogTemplate* pTemplate = FindDialogTemplate(id);
        QVERIFY(pTemplate != nullptr);
        CDialog dialog;
        QVERIFY(dialog.Create(id));
        DialogBaseUnits units = GetDialogBaseUnits(WidgetOf(dialog.GetSafeHwnd())->font());
        // The template gives sizes in dialog units, which depend on the font. The units are taken
        // from the font the window really uses, so the expected pixels hold for whatever font is
        // installed.
        QCOMPARE(WidgetOf(dialog.GetSafeHwnd())->size(),
                 QSize(DialogUnitsToPixelsX(pTemplate->cx, units),
                       DialogUnitsToPixelsY(pTemplate->cy, units)));
        for (const DialogItemTemplate& item : pTemplate->items) {
            // Items with ID -1 can't be told apart by ID, so there is no way to look one up.
            if (item.nID == -1)
                continue;
            CWnd* pCtrl = dialog.GetDlgItem(item.nID);
            QVERIFY2(pCtrl != nullptr, qPrintable(QString::number(item.nID)));
            QCOMPARE(
                WidgetOf(pCtrl->GetSafeHwnd())->pos(),
                QPoint(DialogUnitsToPixelsX(item.x, units), DialogUnitsToPixelsY(item.y, units)));
        }
    }

    void japaneseCaptionsFitTheirControls_data()
    {
        // Runs over the same template IDs as the test above.
        everyProgramTemplateBuildsWithItsControlsInPlace_data();
    }
    void japaneseCaptionsFitTheirControls()
    {
        QFETCH(int, id);
        CDialog dialog;
        QVERIFY(dialog.Create(id));
        for (QAbstractButton* pButton :
             WidgetOf(dialog.GetSafeHwnd())->findChildren<QAbstractButton*>()) {
            // The & only marks the access key and is not drawn, so it must not count towards the
            // width.
            QString strText = pButton->text().remove(QLatin1Char('&'));
            QFontMetrics metrics(pButton->font());
            QStyleOptionButton option;
            option.initFrom(pButton);
            option.text = pButton->text();
            bool bPush = qobject_cast<QPushButton*>(pButton) != nullptr;
            // The space for text depends on the kind of button, since check boxes and radio
            // buttons lose part of their width to the indicator. What is neither a push button nor
            // a check box is measured as a radio button.
            QStyle::SubElement element =
                bPush ? QStyle::SE_PushButtonContents
                      : (qobject_cast<QCheckBox*>(pButton) ? QStyle::SE_CheckBoxContents
                                                           : QStyle::SE_RadioButtonContents);
            QRect rcText = pButton->style()->subElementRect(element, &option, pButton);
            // The message gives the caption, the width it needs and the space it has, so a failure
            // shows how much is lacking.
            QString strWhat = strText + QString(": %1 in %2 x %3")
                                            .arg(metrics.horizontalAdvance(strText))
                                            .arg(rcText.width())
                                            .arg(rcText.height());
            QVERIFY2(metrics.horizontalAdvance(strText) <= rcText.width(), qPrintable(strWhat));
            // The height is compared with the whole button and not with the contents rectangle,
            // which is used for the width only.
            QVERIFY2(metrics.height() <= pButton->height(), qPrintable(strWhat));
        }
    }
};

// QApplication has to exist before any widget or pixmap. The templates, cursor and images are
// registered before the tests run, because init already needs the probe template and its cursor.
// The exit code is the one from qExec, which is 0 when all tests pass.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The tests close windows again and again, and closing the last visible one must not ask the
    // application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    test_templates::Register();
    RegisterCursorResource(kCursor, kCursorXpm);
    RegisterDialogTemplates();
    RegisterImages();
    DialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "dialog_test.moc"
