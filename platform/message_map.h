#pragma once
// Message maps: a static table per class that binds window messages and control
// notifications to member functions. A class overrides GetMessageMap and returns its table,
// whose pBaseMap is the base class's table (CDialog::GetThisMessageMap() and the like):
//
//   const MessageMap* CCalculatorDialog::GetMessageMap() const {
//       static const MessageMap map{CDialog::GetThisMessageMap(), {
//           MapMessage(WM_DESTROY, &CCalculatorDialog::OnDestroy),
//           MapMessage(WM_SETCURSOR, &CCalculatorDialog::OnSetCursor),
//           MapCommand(1001, BN_CLICKED, &CCalculatorDialog::OnCloseButton),
//       }};
//       return &map;
//   }
//
// The layer looks a message up in the class's table, then in its base tables; a message
// found nowhere gets the default processing.

#include <functional>
#include <vector>

#include "platform/afx_types.h"

class CWnd;

struct MessageMapEntry {
    UINT nMessage; // WM_COMMAND for a control notification
    UINT nCode;    // the notification, for WM_COMMAND
    int nID;       // the control, for WM_COMMAND
    std::function<LRESULT(CWnd* pThis, WPARAM wParam, LPARAM lParam)> pfn;
};

struct MessageMap {
    const MessageMap* pBaseMap;
    std::vector<MessageMapEntry> entries;
};

// A control's notification (BN_CLICKED, LBN_SELCHANGE, LBN_DBLCLK): void OnXxx().
template <class T> MessageMapEntry MapCommand(int nID, UINT nCode, void (T::*pfn)())
{
    return {WM_COMMAND, nCode, nID, [pfn](CWnd* p, WPARAM, LPARAM) -> LRESULT {
                (static_cast<T*>(p)->*pfn)();
                return 0;
            }};
}

// WM_DESTROY, WM_SYSCOLORCHANGE, WM_CLOSE: void OnXxx().
template <class T> MessageMapEntry MapMessage(UINT nMessage, void (T::*pfn)())
{
    return {nMessage, 0, 0, [pfn](CWnd* p, WPARAM, LPARAM) -> LRESULT {
                (static_cast<T*>(p)->*pfn)();
                return 0;
            }};
}

// WM_QUERYENDSESSION, WM_QUERYOPEN: BOOL OnXxx().
template <class T> MessageMapEntry MapMessage(UINT nMessage, BOOL (T::*pfn)())
{
    return {nMessage, 0, 0,
            [pfn](CWnd* p, WPARAM, LPARAM) -> LRESULT { return (static_cast<T*>(p)->*pfn)(); }};
}

// WM_SETCURSOR: BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message).
template <class T> MessageMapEntry MapMessage(UINT nMessage, BOOL (T::*pfn)(CWnd*, UINT, UINT))
{
    return {nMessage, 0, 0, [pfn](CWnd* p, WPARAM wParam, LPARAM lParam) -> LRESULT {
                auto* pWnd = reinterpret_cast<CWnd*>(wParam);
                return (static_cast<T*>(p)->*pfn)(pWnd, LOWORD(lParam), HIWORD(lParam));
            }};
}

// WM_SYSCOMMAND: void OnSysCommand(UINT nID, LPARAM lParam).
template <class T> MessageMapEntry MapMessage(UINT nMessage, void (T::*pfn)(UINT, LPARAM))
{
    return {nMessage, 0, 0, [pfn](CWnd* p, WPARAM wParam, LPARAM lParam) -> LRESULT {
                (static_cast<T*>(p)->*pfn)(static_cast<UINT>(wParam), lParam);
                return 0;
            }};
}
