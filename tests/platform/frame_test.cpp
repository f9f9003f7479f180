// The resident frame (tray icon or no window at all, system menu, restore, close, requests
// from other processes), the application object (profile, help, end of session) on the
// offscreen platform.

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dialog.h"
#include "platform/frame_wnd.h"
#include "platform/qt/handles.h"
#include "platform/request_channel.h"
#include "platform/resource_lookup.h"
#include "platform/system_metrics.h"
#include "platform/win_app.h"
#include "platform/window_class.h"
#include "tests/platform/frame_access.h"
#include "tests/platform/test_templates.h"
#include "tests/support/event_round_trip.h"

namespace {

// Both the window class that CProbeFrame registers and the name SendFromChild addresses its
// requests to, so the two have to stay the same.
const char kClass[] = "ProbeFrameClass";
constexpr UINT kAbout = 0x8000;
std::vector<CString> g_log; // destruction order across objects
// This count and the next are global because the frame that raises them is already deleted when a
// test reads them. Tests compare against a value taken beforehand, since earlier tests raise them
// too.
int g_nFramesDeleted = 0;
int g_nEndSessions = 0;

// Two by two pixels in one colour, one character per pixel, with '.' as red. main registers it
// under 7, the number the CProbeFrame constructor gives RegisterClass.
const char* const kIconXpm[] = {"2 2 1 1", ". c #FF0000", "..", ".."};

// A frame that notes the messages its map sends it, for the tests to compare. It is made with new
// and not deleted by hand: the end of its window deletes it, so a test must not touch the pointer
// after DestroyWindow or a close command.
class CProbeFrame : public CFrameWnd {
public:
    CProbeFrame()
    {
        RegisterClass(kClass, 7);
        Create(kClass, "ミルヴァン３号");
    }
    ~CProbeFrame() override { ++g_nFramesDeleted; }

    // System commands in order of arrival, with the id as it came, before any masking. Comparing
    // the whole vector also catches a command delivered twice.
    std::vector<UINT> m_commands;
    int m_nQueryOpen = 0;
    int m_nColorChanges = 0;

    // Turns the frame's system menu into Restore, About, separator, Move, separator, Close. The
    // order of the steps matters, because both inserts use Move as their anchor.
    void EditMenu()
    {
        CMenu* pMenu = GetSystemMenu(FALSE);
        // The first SC_RESTORE finds the entry, the second is the id it has afterwards, so only
        // the caption changes. The Qt menu shows the marked key as (&R).
        pMenu->ModifyMenu(SC_RESTORE, MF_BYCOMMAND | MF_STRING, SC_RESTORE,
                          "ミルヴァンを使う(\x1E"
                          "R\x1F"
                          "ｽ)");
        // The literal has to be split after \x1E: a hex escape takes in every hex digit that
        // follows, and A is one, so joined up it would be read as the single escape \x1EA.
        pMenu->InsertMenu(SC_MOVE, MF_BYCOMMAND | MF_STRING, kAbout,
                          "このミルヴァンについて...(\x1E"
                          "A\x1F"
                          "ﾁ)");
        // Goes directly before Move and therefore after About, which the previous insert has
        // already put there.
        pMenu->InsertMenu(SC_MOVE, MF_BYCOMMAND | MF_SEPARATOR);
        // Only Size, Maximize and Minimize go. Move stays in the CMenu though the Qt menu does not
        // show it, and the "hidden entry" request row depends on that.
        pMenu->DeleteMenu(SC_SIZE, MF_BYCOMMAND);
        pMenu->DeleteMenu(SC_MAXIMIZE, MF_BYCOMMAND);
        pMenu->DeleteMenu(SC_MINIMIZE, MF_BYCOMMAND);
        DrawMenuBar();
    }

    // The map is static so that the returned pointer stays good after the call. It is built on the
    // first call and takes CFrameWnd's own map as its base.
    const MessageMap* GetMessageMap() const override
    {
        static const MessageMap map{
            CFrameWnd::GetThisMessageMap(),
            {
                MapMessage(WM_QUERYENDSESSION, &CProbeFrame::OnQueryEndSession),
                MapMessage(WM_QUERYOPEN, &CProbeFrame::OnQueryOpen),
                MapMessage(WM_SYSCOLORCHANGE, &CProbeFrame::OnSysColorChange),
                MapMessage(WM_SYSCOMMAND, &CProbeFrame::OnSysCommand),
                MapMessage(WM_DESTROY, &CProbeFrame::OnDestroy),
            }};
        return &map;
    }

private:
    // TRUE agrees to the end of the session. The count shows that the frame was asked once before
    // it went.
    BOOL OnQueryEndSession()
    {
        ++g_nEndSessions;
        return TRUE;
    }
    // FALSE refuses to have the icon opened into a window, so the frame stays an icon.
    BOOL OnQueryOpen()
    {
        ++m_nQueryOpen;
        return FALSE;
    }
    void OnSysColorChange() { ++m_nColorChanges; }
    // Notes the command first, because the base call may delete the frame and m_commands with it.
    // Restore and About stop here; others, such as Close, go on to CFrameWnd. The system may use
    // the low four bits of a system command, so they are masked off for Restore: 0xF122 & 0xFFF0
    // is 0xF120, SC_RESTORE. About is the program's own id and is compared whole.
    void OnSysCommand(UINT nID, LPARAM lParam)
    {
        m_commands.push_back(nID);
        if ((nID & 0xFFF0) != SC_RESTORE && nID != kAbout)
            CFrameWnd::OnSysCommand(nID, lParam); // last: it may delete this object
    }
    void OnDestroy() { g_log.push_back("frame"); }
};

// Writes its destruction into the same log as CProbeFrame, so that the order of the two can be
// compared.
class CLoggingDialog : public CDialog {
public:
    const MessageMap* GetMessageMap() const override
    {
        static const MessageMap map{CDialog::GetThisMessageMap(),
                                    {
                                        MapMessage(WM_DESTROY, &CLoggingDialog::OnDestroy),
                                    }};
        return &map;
    }

private:
    void OnDestroy() { g_log.push_back("dialog"); }
};

// What AnswerNextMessageBox found. bSeen stays false if no box was up when it looked, and the
// other members then keep their defaults.
struct SeenBox {
    bool bSeen = false;
    QString strTitle;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString strText;
};

// Answers the next message box with OK, noting what it showed.
void AnswerNextMessageBox(SeenBox& seen)
{
    // A zero timer fires from whichever event loop runs next, so it can answer a modal box whose
    // own loop is holding up the caller. It looks once only. It keeps a reference to seen, so the
    // caller has to let it fire before seen goes out of scope.
    QTimer::singleShot(0, qApp, [&seen]() {
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            auto* pBox = qobject_cast<QMessageBox*>(pWidget);
            if (pBox != nullptr && pBox->isVisible()) {
                seen = {true, pBox->windowTitle(), pBox->icon(), pBox->text()};
                pBox->accept();
            }
        }
    });
}

// Sends a request as a second copy does, from a process of its own (the answer comes from
// this one's event loop), and returns the reply it heard.
int SendFromChild(UINT nCommand, const char* pszActivationToken = nullptr)
{
    pid_t pid = fork();
    if (pid == 0) {
        if (pszActivationToken != nullptr)
            setenv("XDG_ACTIVATION_TOKEN", pszActivationToken, 1);
        // The reply travels back as the exit status. _exit rather than exit, because the child is
        // a copy of the test process and must not run its exit handlers or flush its copied
        // buffers.
        _exit(static_cast<int>(
            CRequestChannel::Send(kClass, CRequestChannel::FromEnvironment(nCommand))));
    }
    int nStatus = 0;
    QElapsedTimer timer;
    timer.start();
    // WNOHANG makes waitpid return 0 while the child still runs, and qWait turns the event loop in
    // between. A blocking wait would stop the loop that has to answer the child, and both would
    // hang.
    while (waitpid(pid, &nStatus, WNOHANG) == 0 && timer.elapsed() < 20000)
        QTest::qWait(5);
    // A child that was killed by a signal has no exit status; -1 cannot be mistaken for one, as
    // those run from 0 to 255.
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

// The menu as a list of captions, with "-" for a separator and the & marks left in, so one
// comparison covers order, text and access keys.
QStringList ShownMenu(const QMenu* pMenu)
{
    QStringList texts;
    for (const QAction* pAction : pMenu->actions())
        texts << (pAction->isSeparator() ? QString("-") : pAction->text());
    return texts;
}

} // namespace

// QTest runs the private slots as tests, once per row where a _data slot of the same name exists,
// and calls cleanup after each run. The tests share one process, so tray mode, window class,
// environment and the global counts carry over unless they are reset or compared with an earlier
// value.
class FrameTest : public QObject {
    Q_OBJECT

private slots:
    // The tray mode is static and would otherwise leak into the next test, and the class is
    // registered anew by the next CProbeFrame. Objects handed to deleteLater are deleted here by
    // hand, so that none of them is still around in the next test.
    void cleanup()
    {
        CFrameWnd::SetTrayMode(CFrameWnd::TrayMode::Auto);
        UnregisterClass(kClass);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void systemMenuEditsShowRestoreAboutAndClose_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::newRow("tray") << true;
        QTest::newRow("no tray") << false;
    }
    void systemMenuEditsShowRestoreAboutAndClose()
    {
        QFETCH(bool, tray);
        CFrameWnd::SetTrayMode(tray ? CFrameWnd::TrayMode::Tray : CFrameWnd::TrayMode::NoTray);
        auto* pFrame = new CProbeFrame;
        pFrame->EditMenu();
        pFrame->ShowWindow(SW_SHOWMINNOACTIVE);
        QTRY_VERIFY(TrayLookedFor(pFrame));
        QCOMPARE(HasTrayIcon(pFrame), tray);
        if (tray)
            QCOMPARE(GetTrayIcon(pFrame)->contextMenu(), GetMenuWidget(pFrame));
        const CMenu* pMenu = pFrame->GetSystemMenu(FALSE);
        std::vector<UINT> ids;
        for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
            ids.push_back(pMenu->GetMenuItemID(i));
        // A separator has the id 0. Move is still in the CMenu between two separators, but the Qt
        // menu below shows neither Move nor a second separator: six items here, four there.
        QCOMPARE(ids, (std::vector<UINT>{SC_RESTORE, kAbout, 0, SC_MOVE, 0, SC_CLOSE}));
        QCOMPARE(ShownMenu(GetMenuWidget(pFrame)),
                 (QStringList{"ミルヴァンを使う(&R)", "このミルヴァンについて...(&A)", "-",
                              "閉じる(&C)"}));
        // Entry 1 is About. The choice is posted, not run on the spot, so the next line has to
        // wait for it.
        GetMenuWidget(pFrame)->actions().at(1)->trigger();
        QTRY_COMPARE(pFrame->m_commands, std::vector<UINT>{kAbout});
        pFrame->DestroyWindow();
    }

    void trayActivationIsRestoreUnlessDisabled()
    {
        CFrameWnd::SetTrayMode(CFrameWnd::TrayMode::Tray);
        auto* pFrame = new CProbeFrame;
        pFrame->EditMenu();
        pFrame->ShowWindow(SW_SHOWMINNOACTIVE);
        QTRY_VERIFY(GetTrayIcon(pFrame) != nullptr);
        QSystemTrayIcon* pTray = GetTrayIcon(pFrame);
        QVERIFY(!WidgetOf(pFrame->GetSafeHwnd())->isVisible()); // only the icon shows
        // The signal is emitted by hand in place of a click on the icon.
        emit pTray->activated(QSystemTrayIcon::DoubleClick);
        QTRY_COMPARE(pFrame->m_commands, std::vector<UINT>{SC_RESTORE});
        pFrame->EnableWindow(FALSE);
        QVERIFY(!GetMenuWidget(pFrame)->isEnabled());
        // Each entry, as a tray that copies the menu over D-Bus sees them.
        for (QAction* pAction : GetMenuWidget(pFrame)->actions())
            QVERIFY(pAction->isSeparator() || !pAction->isEnabled());
        emit pTray->activated(QSystemTrayIcon::Trigger);
        // Gives a wrongly posted command its chance to arrive; the one entry still counted below
        // is the earlier Restore.
        QCoreApplication::processEvents();
        QCOMPARE(pFrame->m_commands.size(), size_t(1));
        pFrame->EnableWindow(TRUE);
        QVERIFY(GetMenuWidget(pFrame)->isEnabled());
        // Separators are included this time: enabling has to leave no entry disabled.
        for (QAction* pAction : GetMenuWidget(pFrame)->actions())
            QVERIFY(pAction->isEnabled());
        pFrame->DestroyWindow();
    }

    void withoutATrayTheFrameHasNoWindow()
    {
        CFrameWnd::SetTrayMode(CFrameWnd::TrayMode::NoTray);
        auto* pFrame = new CProbeFrame;
        pFrame->ShowWindow(SW_SHOWMINNOACTIVE);
        QTRY_VERIFY(TrayLookedFor(pFrame));
        QWidget* pWindow = WidgetOf(pFrame->GetSafeHwnd());
        QVERIFY(!pWindow->isVisible());
        // Qt makes a widget's window handle when the native window is created, at the latest on
        // first show, so null proves more than being hidden does.
        QVERIFY(pWindow->windowHandle() == nullptr); // never made on the screen
        QVERIFY(GetTrayIcon(pFrame) == nullptr);
        pFrame->DestroyWindow();
    }

    // A menu choice is posted; a modal dialog that starts before it is delivered disables
    // the frame, and the command must not then run inside the dialog's loop.
    void aCommandArrivingWhileDisabledIsDropped()
    {
        CFrameWnd::SetTrayMode(CFrameWnd::TrayMode::Tray);
        auto* pFrame = new CProbeFrame;
        pFrame->EditMenu();
        QAction* pAbout = GetMenuWidget(pFrame)->actions().at(1);
        pAbout->trigger();
        pFrame->EnableWindow(FALSE);
        QVERIFY(RoundTripThroughEventLoop()); // the posted command came and went
        QVERIFY(pFrame->m_commands.empty());
        pFrame->EnableWindow(TRUE);
        // The same entry works again once the frame is enabled. Exactly one About in the list
        // shows that the first was dropped, not held back until now.
        pAbout->trigger();
        QTRY_COMPARE(pFrame->m_commands, std::vector<UINT>{kAbout});
        pFrame->DestroyWindow();
    }

    // Another process asks through the channel beside the class's lock: only for what the
    // menu offers, only while the frame is enabled, and it hears whether it was taken.
    void requestsFromAnotherProcess_data()
    {
        QTest::addColumn<UINT>("command");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("restore") << UINT(SC_RESTORE) << false << int(CRequestChannel::Reply::Taken)
                                 << true;
        QTest::newRow("about") << UINT(kAbout) << false << int(CRequestChannel::Reply::Taken)
                               << true;
        QTest::newRow("while disabled")
            << UINT(SC_RESTORE) << true << int(CRequestChannel::Reply::Ignored) << false;
        // EditMenu has deleted Maximize, so this id is in neither menu.
        QTest::newRow("not in the menu")
            << UINT(SC_MAXIMIZE) << false << int(CRequestChannel::Reply::Ignored) << false;
        // Move is in the CMenu but not among the entries shown, so being in the CMenu is not
        // enough for a request to be taken.
        QTest::newRow("hidden entry")
            << UINT(SC_MOVE) << false << int(CRequestChannel::Reply::Ignored) << false;
    }
    void requestsFromAnotherProcess()
    {
        QFETCH(UINT, command);
        QFETCH(bool, disabled);
        QFETCH(int, reply);
        QFETCH(bool, delivered);
        CFrameWnd::SetTrayMode(CFrameWnd::TrayMode::NoTray);
        auto* pFrame = new CProbeFrame;
        pFrame->EditMenu();
        if (disabled)
            pFrame->EnableWindow(FALSE);
        // Cleared before the fork, so that a token found here afterwards can only have come with
        // the request: the child sets it in its own environment, which this process does not
        // share.
        qunsetenv("XDG_ACTIVATION_TOKEN");
        QCOMPARE(SendFromChild(command, "token-from-the-launcher"), reply);
        QVERIFY(RoundTripThroughEventLoop()); // what the request posted before its reply ran
        QCOMPARE(pFrame->m_commands, delivered ? std::vector<UINT>{command} : std::vector<UINT>{});
        QCOMPARE(qgetenv("XDG_ACTIVATION_TOKEN"),
                 delivered ? QByteArray("token-from-the-launcher") : QByteArray());
        qunsetenv("XDG_ACTIVATION_TOKEN");
        pFrame->DestroyWindow();
    }

    // No frame exists here, so nothing listens under the class name, and the sender has to come
    // back with NoAnswer.
    void noListenerNoAnswer()
    {
        QCOMPARE(SendFromChild(SC_RESTORE), int(CRequestChannel::Reply::NoAnswer));
    }

    void closingDestroysOwnedWindowsFirstAndDeletesTheFrame()
    {
        CFrameWnd::SetTrayMode(CFrameWnd::TrayMode::NoTray);
        // Frames of earlier tests have logged their destruction here as well.
        g_log.clear();
        int nDeletedBefore = g_nFramesDeleted;
        auto* pFrame = new CProbeFrame;
        CLoggingDialog dialog;
        QVERIFY(dialog.Create(test_templates::kModal, pFrame));
        // SendMessage returns only when the command has been handled, so the checks can follow
        // without waiting. By then pFrame points to a deleted object.
        pFrame->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
        QCOMPARE(g_log, (std::vector<CString>{"dialog", "frame"}));
        QCOMPARE(g_nFramesDeleted, nDeletedBefore + 1);
        QVERIFY(!dialog.m_hWnd); // the dialog object lives on without its window
    }

    void paletteChangeReachesTheFrameOnce()
    {
        CFrameWnd::SetTrayMode(CFrameWnd::TrayMode::NoTray);
        auto* pFrame = new CProbeFrame;
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Window, QColor(10, 20, 30));
        // Announced only while the application's loop runs, as in the program.
        QTimer::singleShot(0, qApp, [&palette]() {
            QApplication::setPalette(palette);
            QCoreApplication::exit(0);
        });
        QApplication::exec();
        // One change of palette counts once, however many widgets the application has.
        QCOMPARE(pFrame->m_nColorChanges, 1);
        pFrame->DestroyWindow();
    }

    void sigtermEndsTheSessionAndTheProgramWithZero()
    {
        CFrameWnd::SetTrayMode(CFrameWnd::TrayMode::NoTray);
        int nDeletedBefore = g_nFramesDeleted;
        int nEndsBefore = g_nEndSessions;
        CWinApp* pApp = AfxGetApp();
        pApp->m_pMainWnd = new CProbeFrame;
        pApp->m_pMainWnd->ShowWindow(SW_SHOWMINNOACTIVE);
        // The zero timer holds the signal back until Run's loop is turning, so the test covers a
        // signal that arrives in mid-run.
        QTimer::singleShot(0, qApp, []() { kill(getpid(), SIGTERM); });
        QCOMPARE(pApp->Run(), 0);
        QCOMPARE(g_nEndSessions, nEndsBefore + 1);
        QCOMPARE(g_nFramesDeleted, nDeletedBefore + 1); // the main window went the usual way
        QVERIFY(pApp->m_pMainWnd == nullptr);
    }

    void profileOperationsUseTheSettingsFileNamedAfterTheProgram()
    {
        CWinApp* pApp = AfxGetApp();
        QCOMPARE(QString(pApp->m_pszProfileName),
                 qEnvironmentVariable("XDG_CONFIG_HOME") + "/PLATFORM_FRAME_TEST.INI");
        // Removed first, so that the defaults below are not hidden by values from an earlier run,
        // and again at the end.
        QFile::remove(pApp->m_pszProfileName);
        QCOMPARE(pApp->GetProfileInt("Option", "Resident", 7), 7);
        QCOMPARE(pApp->GetProfileString("User Function", "Name1"), CString());
        QVERIFY(pApp->WriteProfileInt("Option", "Resident", -3));
        QVERIFY(pApp->WriteProfileString("User Function", "Name1", "fnA"));
        // Section and key are found whatever their case: written as Option and Resident, read as
        // option and RESIDENT. The default 0 differs from -3, so a failed lookup would show.
        QCOMPARE(pApp->GetProfileInt("option", "RESIDENT", 0), -3);
        QCOMPARE(pApp->GetProfileString("User Function", "Name1", "x"), CString("fnA"));
        // A long value comes back cut: 300 characters are written and 259 are read.
        QVERIFY(pApp->WriteProfileString("User Function", "Expr1", CString(300, '1').c_str()));
        QCOMPARE(pApp->GetProfileString("User Function", "Expr1").size(), size_t(259));
        QFile::remove(pApp->m_pszProfileName);
    }

    // The desktop's viewer first, the program's own window where it cannot show the document,
    // a message that names the file where nothing can.
    void winHelpOpensTheDocumentOrSaysItCannot_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("viewerShows");
        QTest::addColumn<UINT>("command");
        QTest::addColumn<bool>("viewerCalled");
        QTest::addColumn<bool>("windowShown");
        QTest::addColumn<bool>("boxShown");
        QTest::newRow("shown") << true << true << HELP_CONTENTS << true << false << false;
        QTest::newRow("viewer refuses") << true << false << HELP_CONTENTS << true << true << false;
        // The viewer would accept here, so its not being called shows that a missing document is
        // noticed before any viewer is tried.
        QTest::newRow("no document") << false << true << HELP_CONTENTS << false << false << true;
        QTest::newRow("quit does nothing") << true << true << HELP_QUIT << false << false << false;
    }
    void winHelpOpensTheDocumentOrSaysItCannot()
    {
        QFETCH(bool, exists);
        QFETCH(bool, viewerShows);
        QFETCH(UINT, command);
        QFETCH(bool, viewerCalled);
        QFETCH(bool, windowShown);
        QFETCH(bool, boxShown);
        QTemporaryDir dir;
        QByteArray path = dir.filePath("help/index.html").toUtf8();
        // Without this the folder is missing too. An empty file is enough, because the viewer is a
        // lambda that does not read it.
        if (exists) {
            QDir(dir.path()).mkdir("help");
            QFile file(QString::fromUtf8(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        CWinApp* pApp = AfxGetApp();
        const char* pszSaved = pApp->m_pszHelpFilePath;
        // Only the pointer is stored, so path has to outlive its use, and the saved pointer goes
        // back before path is destroyed.
        pApp->m_pszHelpFilePath = path.constData();
        CString strOpened;
        CWinApp::SetHelpViewer([&](const CString& strPath) {
            strOpened = strPath;
            return viewerShows;
        });
        SeenBox seen;
        // Set up before WinHelp, which may not return until its message box has been answered.
        AnswerNextMessageBox(seen);
        pApp->WinHelp(0, command);
        // In the rows without a box this is where the timer fires. Left pending, it would write to
        // seen after the test had ended.
        QCoreApplication::processEvents();
        CWinApp::SetHelpViewer({});
        pApp->m_pszHelpFilePath = pszSaved;
        QCOMPARE(strOpened, viewerCalled ? CString(path.constData()) : CString());
        QWidget* pHelpWindow = nullptr;
        // Searched by object name among the visible windows only, as a closed help window may
        // still exist. One that is found gets closed below, so that it is not taken for the next
        // row's.
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            if (pWidget->objectName() == QLatin1String("helpWindow") && pWidget->isVisible())
                pHelpWindow = pWidget;
        }
        QCOMPARE(pHelpWindow != nullptr, windowShown);
        if (pHelpWindow != nullptr)
            pHelpWindow->close();
        QCOMPARE(seen.bSeen, boxShown);
        if (boxShown) {
            QCOMPARE(seen.strTitle, QString("ミルヴァン３号"));
            QCOMPARE(seen.icon, QMessageBox::Warning);
            QVERIFY2(seen.strText.contains(QString::fromUtf8(path)), qPrintable(seen.strText));
            QVERIFY2(seen.strText.contains("見つかりません"), qPrintable(seen.strText));
        }
    }

    void fullScreenMetricsAreTheAvailableArea()
    {
        QRect rc = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(GetSystemMetrics(SM_CXFULLSCREEN), rc.width());
        QCOMPARE(GetSystemMetrics(SM_CYFULLSCREEN), rc.height());
    }
};

// QApplication has to exist before any widget, and the CWinApp before a test calls AfxGetApp. The
// dialog template and icon 7 are registered before the first frame or dialog asks for them.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The frame's own window is never visible, so closing a help window or message box would count
    // as closing the last window and could end a running loop.
    QApplication::setQuitOnLastWindowClosed(false);
    CWinApp app("ミルヴァン３号");
    app.InitApplication();
    test_templates::Register();
    RegisterIconResource(7, kIconXpm);
    FrameTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "frame_test.moc"
