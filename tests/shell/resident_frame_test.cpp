// The resident icon: what its menu offers and what each entry does, start-up with and
// without the resident switch, the single-copy rule, and the end of the desktop session.
#include <QAction>
#include <QMenu>

#include "shell/platform/caption_text.h"
#include "shell/platform/window_class.h"
#include "tests/shell/shell_test_support.h"

using namespace shell_test;

namespace {

const char kRestoreCaption[] = "ミルヴァンを使う(\x1E" "R\x1F" "ｽ)";
const char kAboutCaption[] = "このミルヴァンについて...(\x1E" "A\x1F" "ﾁ)";

QAction* MenuAction(UINT nID)
{
    CMenu* pMenu = Frame()->GetSystemMenu(FALSE);
    QString strText = CaptionToMnemonicText(pMenu->GetMenuString(nID, MF_BYCOMMAND));
    for (QAction* pAction : Frame()->GetMenuWidget()->actions()) {
        if (!pAction->isSeparator() && pAction->text() == strText)
            return pAction;
    }
    return nullptr;
}

// Chooses a menu entry as the user does; the command is posted, so let it run.
void Choose(UINT nID)
{
    QAction* pAction = MenuAction(nID);
    QVERIFY(pAction != nullptr);
    QVERIFY(pAction->isEnabled());
    pAction->trigger();
    QCoreApplication::processEvents();
}

} // namespace

class ResidentFrameTest : public QObject {
    Q_OBJECT

private slots:
    void init() { RemoveSettings(); }
    void cleanup() { EndProgram(); }

    void startsWithOrWithoutTheCalculator_data()
    {
        QTest::addColumn<QString>("resident");
        QTest::addColumn<bool>("opened");
        QTest::newRow("no switch") << "" << true;
        QTest::newRow("off") << "0" << true;
        QTest::newRow("on") << "1" << false;
        QTest::newRow("any other value is on") << "2" << false;
    }

    void startsWithOrWithoutTheCalculator()
    {
        QFETCH(QString, resident);
        QFETCH(bool, opened);
        if (!resident.isEmpty())
            WriteSetting("Option", "Resident", resident.toUtf8().constData());
        QVERIFY(StartProgram());
        QVERIFY(Frame()->IsIconic());
        QCOMPARE(CalculatorWindow() != nullptr, opened);
    }

    void aSecondCopyIsRefused()
    {
        QVERIFY(StartProgram());
        QVERIFY(!App().InitInstance());
        QVERIFY(CalculatorWindow() != nullptr); // the running copy is left as it was
        EndProgram();
        QVERIFY(!FindWindow("MirvaneFrameClass")); // the frame released the class
        UnregisterClass("MirvaneFrameClass");
    }

    void menuHoldsItsEntries()
    {
        QVERIFY(StartProgram());
        CMenu* pMenu = Frame()->GetSystemMenu(FALSE);
        QCOMPARE(pMenu->GetMenuItemID(0), SC_RESTORE);
        QCOMPARE(pMenu->GetMenuString(SC_RESTORE, MF_BYCOMMAND), CString(kRestoreCaption));
        QCOMPARE(pMenu->GetMenuItemID(1), UINT(CResidentFrame::IDM_ABOUT));
        QCOMPARE(pMenu->GetMenuString(CResidentFrame::IDM_ABOUT, MF_BYCOMMAND), CString(kAboutCaption));
        QCOMPARE(pMenu->GetMenuItemID(2), UINT(0)); // separator
        for (UINT nID : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
            QCOMPARE(pMenu->GetMenuString(nID, MF_BYCOMMAND), CString());
        QVERIFY(!pMenu->GetMenuString(SC_CLOSE, MF_BYCOMMAND).empty());
        QVERIFY(MenuAction(SC_RESTORE) != nullptr);
        QVERIFY(MenuAction(CResidentFrame::IDM_ABOUT) != nullptr);
        QVERIFY(MenuAction(SC_CLOSE) != nullptr);
    }

    void restoreOpensOrActivatesTheCalculator()
    {
        WriteSetting("Option", "Resident", "1");
        QVERIFY(StartProgram());
        Choose(SC_RESTORE);
        QWidget* pWindow = CalculatorWindow();
        QVERIFY(pWindow != nullptr && pWindow->isVisible());
        Choose(SC_RESTORE); // already open: the same window comes to the front
        QCOMPARE(CalculatorWindow(), pWindow);
        QVERIFY(QApplication::activeWindow() == pWindow);
        QVERIFY(Frame()->IsIconic());
    }

    void restoringTheIconItselfOpensTheCalculator()
    {
        WriteSetting("Option", "Resident", "1");
        QVERIFY(StartProgram());
        QCOMPARE(Frame()->SendMessage(WM_QUERYOPEN), LRESULT(FALSE));
        if (Frame()->HasTrayIcon())
            QSKIP("the icon is in the tray here; its activation is the restore entry");
        Frame()->GetSafeHwnd()->showNormal(); // as the desktop restores a minimised window
        QTRY_VERIFY(CalculatorWindow() != nullptr);
        QTRY_VERIFY(Frame()->IsIconic());
    }

    void aboutOpensWithTheCalculatorOpenOrClosed_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("calculator open") << true;
        QTest::newRow("calculator closed") << false;
    }

    void aboutOpensWithTheCalculatorOpenOrClosed()
    {
        QFETCH(bool, open);
        WriteSetting("Option", "Resident", open ? "0" : "1");
        QVERIFY(StartProgram());
        QString strTitle;
        bool bMenuDisabled = false;
        CWnd* pParent = nullptr;
        WhenModalOpens([&](QWidget* pModal) {
            strTitle = pModal->windowTitle();
            bMenuDisabled = !Frame()->GetMenuWidget()->isEnabled();
            pParent = CWnd::FromHandle(pModal)->GetParent();
            QTest::keyClick(pModal, Qt::Key_Return);
        });
        Choose(CResidentFrame::IDM_ABOUT);
        QCOMPARE(strTitle, QString("このミルヴァンについて"));
        QVERIFY(bMenuDisabled);
        QCOMPARE(pParent, open ? static_cast<CWnd*>(Calculator()) : static_cast<CWnd*>(Frame()));
        QVERIFY(Frame()->GetMenuWidget()->isEnabled());
        QCOMPARE(CalculatorWindow() != nullptr, open);
    }

    void closeEndsTheProgramEvenWhenResident_data()
    {
        QTest::addColumn<QString>("resident");
        QTest::newRow("not resident") << "0";
        QTest::newRow("resident") << "1";
    }

    void closeEndsTheProgramEvenWhenResident()
    {
        QFETCH(QString, resident);
        WriteSetting("Option", "Resident", resident.toUtf8().constData());
        QVERIFY(StartProgram());
        Choose(SC_RESTORE);
        Calculate("C=2+2");
        Choose(SC_CLOSE);
        QVERIFY(App().m_pMainWnd == nullptr);
        QCOMPARE(ReadSetting("Input History", "History0"), QString("C=2+2"));
        QCOMPARE(ReadSetting("Variable", "C"), QString("4"));
    }

    void sessionEndSavesAndAgrees()
    {
        QVERIFY(StartProgram());
        Calculate("D=9");
        QCOMPARE(Frame()->SendMessage(WM_QUERYENDSESSION), LRESULT(TRUE));
        QVERIFY(CalculatorWindow() == nullptr);
        QCOMPARE(ReadSetting("Input History", "History0"), QString("D=9"));
        QCOMPARE(ReadSetting("Variable", "D"), QString("9"));
        // The session may go on after all: the icon is still there and opens the calculator.
        Choose(SC_RESTORE);
        QVERIFY(CalculatorWindow() != nullptr);
        QCOMPARE(History(), QStringList({"D=9"}));
    }
};

int main(int argc, char** argv)
{
    ResidentFrameTest test;
    return RunShellTests(argc, argv, test);
}

#include "resident_frame_test.moc"
