#pragma once
// CWnd: a plain C++ object that owns, while it has one, a window or control (m_hWnd).
// The object outlives its window: DestroyWindow runs OnDestroy and deletes the window,
// and the object keeps its members until it is deleted itself.

#include <map>
#include <memory>
#include <vector>

#include "platform/afx_types.h"
#include "platform/message_map.h"

class CWnd {
public:
    CWnd();
    virtual ~CWnd(); // destroys a window that is still there
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd; // null while the object has no window
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Destroys the windows this one owns, then runs WM_DESTROY (OnDestroy) and deletes the
    // window. Destroying the application's main window ends the message loop.
    virtual BOOL DestroyWindow();

    BOOL ShowWindow(int nCmdShow);
    void UpdateWindow();
    // Returns TRUE when the window was disabled before.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    // Brings the window to the front (restored if minimised) and gives it the activation;
    // returns the previous one.
    CWnd* SetActiveWindow();

    // The window's place (its client area's top-left corner, as the next MoveWindow takes it;
    // on Wayland, where the program cannot place windows, where it last asked for) and its
    // size, in screen pixels. MoveWindow on Wayland sets the size only.
    void GetWindowRect(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    // HWND_TOPMOST and HWND_NOTOPMOST move the window into and out of the always-on-top
    // layer on the native window as it is: it stays in place and shown, not made anew.
    BOOL SetWindowPos(InsertAfter after, int x, int y, int cx, int cy, UINT nFlags);

    void SetWindowText(const CString& strText); // captions may hold \x1E/\x1F access keys
    CString GetWindowText() const;

    // The name assistive technology gives the window or control. A button is named by its
    // caption, an edit field, combo box or list box by the label before it in the template;
    // this names the others, or renames. The name is a text of the program's: it is given in
    // the user's language.
    void SetAccessibleName(const CString& strName);
    CString GetAccessibleName() const;
    // Tells assistive technology the text once, as news from this window, without moving the
    // focus: a screen reader speaks it even though the window or control is not focused.
    void Announce(const CString& strText);

    // The control nID of a dialog, or nullptr. Its wrapper stays valid until the dialog's
    // window is created again; once the window is gone its operations do nothing.
    CWnd* GetDlgItem(int nID) const;
    // The same as the class its kind has: the builder makes an edit field's object a CEdit, a
    // combo box's a CComboBox, a list box's a CListBox, a button's a CButton; the caller names
    // the class of the kind the template gives that id.
    template <class T> T* GetDlgItem(int nID) const { return static_cast<T*>(GetDlgItem(nID)); }
    // The radio buttons of this dialog's group that begins at control nIDFirst, in tab order.
    std::vector<CWnd*> GetRadioGroup(int nIDFirst) const;
    int GetDlgCtrlID() const { return m_nID; }

    // The window this one belongs to: its owner for a pop-up window, its dialog for a control.
    CWnd* GetParent() const { return m_pOwnerWnd; }

    // WM_CLOSE, WM_SYSCOMMAND, WM_QUERYENDSESSION, WM_QUERYOPEN, WM_SYSCOLORCHANGE and
    // WM_COMMAND (wParam: id in the low 16 bits, notification in the high 16) through the
    // message map. SendMessage handles it now; PostMessage once the message loop runs, and
    // only if the window still exists then.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    virtual const MessageMap* GetMessageMap() const;
    static const MessageMap* GetThisMessageMap();

    // Told of every window destroyed, after its OnWindowGone and before its PostNcDestroy: the
    // application ends its message loop there when that was its main window.
    using DestroyedHook = void (*)(CWnd* pWnd);
    static void SetDestroyedHook(DestroyedHook pfnHook);

protected:
    // Default processing, for handlers that pass a message on.
    void OnDestroy() {}
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    // The usual OnSetCursor: hCursor over the client area of pWnd (this window or one of its
    // controls, where the pointer is), the default processing elsewhere.
    BOOL SetClientCursor(HCURSOR hCursor, CWnd* pWnd, UINT nHitTest, UINT message);
    void OnSysCommand(UINT nID, LPARAM lParam);
    BOOL OnQueryEndSession() { return TRUE; }
    BOOL OnQueryOpen() { return TRUE; }
    void OnSysColorChange() {}
    virtual void OnClose(); // WM_CLOSE: destroys the window; a dialog cancels instead

    // After the window is gone: a frame deletes its object here.
    virtual void PostNcDestroy() {}
    // Right after the window is let go, before PostNcDestroy: a modal dialog ends here.
    virtual void OnWindowGone() {}

    // Takes a newly made window; pOwner (may be null) destroys it with itself.
    void AttachWindow(HWND hWnd, CWnd* pOwner);
    // A dialog's controls, by id; kept until the next window is made.
    void AddChild(int nID, std::unique_ptr<CWnd> pChild);
    void ClearChildren();

    int m_nID = 0;
    CWnd* m_pOwnerWnd = nullptr;

private:
    std::map<int, std::unique_ptr<CWnd>> m_children;
};
