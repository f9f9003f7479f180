/*
 * Tells from the name of Qt's platform whether windows can be placed, and keeps one process-wide
 * flag for activations asked for from outside.
 */
#include "platform/qt/desktop_state.h"

#include <QGuiApplication>

namespace platform_internal {

bool CanPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

namespace {
bool g_bActivationFromOutside = false;
} // namespace

void SetActivationFromOutside(bool bFromOutside)
{
    g_bActivationFromOutside = bFromOutside;
}

bool IsActivationFromOutside()
{
    return g_bActivationFromOutside;
}

} // namespace platform_internal
