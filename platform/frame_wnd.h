#pragma once
// CFrameWnd: the program's resident window. It is never put on the screen as a window.
// Where the desktop has a system tray it lives as a tray icon (the icon of its window class;
// a StatusNotifierItem or an XEmbed icon, as Qt finds) whose context menu is the window's
// system menu and whose activation (click or double click) is WM_SYSCOMMAND SC_RESTORE.
// Without a tray it has no window at all. Disabling the window disables every entry of its
// menu, in the copy a tray shows over D-Bus too, and its activation; a command that arrives
// while it is disabled is dropped.
//
// Other copies of the program reach the frame through the request channel of its class:
// a request is one of the commands of the system menu, posted like a menu choice. While a
// modal dialog runs, Close cancels the modal dialogs and then closes; any other command
// brings the innermost modal dialog to the front.
//
// The system menu starts with restore, move, size, minimise, maximise, a separator and
// close. Move cannot work on a tray icon or an iconic window here, so it is kept only as a
// place to insert before and is never shown; adjacent separators show as one.
//
// A frame object is made with new: once its window is destroyed the layer deletes it.

#include <memory>

#include "platform/menu.h"
#include "platform/wnd.h"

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

    // Where to live: the tray when the desktop has one or may get one (Auto), or forced.
    enum class TrayMode { Auto, Tray, NoTray };
    static void SetTrayMode(TrayMode mode);

    const MessageMap* GetMessageMap() const override;
    static const MessageMap* GetThisMessageMap();

protected:
    void PostNcDestroy() override; // deletes the object

private:
    void ResetSystemMenu();
    void RebuildMenuWidget();
    void UpdateMenuEnabled();
    bool OffersCommand(UINT nID) const;
    bool CanTakeRequest(UINT nID) const;
    void TakeRequest(UINT nID, const CString& strActivationToken);
    void CloseOnceModalsEnd();

    CMenu m_systemMenu;
    struct Shell;
    std::unique_ptr<Shell> m_pShell; // the class's name and the channel it listens on, from Create
};
