/*
 * Answers screen questions from Qt: the primary screen's available size, 0 for other indexes or
 * without a screen, and whether a rectangle touches a screen.
 */
#include "platform/system_metrics.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/afx_types.h"

int GetSystemMetrics(int nIndex)
{
    QScreen* pScreen = QGuiApplication::primaryScreen();
    if (pScreen == nullptr)
        return 0;
    QRect rcAvailable = pScreen->availableGeometry();
    switch (nIndex) {
    case SM_CXFULLSCREEN:
        return rcAvailable.width();
    case SM_CYFULLSCREEN:
        return rcAvailable.height();
    default:
        return 0;
    }
}

bool IsRectOnAnyScreen(const RECT& rect)
{
    // QRect takes inclusive corners, hence the minus 1: left 0 and right 100 give columns 0 to 99.
    QRect rc(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
    for (QScreen* pScreen : QGuiApplication::screens()) {
        if (pScreen->geometry().intersects(rc))
            return true;
    }
    return false;
}
