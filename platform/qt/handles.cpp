/*
 * Turns handles into the Qt objects behind them and back. A window handle is resolved afresh
 * through guard, adapter and widget, so a stale one gives nullptr; cursor and icon handles are
 * bare casts, valid only while their object lives.
 */
#include "platform/qt/handles.h"

#include <QCursor>
#include <QIcon>
#include <QPointer>
#include <QWidget>

#include "platform/qt/widget_adapter.h"

struct HWND::Guard {
    QPointer<WidgetAdapter> pAdapter; // a child of the widget: gone with it
};

HWND::operator bool() const
{
    return WidgetOf(*this) != nullptr;
}

bool HWND::operator==(const HWND& other) const
{
    // Widgets are compared, not guards: two handles made separately for one adapter are equal, and
    // so are an empty and a stale one.
    return WidgetOf(*this) == WidgetOf(other);
}

HWND HandleOf(WidgetAdapter* pAdapter)
{
    if (pAdapter == nullptr)
        return HWND();
    return HWND(std::make_shared<const HWND::Guard>(HWND::Guard{pAdapter}));
}

WidgetAdapter* AdapterOf(const HWND& hWnd)
{
    const HWND::Guard* pGuard = hWnd.GetGuard();
    return pGuard != nullptr ? pGuard->pAdapter.data() : nullptr;
}

QWidget* WidgetOf(const HWND& hWnd)
{
    WidgetAdapter* pAdapter = AdapterOf(hWnd);
    return pAdapter != nullptr ? pAdapter->Widget() : nullptr;
}

HCURSOR HandleOf(QCursor* pCursor)
{
    return reinterpret_cast<HCURSOR>(pCursor);
}

QCursor* CursorOf(HCURSOR hCursor)
{
    return reinterpret_cast<QCursor*>(hCursor);
}

HICON HandleOf(const QIcon* pIcon)
{
    return reinterpret_cast<HICON>(pIcon);
}

const QIcon* IconOf(HICON hIcon)
{
    return reinterpret_cast<const QIcon*>(hIcon);
}
