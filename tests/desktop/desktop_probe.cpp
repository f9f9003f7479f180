// Tells what Qt finds on the desktop it is started on, so a test knows its desktop is the one
// it asked for:
//   desktop_probe         prints "platform=NAME tray=0|1"
//   desktop_probe icon    shows a tray icon whose menu has "Open", a disabled "Locked", a
//                         separator and "Quit"; prints "activated", "menu" (shown) and
//                         "triggered TEXT"; Quit ends it
//   desktop_probe ask     sends the running copy of the program a request it does not take
//                         and waits for the answer (exit status 0 once it came)
//   desktop_probe wm-sync asks the X window manager for the frame of a window of its own and
//                         waits for the answer (exit status 0 once it came)
//
// The program answers requests from its event loop, after what was posted there before, and a
// window manager handles requests in the order the X server passed them on: an answer is the
// proof that what came before had its turn.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTextStream>

#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/request_channel.h"
#include "resources/resource_ids.h"

namespace {

void Say(const QString& strLine)
{
    QTextStream(stdout) << strLine << Qt::endl;
}

int ShowIcon(QApplication& app)
{
    QMenu menu;
    QObject::connect(&menu, &QMenu::aboutToShow, [] { Say("menu"); });
    menu.addAction("Open");
    menu.addAction("Locked")->setEnabled(false);
    menu.addSeparator();
    QAction* pQuit = menu.addAction("Quit");
    QObject::connect(&menu, &QMenu::triggered,
                     [](QAction* pAction) { Say("triggered " + pAction->text()); });
    QObject::connect(pQuit, &QAction::triggered, &app, &QApplication::quit, Qt::QueuedConnection);

    QSystemTrayIcon icon(app.style()->standardIcon(QStyle::SP_ComputerIcon));
    icon.setContextMenu(&menu);
    QObject::connect(&icon, &QSystemTrayIcon::activated,
                     [](QSystemTrayIcon::ActivationReason) { Say("activated"); });
    icon.show();
    Say("shown");
    return app.exec();
}

// Command 0 is on no menu: the program answers "ignored" and does nothing else.
int Ask()
{
    CRequestChannel::Request request;
    if (CRequestChannel::Send(MIRVANE_CLASS_NAME, request) == CRequestChannel::Reply::Ignored)
        return 0;
    return 1;
}

xcb_atom_t Atom(xcb_connection_t* pConnection, const char* pszName)
{
    xcb_intern_atom_reply_t* pReply = xcb_intern_atom_reply(
        pConnection,
        xcb_intern_atom(pConnection, 0, static_cast<uint16_t>(std::strlen(pszName)), pszName),
        nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (pReply != nullptr)
        atom = pReply->atom;
    std::free(pReply);
    return atom;
}

// _NET_REQUEST_FRAME_EXTENTS for a window that is never mapped; the window manager answers
// by setting _NET_FRAME_EXTENTS on it.
int WmSync()
{
    xcb_connection_t* pConnection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(pConnection)) {
        xcb_disconnect(pConnection);
        return 1;
    }
    xcb_screen_t* pScreen = xcb_setup_roots_iterator(xcb_get_setup(pConnection)).data;
    xcb_window_t window = xcb_generate_id(pConnection);
    const uint32_t nMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(pConnection, XCB_COPY_FROM_PARENT, window, pScreen->root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, pScreen->root_visual, XCB_CW_EVENT_MASK,
                      &nMask);
    const xcb_atom_t extents = Atom(pConnection, "_NET_FRAME_EXTENTS");
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(pConnection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(pConnection, 0, pScreen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(pConnection);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int nStatus = 1;
    while (nStatus != 0 && std::chrono::steady_clock::now() < deadline) {
        xcb_generic_event_t* pEvent = xcb_poll_for_event(pConnection);
        if (pEvent == nullptr) {
            if (xcb_connection_has_error(pConnection))
                break;
            pollfd pfd{xcb_get_file_descriptor(pConnection), POLLIN, 0};
            poll(&pfd, 1, 100);
            continue;
        }
        if ((pEvent->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<xcb_property_notify_event_t*>(pEvent)->atom == extents)
            nStatus = 0;
        std::free(pEvent);
    }
    xcb_disconnect(pConnection);
    return nStatus;
}

} // namespace

int main(int argc, char** argv)
{
    // Neither needs Qt: a request goes out before anything else touches the display.
    if (argc > 1 && std::strcmp(argv[1], "ask") == 0)
        return Ask();
    if (argc > 1 && std::strcmp(argv[1], "wm-sync") == 0)
        return WmSync();
    QApplication app(argc, argv);
    if (app.arguments().value(1) == "icon")
        return ShowIcon(app);
    Say(QString("platform=%1 tray=%2")
            .arg(QGuiApplication::platformName())
            .arg(QSystemTrayIcon::isSystemTrayAvailable() ? 1 : 0));
    return 0;
}
