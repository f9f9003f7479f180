// The resident icon: what its menu offers and what each entry does, start-up with and
// without the resident switch and a tray, the menu while modal dialogs run, the single-copy
// rule with the requests a second copy passes on, and the end of the desktop session.
#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QWindow>

#include "platform/qt/caption_text.h"
#include "platform/qt/handles.h"
#include "platform/window_class.h"
#include "tests/platform/frame_access.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/event_round_trip.h"

using namespace shell_test;

namespace {

const char kRestoreCaption[] = "ミルヴァンを使う(\x1E"
                               "R\x1F"
                               "ｽ)";
const char kAboutCaption[] = "このミルヴァンについて...(\x1E"
                             "A\x1F"
                             "ﾁ)";

QAction* MenuAction(UINT nID)
{
    CMenu* pMenu = Frame()->GetSystemMenu(FALSE);
    QString strText = CaptionToMnemonicText(pMenu->GetMenuString(nID, MF_BYCOMMAND));
    for (QAction* pAction : GetMenuWidget(Frame())->actions()) {
        if (!pAction->isSeparator() && pAction->text() == strText)
            return pAction;
    }
    return nullptr;
}

struct ProgramRun {
    int nExitCode = -1;
    QString strError; // what it wrote on stderr
};

// The real program as a second copy, started while this process holds the class. It gets
// no usable display: a refused copy must never open one. The answer it waits for comes
// from this process's event loop, which runs meanwhile.
ProgramRun RunProgram(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "no-display-for-a-second-copy");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("DISPLAY");
    process.setProcessEnvironment(environment);
    process.start(MIRVANE_PROGRAM, arguments);
    if (!process.waitForStarted())
        return {};
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 30000)
        QTest::qWait(10);
    if (process.state() != QProcess::NotRunning || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

bool EveryEntryDisabled()
{
    for (QAction* pAction : GetMenuWidget(Frame())->actions()) {
        if (!pAction->isSeparator() && pAction->isEnabled())
            return false;
    }
    return true;
}

QWidgetList ShownWindows()
{
    QWidgetList shown;
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (pWidget->isVisible())
            shown << pWidget;
    }
    return shown;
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
        QVERIFY(StaysOutOfSight(Frame()));
        QCOMPARE(CalculatorWindow() != nullptr, opened);
    }

    void aSecondStartBringsTheCalculatorUp_data()
    {
        QTest::addColumn<QString>("resident");
        QTest::addColumn<bool>("minimised");
        QTest::newRow("resident, calculator closed") << "1" << false;
        QTest::newRow("calculator open") << "0" << false;
        QTest::newRow("calculator minimised") << "0" << true;
    }

    void aSecondStartBringsTheCalculatorUp()
    {
        QFETCH(QString, resident);
        QFETCH(bool, minimised);
        WriteSetting("Option", "Resident", resident.toUtf8().constData());
        QVERIFY(StartProgram());
        QWidget* pBefore = CalculatorWindow();
        if (minimised)
            pBefore->showMinimized();
        QCOMPARE(RunProgram({}).nExitCode, 255);
        QTRY_VERIFY(CalculatorWindow() != nullptr);
        QWidget* pWindow = CalculatorWindow();
        if (pBefore != nullptr)
            QCOMPARE(pWindow, pBefore); // the same window, not a new one
        QVERIFY(pWindow->isVisible());
        QVERIFY(!pWindow->isMinimized());
        QTRY_VERIFY(QApplication::activeWindow() == pWindow);
        QVERIFY(StaysOutOfSight(Frame()));
    }

    // What is made ready while the program is idle must hold nothing of the settings: the
    // first summon shows the file as another program left it after the start.
    void theFirstSummonShowsTheSettingsAsTheyAreThen()
    {
        auto writeFile = [](const char* pszHistory, const char* pszA, const char* pszTopMost) {
            QFile file(QString::fromUtf8(App().m_pszProfileName));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray("[Option]\nResident=1\nTop Most Window=") + pszTopMost +
                       "\n[Input History]\nHistory0=" + pszHistory + "\n[Variable]\nA=" + pszA +
                       "\n");
        };
        writeFile("1+1", "2", "0");
        QVERIFY(StartProgram());
        QVERIFY(CalculatorWindow() == nullptr);
        QVERIFY(RoundTripThroughEventLoop()); // the idle work after the start has run
        writeFile("B*3", "7.5", "1");

        QCOMPARE(RunProgram({}).nExitCode, 255);
        QTRY_VERIFY(CalculatorWindow() != nullptr);
        QCOMPARE(ExpressionEdit()->text(), QString("B*3"));
        QCOMPARE(History(), QStringList{"B*3"});
        QVERIFY(CalculatorWindow()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        Calculate("A");
        QCOMPARE(ResultText(), QString("7.5"));
    }

    void aboutAndQuitFromTheCommandLine()
    {
        WriteSetting("Option", "Resident", "1");
        QVERIFY(StartProgram());
        QString strTitle;
        WhenModalOpens([&](QWidget* pModal) { strTitle = pModal->windowTitle(); });
        QCOMPARE(RunProgram({"--about"}).nExitCode, 0);
        QTRY_COMPARE(strTitle, QString("このミルヴァンについて"));
        QTRY_VERIFY(OtherDialogWindow() == nullptr);

        Choose(SC_RESTORE);
        Calculate("Q=7");
        QCOMPARE(RunProgram({"--quit"}).nExitCode, 0);
        QTRY_VERIFY(App().m_pMainWnd == nullptr); // ended, resident as it is
        QCOMPARE(ReadSetting("Variable", "Q"), QString("7"));
        QVERIFY(!FindWindow("MirvaneFrameClass")); // the frame released the class

        // Nobody to ask now: 1 and a line that says so; the class is left free.
        for (const char* pszOption : {"--quit", "--about"}) {
            ProgramRun run = RunProgram({pszOption});
            QCOMPARE(run.nExitCode, 1);
            QCOMPARE(run.strError.count('\n'), 1);
            QVERIFY(run.strError.startsWith("mirvane: "));
        }
        QVERIFY(!FindWindow("MirvaneFrameClass"));
    }

    void optionsThatNeedNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("errorLine");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "usage: mirvane" << false;
        QTest::newRow("version") << QStringList{"--version"} << 0 << "mirvane 1.0.0\n" << false;
        QTest::newRow("unknown") << QStringList{"--frobnicate"} << 2 << "" << true;
        QTest::newRow("two options") << QStringList{"--about", "--quit"} << 2 << "" << true;
    }

    void optionsThatNeedNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(bool, errorLine);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "no-display-here");
        process.setProcessEnvironment(environment);
        process.start(MIRVANE_PROGRAM, arguments);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), exitCode);
        QString strOutput = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY(output.isEmpty() ? strOutput.isEmpty() : strOutput.startsWith(output));
        QString strError = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(strError.count('\n'), errorLine ? 1 : 0);
    }

    void menuHoldsItsEntries()
    {
        QVERIFY(StartProgram());
        CMenu* pMenu = Frame()->GetSystemMenu(FALSE);
        QCOMPARE(pMenu->GetMenuItemID(0), SC_RESTORE);
        QCOMPARE(pMenu->GetMenuString(SC_RESTORE, MF_BYCOMMAND), CString(kRestoreCaption));
        QCOMPARE(pMenu->GetMenuItemID(1), IDM_ABOUT);
        QCOMPARE(pMenu->GetMenuString(IDM_ABOUT, MF_BYCOMMAND), CString(kAboutCaption));
        QCOMPARE(pMenu->GetMenuItemID(2), UINT(0)); // separator
        for (UINT nID : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
            QCOMPARE(pMenu->GetMenuString(nID, MF_BYCOMMAND), CString());
        QVERIFY(!pMenu->GetMenuString(SC_CLOSE, MF_BYCOMMAND).empty());
        QVERIFY(MenuAction(SC_RESTORE) != nullptr);
        QVERIFY(MenuAction(IDM_ABOUT) != nullptr);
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
        QVERIFY(StaysOutOfSight(Frame()));
    }

    // No tray: no icon window beside the calculator; resident and closed, nothing at all.
    void withoutATrayOnlyTheCalculatorShows_data()
    {
        QTest::addColumn<QString>("resident");
        QTest::newRow("not resident") << "0";
        QTest::newRow("resident") << "1";
    }

    void withoutATrayOnlyTheCalculatorShows()
    {
        QFETCH(QString, resident);
        CFrameWnd::SetTrayMode(CFrameWnd::TrayMode::NoTray);
        WriteSetting("Option", "Resident", resident.toUtf8().constData());
        QVERIFY(StartProgram());
        QTRY_VERIFY(TrayLookedFor(Frame())); // where a tray icon would have been made
        QCOMPARE(Frame()->SendMessage(WM_QUERYOPEN), LRESULT(FALSE));
        QVERIFY(WidgetOf(Frame()->GetSafeHwnd())->windowHandle() == nullptr);
        QVERIFY(GetTrayIcon(Frame()) == nullptr);
        if (resident == "1") {
            QVERIFY(ShownWindows().isEmpty());
            Choose(SC_RESTORE); // as a second start does
        }
        QCOMPARE(ShownWindows(), QWidgetList{CalculatorWindow()});
        Click(IDC_CLOSE);
        QCOMPARE(App().m_pMainWnd != nullptr, resident == "1");
        if (resident == "1")
            QVERIFY(ShownWindows().isEmpty());
        CFrameWnd::SetTrayMode(CFrameWnd::TrayMode::Auto);
    }

    void restoreBringsBackAMinimisedCalculator()
    {
        QVERIFY(StartProgram());
        QWidget* pWindow = CalculatorWindow();
        pWindow->showMinimized();
        QVERIFY(pWindow->isMinimized());
        Choose(SC_RESTORE);
        QVERIFY(!pWindow->isMinimized());
        QTRY_VERIFY(QApplication::activeWindow() == pWindow);
    }

    // Every modal dialog, from the calculator or from the menu: each menu entry is off while
    // it runs, and a Close chosen just before it started is dropped; another copy's --about
    // and restore bring the dialog to the front and are taken; nothing crashes and the
    // program goes on.
    void modalDialogs_data()
    {
        QTest::addColumn<int>("button"); // 0: the menu's About entry
        QTest::newRow("about from the menu") << 0;
        QTest::newRow("about") << int(IDC_VERSION);
        QTest::newRow("variables") << int(IDC_VARIABLES);
        QTest::newRow("user functions") << int(IDC_USER_FUNCTIONS);
        QTest::newRow("options") << int(IDC_OPTIONS);
    }

    // Opens the dialog of the row, with a Close chosen just before it.
    static void OpenModal(int button)
    {
        // Posted, the Close is delivered once the dialog runs.
        if (button == 0) {
            MenuAction(IDM_ABOUT)->trigger();
            MenuAction(SC_CLOSE)->trigger();
            QCoreApplication::processEvents();
        } else {
            MenuAction(SC_CLOSE)->trigger();
            Click(button);
        }
    }

    void menuIsOffWhileAModalDialogRuns_data() { modalDialogs_data(); }
    void menuIsOffWhileAModalDialogRuns()
    {
        QFETCH(int, button);
        QVERIFY(StartProgram());
        bool bAllOff = false;
        int nAboutExit = -1;
        int nRestoreExit = -1;
        int nModals = -1;
        WhenModalOpens([&](QWidget* pModal) {
            bAllOff = EveryEntryDisabled() && !GetMenuWidget(Frame())->isEnabled();
            nAboutExit = RunProgram({"--about"}).nExitCode;
            nRestoreExit = RunProgram({}).nExitCode;
            // A second dialog or the dropped Close would have come by now: both were posted
            // before the replies.
            QVERIFY(RoundTripThroughEventLoop());
            nModals = OtherDialogWindow() == pModal ? 1 : 0;
            QVERIFY(App().m_pMainWnd != nullptr);
        });
        OpenModal(button);
        QVERIFY(bAllOff);
        QCOMPARE(nAboutExit, 0);
        QCOMPARE(nRestoreExit, 255);
        QCOMPARE(nModals, 1);
        QVERIFY(RoundTripThroughEventLoop()); // nothing left over from the dialog's time
        QVERIFY(App().m_pMainWnd != nullptr);
        QVERIFY(CalculatorWindow() != nullptr);
        QVERIFY(!EveryEntryDisabled());
        Choose(SC_CLOSE); // and the entry works again
        QVERIFY(App().m_pMainWnd == nullptr);
    }

    // Another copy's --quit while a modal dialog runs: the dialog is cancelled, the calculator
    // window goes and saves, the program ends, and the asking copy hears it was taken.
    void quitEndsTheProgramThroughAModalDialog_data() { modalDialogs_data(); }
    void quitEndsTheProgramThroughAModalDialog()
    {
        QFETCH(int, button);
        QVERIFY(StartProgram());
        Calculate("6*7");
        int nQuitExit = -1;
        WhenModalOpens([&](QWidget*) { nQuitExit = RunProgram({"--quit"}).nExitCode; });
        OpenModal(button);
        QCOMPARE(nQuitExit, 0);
        QTRY_VERIFY(App().m_pMainWnd == nullptr);
        QCOMPARE(ReadSetting("Input History", "History0"), QString("6*7"));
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
            bMenuDisabled = !GetMenuWidget(Frame())->isEnabled() && EveryEntryDisabled();
            pParent = WndOfWidget(pModal)->GetParent();
            QTest::keyClick(pModal, Qt::Key_Return);
        });
        Choose(IDM_ABOUT);
        QCOMPARE(strTitle, QString("このミルヴァンについて"));
        QVERIFY(bMenuDisabled);
        QCOMPARE(pParent, open ? static_cast<CWnd*>(Calculator()) : static_cast<CWnd*>(Frame()));
        QVERIFY(GetMenuWidget(Frame())->isEnabled());
        QCOMPARE(CalculatorWindow() != nullptr, open);
        // What is typed next goes into the expression, as after the calculator's own About.
        if (open) {
            QWidget* pFocus = CalculatorWindow()->focusWidget();
            QVERIFY(pFocus == ExpressionBox() || pFocus == ExpressionEdit());
        }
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
