#include "platform/win_app.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QUrl>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/qt/display_loss.h"
#include "platform/qt/help_window.h"
#include "platform/qt/std_text.h"
#include "platform/qt/translators.h"
#include "platform/qt/x11_window_class.h"
#include "platform/session_signals.h"
#include "platform/user_dirs.h"
#include "platform/user_language.h"
#include "platform/wnd.h"
#include "settings/profile_store.h"

extern char** environ;

namespace {

CWinApp* g_pApp = nullptr;
CWinApp::HelpViewer g_helpViewer;

const char kDesktopViewer[] = "xdg-open";

// What keeps the document from being shown, and which file it is.
void SayHelpFailed(const char* pszMessage, const CString& strPath)
{
    if (QCoreApplication::closingDown())
        return;
    CString strText = TranslateText(pszMessage);
    size_t nPath = strText.find("%s");
    if (nPath != CString::npos)
        strText.replace(nPath, 2, strPath);
    AfxMessageBox(strText, MB_ICONEXCLAMATION);
}

// Where no viewer could show the document, the program does.
void ShowHelpWindow(const CString& strPath)
{
    if (!QCoreApplication::closingDown() &&
        !HelpWindow::ShowDocument(QString::fromStdString(strPath)))
        SayHelpFailed(ProgramMessage::kHelpUnreadable, strPath);
}

// Hears of the viewer's end through a process descriptor and reaps it then. The viewer is
// never owned: xdg-open may run the browser in the foreground, and a browser the user still
// reads must outlive the calculator.
void WatchViewer(pid_t pid, const CString& strPath)
{
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return; // no answer to wait for: taken as shown, reaped when the program ends
    auto* pNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
    pNotifier->setObjectName(QStringLiteral("helpViewer"));
    QObject::connect(pNotifier, &QSocketNotifier::activated, pNotifier,
                     [pNotifier, pid, fd, strPath]() {
                         pNotifier->setEnabled(false);
                         pNotifier->deleteLater();
                         int nStatus = 0;
                         pid_t nDone;
                         do {
                             nDone = waitpid(pid, &nStatus, WNOHANG);
                         } while (nDone < 0 && errno == EINTR);
                         close(fd);
                         if (nDone == pid && !(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0))
                             ShowHelpWindow(strPath);
                     });
}

// xdg-open tells by its exit status whether a viewer took the document, which Qt's own
// opening does not; its answer is awaited in the event loop.
bool OpenWithDesktop(const CString& strProgram, const CString& strPath)
{
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(strPath));
    std::string strUrl = ToStdString(url.toString());
    char* argv[] = {const_cast<char*>(strProgram.c_str()), const_cast<char*>(strUrl.c_str()),
                    nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) == 0) {
        WatchViewer(pid, strPath);
        return true;
    }
    return strProgram == kDesktopViewer && QDesktopServices::openUrl(url);
}

// Without a font for Japanese every caption is a row of empty boxes: the program still runs,
// and says once why it cannot be read. Qt has read the fonts by the first text anyway.
void WarnWithoutJapaneseFont(const char* pszExeName)
{
    if (!QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
        return;
    std::fprintf(stderr, "%s: %s\n", pszExeName, ProgramMessage::kNoJapaneseFont);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFullTeardown = true; // the leak check runs at exit and needs every release
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kFullTeardown = true;
#else
constexpr bool kFullTeardown = false;
#endif
#else
constexpr bool kFullTeardown = false;
#endif

// Once the main window is gone, everything that must outlive it has happened: the settings are
// saved and synced, the channel's socket is removed, and the locks go with the process. What
// Qt's teardown would still do (every object's, font's and plugin's release, the libraries'
// static destructors) only gives memory back to a process that ends. Only the clipboard needs
// it: Qt hands what the program copied to the desktop's clipboard manager then.
void EndWithoutTeardown(int nExitCode)
{
    if (kFullTeardown || QGuiApplication::clipboard()->ownsClipboard())
        return;
    std::fflush(nullptr);
    _exit(nExitCode);
}

// The display went away: the session ends as at a logout, the calculator's window destroyed
// so that its settings are saved from what the program holds; the process ends before Qt's
// own teardown, which would talk to the display.
[[noreturn]] void EndWithLostDisplay(CWinApp* pApp)
{
    if (pApp->m_pMainWnd != nullptr && pApp->m_pMainWnd->m_hWnd)
        pApp->m_pMainWnd->SendMessage(WM_QUERYENDSESSION);
    std::fprintf(stderr, "%s\n", ProgramMessage::kDisplayLost);
    std::fflush(nullptr);
    _exit(CWinApp::DISPLAY_LOST_EXIT_CODE);
}

} // namespace

// The end of the desktop session, from the session manager or from a signal.
class CWinAppSession {
public:
    static void Install(CWinApp* pApp)
    {
        static bool bInstalled = false;
        if (bInstalled)
            return;
        bInstalled = true;
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                         [pApp](QSessionManager& manager) {
                             if (!pApp->m_pMainWnd || !pApp->m_pMainWnd->m_hWnd)
                                 return;
                             if (!pApp->m_pMainWnd->SendMessage(WM_QUERYENDSESSION))
                                 manager.cancel();
                         });
        // Installed by the program's start already; a signal that came since waits in the pipe.
        CSessionSignals::Install();
        int fd = CSessionSignals::GetReadFd();
        if (fd < 0)
            return;
        auto* pNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
        QObject::connect(pNotifier, &QSocketNotifier::activated, qApp, [pApp, fd]() {
            char buffer[16];
            while (read(fd, buffer, sizeof buffer) > 0) {
            }
            pApp->EndSession(true);
        });
    }
};

CWinApp::CWinApp(const char* pszAppName)
    : m_hInstance(this), m_strAppName(pszAppName != nullptr ? pszAppName : "")
{
    m_pszAppName = m_strAppName.c_str();
    g_pApp = this;
    CWnd::SetDestroyedHook([](CWnd* pWnd) {
        if (g_pApp != nullptr && g_pApp->m_pMainWnd == pWnd)
            g_pApp->OnMainWindowDestroyed();
    });
}

CWinApp::~CWinApp()
{
    if (g_pApp == this)
        g_pApp = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

void CWinApp::InitApplication()
{
    InstallTranslators();
    QFileInfo exe(QCoreApplication::applicationFilePath());
    m_strExeName = ToStdString(exe.completeBaseName());
    m_strAppName = m_strAppName.empty() ? m_strExeName : TranslateText(m_strAppName);
    m_pszAppName = m_strAppName.c_str();
    // The title a tray host lists the icon by, and a screen reader the program.
    QCoreApplication::setApplicationName(QString::fromStdString(m_strAppName));
    platform_internal::KeepX11WindowClass(m_strExeName);
    // Without a home folder there is no settings file: the defaults apply, nothing is saved.
    m_strProfileName = GetSettingsFilePath();
    QDir dir = exe.absoluteDir();
    // The help in the language the windows speak.
    QString strDocument = GetUserLanguage() == UserLanguage::English
                              ? QStringLiteral("index.en.html")
                              : QStringLiteral("index.html");
    QString strBeside = dir.filePath(QStringLiteral("help/") + strDocument);
    QString strInstalled =
        QDir::cleanPath(dir.filePath(QStringLiteral("../share/mirvane/help/") + strDocument));
    bool bUseInstalled = !QFileInfo::exists(strBeside) && QFileInfo::exists(strInstalled);
    m_strHelpFilePath = ToStdString(bUseInstalled ? strInstalled : strBeside);
    m_pszExeName = m_strExeName.c_str();
    m_pszProfileName = m_strProfileName.c_str();
    m_pszHelpFilePath = m_strHelpFilePath.c_str();
    m_pProfile.reset(); // made for that file at its first use
}

void CWinApp::SetAppID(const char* lpszAppID)
{
    QGuiApplication::setDesktopFileName(QString::fromUtf8(lpszAppID != nullptr ? lpszAppID : ""));
}

int CWinApp::Run()
{
    CWinAppSession::Install(this);
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd) {
        m_bRunning = true;
        m_nExitCode = QApplication::exec();
        m_bRunning = false;
    }
    // Left by a signal or by the session's end: the main window goes the usual way.
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd)
        m_pMainWnd->DestroyWindow();
    return ExitInstance();
}

void CWinApp::OnMainWindowDestroyed()
{
    m_pMainWnd = nullptr;
    m_nExitCode = 0;
    // Outside the loop an exit request would stay pending and end the next loop at once.
    if (m_bRunning)
        QCoreApplication::exit(0);
}

void CWinApp::EndSession(bool bFromSignal)
{
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_QUERYENDSESSION);
    if (bFromSignal) {
        m_nExitCode = 0;
        QCoreApplication::exit(0);
    }
}

void CWinApp::SetHelpViewer(HelpViewer viewer)
{
    g_helpViewer = std::move(viewer);
}

CWinApp::HelpViewer CWinApp::DesktopViewer(const CString& strProgram)
{
    return [strProgram](const CString& strPath) { return OpenWithDesktop(strProgram, strPath); };
}

void CWinApp::WinHelp(DWORD /*dwData*/, UINT nCmd)
{
    if (nCmd == HELP_QUIT)
        return;
    // A drag or an open menu of the program would otherwise hold the mouse over the viewer.
    if (QWidget* pGrabber = QWidget::mouseGrabber())
        pGrabber->releaseMouse();
    if (QWidget* pPopup = QApplication::activePopupWidget())
        pPopup->close();
    CString strPath = m_pszHelpFilePath != nullptr ? m_pszHelpFilePath : "";
    QFileInfo document(QString::fromStdString(strPath));
    if (!document.exists()) {
        SayHelpFailed(ProgramMessage::kHelpMissing, strPath);
        return;
    }
    if (!document.isFile() || !document.isReadable()) {
        SayHelpFailed(ProgramMessage::kHelpUnreadable, strPath);
        return;
    }
    HelpViewer viewer = g_helpViewer ? g_helpViewer : DesktopViewer(kDesktopViewer);
    if (!viewer(strPath))
        ShowHelpWindow(strPath);
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return -1;
    QApplication application(argc, argv);
    platform_internal::WatchForDisplayLoss([pApp]() { EndWithLostDisplay(pApp); });
    // The program ends with its main window, not when its last visible window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    pApp->InitApplication();
    WarnWithoutJapaneseFont(pApp->m_pszExeName);
    if (!pApp->InitInstance())
        return -1;
    int nExitCode = pApp->Run();
    EndWithoutTeardown(nExitCode);
    return nExitCode;
}
