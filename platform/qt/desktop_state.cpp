#include "platform/qt/desktop_state.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform_internal {

bool CanPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

namespace {
QPointer<QWidget> g_pLastActive;

bool IsShown(const QWidget* pWindow)
{
    return pWindow != nullptr && pWindow->isVisible() && !pWindow->isMinimized();
}
} // namespace

void FollowActiveWindow()
{
    static bool bFollowing = false;
    if (bFollowing || qApp == nullptr)
        return;
    bFollowing = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow*) {
        if (QWidget* pActive = QApplication::activeWindow())
            g_pLastActive = pActive;
    });
}

QWidget* GetLastActiveWindow()
{
    if (QWidget* pModal = QApplication::activeModalWidget(); IsShown(pModal))
        return pModal;
    if (QWidget* pActive = QApplication::activeWindow(); IsShown(pActive))
        return pActive;
    return IsShown(g_pLastActive.data()) ? g_pLastActive.data() : nullptr;
}

} // namespace platform_internal
