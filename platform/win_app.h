#pragma once
// CWinApp: the one application object. Derive from it, construct one global object with the
// application title, and let main return AfxWinMain(argc, argv), which
//   1. makes the Qt application and derives the file names below from the executable,
//   2. calls InitInstance; FALSE ends the program at once with -1 (ExitInstance not called),
//   3. runs the message loop (Run) until the main window is destroyed and returns
//      ExitInstance's result.
//
// File names, for an executable /opt/bin/mirvane:
// - settings file: MIRVANE.INI (the file title without extension, upper-cased, + ".INI") in
//   $XDG_CONFIG_HOME, or ~/.config when that is unset or not absolute;
// - help document: help/index.html beside the executable (a build tree), otherwise
//   ../share/mirvane/help/index.html from the executable's folder (an installed tree); in
//   English (platform/user_language.h) index.en.html instead.
//
// The end of the desktop session (the session manager's commit request, SIGTERM, SIGHUP
// and SIGINT) sends the main window WM_QUERYENDSESSION; after a signal the program then
// ends with 0. So does the display going away, after which the program ends with
// DISPLAY_LOST_EXIT_CODE at once.

#include <functional>
#include <memory>

#include "platform/afx_types.h"

class CWnd;
class CProfileStore;

class CWinApp {
public:
    explicit CWinApp(const char* pszAppName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    // The exit code when the display went away under the program (its settings saved first).
    static constexpr int DISPLAY_LOST_EXIT_CODE = 9;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int ExitInstance(); // the default returns the code the message loop ended with
    virtual int Run();

    // Installs the translators of the user's language (platform/user_language.h) and
    // derives the file names from the running executable; AfxWinMain calls it.
    void InitApplication();
    // The application id: the desktop entry's name without ".desktop", by which docks and
    // Wayland compositors know the program's windows. Call it before the first window.
    void SetAppID(const char* lpszAppID);

    // The store of the settings file: the one way to it, for the profile functions below and
    // for the calculator's load and save sequences.
    CProfileStore& GetProfileStore();
    // The settings file (sections and keys compared without case).
    int GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault);
    // At most 259 characters; an absent lpszDefault counts as "".
    CString GetProfileString(const char* lpszSection, const char* lpszEntry,
                             const char* lpszDefault = nullptr);
    BOOL WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue);
    BOOL WriteProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszValue);
    // The profile writes from here to EndProfileWrites are one save of the settings file: one
    // locked read, one replacement, so they reach it all together or not at all. FALSE when
    // they could not be saved (the file is as it was, and standard error says why).
    void BeginProfileWrites();
    BOOL EndProfileWrites();

    // Opens the help document with the desktop's viewer (xdg-open with the document's URL);
    // HELP_QUIT does nothing. Without xdg-open Qt's own way to open a document is taken. When
    // the viewer cannot be started or it ends with a failure status, the program shows the
    // document in a window of its own: at once, or when the viewer has ended. A document that
    // is missing or cannot be read gets an exclamation message box captioned with the
    // application title, which names the file and says which it was.
    void WinHelp(DWORD dwData, UINT nCmd = HELP_CONTEXT);
    // Replaces the desktop viewer (for tests); it gets the document's path and says whether
    // the document was shown (false: the program's own window shows it). An empty function
    // restores the desktop viewer.
    using HelpViewer = std::function<bool(const CString& strPath)>;
    static void SetHelpViewer(HelpViewer viewer);
    // The desktop viewer: strProgram (xdg-open) run with the document's URL, the program's own
    // window once it has ended with a failure status.
    static HelpViewer DesktopViewer(const CString& strProgram);

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    const char* m_pszAppName = "";      // the application title, in the user's language
    const char* m_pszExeName = "";      // the executable's file title
    const char* m_pszHelpFilePath = ""; // the help document (may be pointed elsewhere)
    const char* m_pszProfileName = "";  // the settings file's full path

private:
    friend class CWinAppSession;
    void OnMainWindowDestroyed();
    void EndSession(bool bFromSignal);

    CString m_strAppName;
    CString m_strExeName;
    CString m_strHelpFilePath;
    CString m_strProfileName;
    std::unique_ptr<CProfileStore> m_pProfile;
    int m_nExitCode = 0;
    bool m_bRunning = false; // while Run's message loop runs
};

CWinApp* AfxGetApp();
int AfxWinMain(int argc, char** argv);
