#include "platform/qt/desktop_state.h"

#include <QGuiApplication>

#include "platform/display_name.h"
#include "platform/qt/std_text.h"

namespace platform_internal {

bool CanPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace platform_internal

std::string GetWindowSystemName()
{
    return ToStdString(QGuiApplication::platformName());
}
