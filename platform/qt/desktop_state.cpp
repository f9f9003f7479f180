/*
 * Tells from Qt's platform name, wayland-egl included, whether windows can be placed.
 */
#include "platform/qt/desktop_state.h"

#include <QGuiApplication>

namespace platform_internal {

bool CanPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace platform_internal
