/*
 * Tells the X11 desktop that a launch has finished, so that it can end its start-up feedback.
 * CompleteStartup builds a "remove" message with the quoted id and broadcasts it in pieces through
 * Qt's own X connection. Without X11 or an id it does nothing.
 */
#include "platform/qt/startup_notice.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t InternAtom(xcb_connection_t* pConnection, const char* pszName)
{
    // Waits for the server's answer. The 0 has the atom created if it does not exist yet; a failed
    // request leaves XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* pReply = xcb_intern_atom_reply(
        pConnection,
        xcb_intern_atom(pConnection, 0, static_cast<uint16_t>(std::strlen(pszName)), pszName),
        nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (pReply != nullptr)
        atom = pReply->atom;
    // xcb replies are allocated with malloc and belong to the caller; free accepts null.
    std::free(pReply);
    return atom;
}

// A value of the message in double quotes, with the quote and the backslash escaped.
std::string Quoted(const std::string& str)
{
    std::string strQuoted = "\"";
    for (char ch : str) {
        if (ch == '"' || ch == '\\')
            strQuoted += '\\';
        strQuoted += ch;
    }
    return strQuoted + '"';
}

} // namespace

namespace platform_internal {

// The message goes to the root window in pieces of 20 bytes, its closing NUL included: the
// first as _NET_STARTUP_INFO_BEGIN, the others as _NET_STARTUP_INFO.
void CompleteStartup(const std::string& strStartupId)
{
    auto* pX11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                    : nullptr;
    if (pX11 == nullptr || strStartupId.empty())
        return;
    xcb_connection_t* pConnection = pX11->connection();
    const xcb_setup_t* pSetup = pConnection != nullptr ? xcb_get_setup(pConnection) : nullptr;
    if (pSetup == nullptr)
        return;
    xcb_window_t root = xcb_setup_roots_iterator(pSetup).data->root;
    xcb_atom_t atomBegin = InternAtom(pConnection, "_NET_STARTUP_INFO_BEGIN");
    xcb_atom_t atomMore = InternAtom(pConnection, "_NET_STARTUP_INFO");
    if (atomBegin == XCB_ATOM_NONE || atomMore == XCB_ATOM_NONE)
        return;
    std::string strMessage = "remove: ID=" + Quoted(strStartupId);
    // Counts the closing NUL. A plain 7-character id makes 20 characters, so 21 bytes: the second
    // piece carries only the NUL that ends the message.
    size_t nLength = strMessage.size() + 1;
    for (size_t nSent = 0; nSent < nLength; nSent += 20) {
        // Zeroed for each piece, so a short last one is padded with NULs rather than bytes of the
        // piece before.
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = root;
        event.type = nSent == 0 ? atomBegin : atomMore;
        std::memcpy(event.data.data8, strMessage.c_str() + nSent,
                    std::min<size_t>(20, nLength - nSent));
        xcb_send_event(pConnection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    // The events may still wait in xcb's output buffer; this sends them now.
    xcb_flush(pConnection);
}

} // namespace platform_internal
