#pragma once
// The small vocabulary shared by the layer and the program: handles, flags, message and
// command numbers. The numbers the program's own code compares with (system commands, hit
// tests, dialog results, help commands) have their traditional values.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CWinApp;

using CString = std::string; // UTF-8 text
using BOOL = int;
using UINT = unsigned int;
using DWORD = unsigned long;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HINSTANCE = CWinApp*; // the application object stands for the program's resources

// Cursors and icons, opaque here; the layer's Qt side knows what they point at.
struct CursorObject;
struct IconObject;
using HCURSOR = CursorObject*;   // LoadCursor makes one, DestroyCursor frees it
using HICON = const IconObject*; // shared, owned by the resource table

// A window or control, named without its type. Copies share one guard, so every copy reads
// as null once the window is deleted; the layer's Qt side makes handles and opens them.
class HWND {
public:
    struct Guard; // defined by the Qt side
    HWND() = default;
    HWND(std::nullptr_t) {}
    explicit HWND(std::shared_ptr<const Guard> pGuard) : m_pGuard(std::move(pGuard)) {}

    explicit operator bool() const;
    bool operator==(const HWND& other) const;
    bool operator!=(const HWND& other) const { return !(*this == other); }
    const Guard* GetGuard() const { return m_pGuard.get(); }

private:
    std::shared_ptr<const Guard> m_pGuard;
};

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// The two 16-bit halves a message parameter packs: WM_COMMAND's wParam (the control id low,
// the notification high), WM_SETCURSOR's lParam (the hit test low, the mouse message high).
template <class L, class H> constexpr WPARAM MAKEWPARAM(L nLow, H nHigh)
{
    return ((static_cast<WPARAM>(nHigh) & 0xFFFF) << 16) | (static_cast<WPARAM>(nLow) & 0xFFFF);
}
template <class L, class H> constexpr LPARAM MAKELPARAM(L nLow, H nHigh)
{
    return static_cast<LPARAM>(MAKEWPARAM(nLow, nHigh));
}
template <class T> constexpr UINT LOWORD(T nValue)
{
    return static_cast<UINT>(static_cast<std::uintptr_t>(nValue) & 0xFFFF);
}
template <class T> constexpr UINT HIWORD(T nValue)
{
    return static_cast<UINT>((static_cast<std::uintptr_t>(nValue) >> 16) & 0xFFFF);
}

// Dialog results and the standard button ids.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Window messages a message map can bind, or that SendMessage/PostMessage carry.
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUERYOPEN = 0x0013;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_MOUSEMOVE = 0x0200;

// Control notifications (with WM_COMMAND).
constexpr UINT BN_CLICKED = 0;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;

// System commands (WM_SYSCOMMAND); compare with nID & 0xFFF0.
constexpr UINT SC_SIZE = 0xF000;
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_RESTORE = 0xF120;

// Hit tests passed to OnSetCursor.
constexpr UINT HTCAPTION = 2;
constexpr UINT HTCLIENT = 1;

// ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_RESTORE = 9;

// SetWindowPos: the layer to move into, and the flags.
enum InsertAfter : int { HWND_TOP = 0, HWND_BOTTOM = 1, HWND_TOPMOST = -1, HWND_NOTOPMOST = -2 };
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// Menus.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;

// Message boxes.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;

// Help commands.
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_INDEX = 0x0003;

// GetSystemMetrics.
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;

// Returned by list and combo box operations that fail.
constexpr int LB_ERR = -1;
constexpr int CB_ERR = -1;

// A rectangle in screen pixels: left and top inside, right and bottom just outside.
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
using LPRECT = RECT*;

class CRect : public RECT {
public:
    CRect() = default;
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rc) : RECT(rc) {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    BOOL EqualRect(const RECT& rc) const;
    bool operator==(const RECT& rc) const { return EqualRect(rc) != FALSE; }
    bool operator!=(const RECT& rc) const { return !(*this == rc); }
};

BOOL EqualRect(const RECT* lprc1, const RECT* lprc2);
