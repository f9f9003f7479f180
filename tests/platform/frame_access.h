#pragma once
// What the frame tests look at behind a CFrameWnd: the tray icon (made once the frame is
// shown and the start's windows are up) and the Qt menu the system menu is shown in.

#include <QMenu>
#include <QSystemTrayIcon>

#include "platform/frame_wnd.h"
#include "platform/qt/handles.h"
#include "platform/qt/tray_frame_widget.h"

inline QSystemTrayIcon* GetTrayIcon(const CFrameWnd* pFrame)
{
    TrayFrameWidget* pWidget = TrayFrameWidget::Of(pFrame);
    return pWidget != nullptr ? pWidget->Tray() : nullptr;
}

// Once the frame has decided whether to make its icon; then an icon that is missing is missing.
inline bool TrayLookedFor(const CFrameWnd* pFrame)
{
    TrayFrameWidget* pWidget = TrayFrameWidget::Of(pFrame);
    return pWidget != nullptr && !pWidget->IsLookingForTray();
}

inline bool HasTrayIcon(const CFrameWnd* pFrame)
{
    return GetTrayIcon(pFrame) != nullptr;
}

// The frame lives as its icon at most: its own window never shows.
inline bool StaysOutOfSight(const CFrameWnd* pFrame)
{
    QWidget* pWindow = WidgetOf(pFrame->GetSafeHwnd());
    return pWindow != nullptr && !pWindow->isVisible();
}

inline QMenu* GetMenuWidget(const CFrameWnd* pFrame)
{
    TrayFrameWidget* pWidget = TrayFrameWidget::Of(pFrame);
    return pWidget != nullptr ? pWidget->Menu() : nullptr;
}
