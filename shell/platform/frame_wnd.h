#pragma once
// CFrameWnd: the program's resident window. Where the desktop has a system tray it lives as
// a tray icon (the icon of its window class) whose context menu is the window's system menu
// and whose activation (click or double click) is WM_SYSCOMMAND SC_RESTORE. Without a tray
// it is a small top-level window that stays minimised: a request to restore it asks
// WM_QUERYOPEN and, when refused, is handled as SC_RESTORE; right click or the menu key
// opens the same system menu there. Disabling the window disables its menu and activation.
//
// The system menu starts with restore, move, size, minimise, maximise, a separator and
// close. Move cannot work on a tray icon or an iconic window here, so it is kept only as a
// place to insert before and is never shown; adjacent separators show as one.
//
// A frame object is made with new: once its window is destroyed the layer deletes it.

#include <memory>

#include "shell/platform/menu.h"
#include "shell/platform/wnd.h"

class QMenu;
class QSystemTrayIcon;

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Makes the window; lpszClassName names a class given to RegisterClass (its icon).
    BOOL Create(const char* lpszClassName, const char* lpszWindowName);

    // The window's own system menu (bRevert FALSE), or the initial one restored (TRUE).
    CMenu* GetSystemMenu(BOOL bRevert);
    // Shows the edits made to the system menu.
    void DrawMenuBar();

    // Where to live: the tray when the desktop has one (Auto), or forced, for tests.
    enum class TrayMode { Auto, Tray, NoTray };
    static void SetTrayMode(TrayMode mode);
    bool HasTrayIcon() const;
    QSystemTrayIcon* GetTrayIcon() const;
    QMenu* GetMenuWidget() const; // the Qt menu the system menu is shown in

    const MessageMap* GetMessageMap() const override;
    static const MessageMap* GetThisMessageMap();

protected:
    void PostNcDestroy() override; // deletes the object

private:
    friend class CFrameWindowWidget;
    void ResetSystemMenu();
    void RebuildMenuWidget();

    CMenu m_systemMenu;
    struct Shell;
    std::unique_ptr<Shell> m_pShell; // tray icon and menu, while the window exists
};
