/*
 * Gives native X11 windows a fixed WM_CLASS through an event filter on the application object. The
 * setup function checks that the display is X11 and installs the filter, which then writes the
 * property as each surface is created. It has to run after the application object exists and
 * before the first window is made, since surfaces already created get no second event.
 */
#include "platform/qt/x11_window_class.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

#include <xcb/xcb.h>

namespace {

class CWindowClassKeeper : public QObject {
public:
    CWindowClassKeeper(xcb_connection_t* pConnection, const std::string& strName)
        : QObject(QCoreApplication::instance()),
          m_pConnection(pConnection),
          m_strValue(strName + '\0' + strName + '\0')
    {
    }

protected:
    // Set when the native window is made: before it is mapped, so the window manager and the
    // docks read only this class.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(pEvent)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated) {
            auto* pWindow = qobject_cast<QWindow*>(pObject);
            // winId() would itself create a native window if there were none, so handle() is
            // tested first.
            if (pWindow != nullptr && pWindow->handle() != nullptr)
                xcb_change_property(m_pConnection, XCB_PROP_MODE_REPLACE,
                                    static_cast<xcb_window_t>(pWindow->winId()), XCB_ATOM_WM_CLASS,
                                    XCB_ATOM_STRING, 8, static_cast<uint32_t>(m_strValue.size()),
                                    m_strValue.data());
        }
        // Never consumed: Qt and the window still need the event.
        return false;
    }

private:
    xcb_connection_t* m_pConnection;
    std::string m_strValue;
};

} // namespace

namespace platform_internal {

void KeepX11WindowClass(const std::string& strName)
{
    auto* pX11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                    : nullptr;
    if (pX11 == nullptr || pX11->connection() == nullptr || strName.empty())
        return;
    // The application is the keeper's parent and deletes it; the connection stays Qt's own.
    qGuiApp->installEventFilter(new CWindowClassKeeper(pX11->connection(), strName));
}

} // namespace platform_internal
