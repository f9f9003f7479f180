/*
 * Ties a widget to its CWnd through a dynamic property. BindWindow stores the pointer as an
 * integer, WndOfWidget reads it back, and ReleaseWindow clears it before the widget goes.
 * PostToWindow's queued call looks the pointer up only when it runs, so it skips a window released
 * meanwhile.
 */
#include "platform/window_handle.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "platform/qt/desktop_state.h"
#include "platform/qt/handles.h"
#include "platform/qt/std_text.h"
#include "platform/qt/widget_adapter.h"

namespace {

const char kWndProperty[] = "mirvaneWnd";

} // namespace

CWnd* WndOfWidget(const QWidget* pWidget)
{
    if (pWidget == nullptr)
        return nullptr;
    // A property that was not set, or was cleared, converts to 0 and so gives null.
    return reinterpret_cast<CWnd*>(pWidget->property(kWndProperty).value<quintptr>());
}

void BindWindow(const HWND& hWnd, CWnd* pWnd)
{
    WidgetOf(hWnd)->setProperty(kWndProperty,
                                QVariant::fromValue(reinterpret_cast<quintptr>(pWnd)));
}

void ReleaseWindow(const HWND& hWnd)
{
    WidgetAdapter* pAdapter = AdapterOf(hWnd);
    if (pAdapter == nullptr)
        return;
    QWidget* pWidget = pAdapter->Widget();
    // Cleared first, so that a lookup while the widget detaches and hides finds no window. The
    // deletion waits for the event loop, as handlers of the widget may still be running.
    pWidget->setProperty(kWndProperty, QVariant());
    pAdapter->Detach();
    pWidget->hide();
    pWidget->deleteLater();
}

void PostToWindow(const HWND& hWnd, std::function<void(CWnd* pWnd)> fn)
{
    QPointer<QWidget> pWidget = WidgetOf(hWnd);
    QTimer::singleShot(0, pWidget.data(), [pWidget, fn = std::move(fn)]() {
        if (CWnd* pWnd = WndOfWidget(pWidget))
            fn(pWnd);
    });
}

void ShowForCommand(const HWND& hWnd, UINT nCommand)
{
    QWidget* pWidget = WidgetOf(hWnd);
    if (pWidget == nullptr)
        return;
    if (nCommand == SC_RESTORE)
        pWidget->showNormal();
    else if (nCommand == SC_MINIMIZE)
        pWidget->showMinimized();
    else if (nCommand == SC_MAXIMIZE)
        pWidget->showMaximized();
}

void SetWindowCursor(const HWND& hWnd, HCURSOR hCursor)
{
    if (QWidget* pWidget = WidgetOf(hWnd))
        platform_internal::SetCursorOver(pWidget, hCursor);
}

std::string GetWindowSystemName()
{
    return ToStdString(QGuiApplication::platformName());
}
