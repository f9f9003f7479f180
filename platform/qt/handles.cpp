/*
 * Turns Qt objects into handles and back. A window handle leads to a Guard whose QPointer clears
 * itself when the widget is deleted, so a stale handle tests false. Cursor and icon handles are
 * bare pointers, valid only while their object lives.
 */
#include "platform/qt/handles.h"

#include <QCursor>
#include <QIcon>
#include <QPointer>
#include <QWidget>

struct HWND::Guard {
    QPointer<QWidget> pWidget;
};

HWND::operator bool() const
{
    return WidgetOf(*this) != nullptr;
}

bool HWND::operator==(const HWND& other) const
{
    // Compares widgets, not guards: handles made separately for one widget are equal, and so are
    // two whose widgets are gone.
    return WidgetOf(*this) == WidgetOf(other);
}

HWND HandleOf(QWidget* pWidget)
{
    if (pWidget == nullptr)
        return HWND();
    return HWND(std::make_shared<const HWND::Guard>(HWND::Guard{pWidget}));
}

QWidget* WidgetOf(const HWND& hWnd)
{
    const HWND::Guard* pGuard = hWnd.GetGuard();
    return pGuard != nullptr ? pGuard->pWidget.data() : nullptr;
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
