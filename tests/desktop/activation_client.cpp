// A window that stands for the terminal or launcher a summon comes from: it shows itself on
// the Wayland desktop, asks the compositor for an activation token (xdg_activation_v1) as a
// launcher does for what it starts, and tells on stdout what happens to it:
//   "active" / "inactive"  the compositor's activated state of the window, as it changes
//   "token TEXT"           the token, once granted
// By default the token is asked for once the window is active; with "key" only at the first
// key pressed in it, for compositors that grant a token for an input event's serial only.
// It runs until it is ended.

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "xdg-activation-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// The state that the listeners share through their data pointer. OnGlobal fills in the interfaces,
// and one that stays null was not announced by the compositor. nSerial is that of the latest
// keyboard enter event, 0 before the first.
struct Client {
    wl_compositor* pCompositor = nullptr;
    wl_shm* pShm = nullptr;
    wl_seat* pSeat = nullptr;
    xdg_wm_base* pWmBase = nullptr;
    xdg_activation_v1* pActivation = nullptr;
    wl_surface* pSurface = nullptr;
    bool bOnKey = false;
    bool bActive = false;
    bool bAsked = false;
    uint32_t nSerial = 0;
};

// Flushed line by line: into a pipe stdout is buffered in blocks, and a reader waiting for a line
// would not see it while the program runs on.
void Say(const char* pszLine)
{
    std::printf("%s\n", pszLine);
    std::fflush(stdout);
}

// A token object serves for one request, so it is destroyed once its answer has come.
void OnTokenDone(void*, xdg_activation_token_v1* pToken, const char* pszToken)
{
    std::printf("token %s\n", pszToken);
    std::fflush(stdout);
    xdg_activation_token_v1_destroy(pToken);
}
const xdg_activation_token_v1_listener s_tokenListener = {OnTokenDone};

// Sends the one token request of this run; later activations or key presses change nothing. Serial
// and surface have to be set before the commit, which sends the request off.
void AskForToken(Client& client, uint32_t nSerial)
{
    if (client.bAsked || client.pActivation == nullptr)
        return;
    client.bAsked = true;
    xdg_activation_token_v1* pToken = xdg_activation_v1_get_activation_token(client.pActivation);
    xdg_activation_token_v1_add_listener(pToken, &s_tokenListener, &client);
    xdg_activation_token_v1_set_serial(pToken, nSerial, client.pSeat);
    xdg_activation_token_v1_set_surface(pToken, client.pSurface);
    xdg_activation_token_v1_commit(pToken);
}

// The descriptor belongs to the receiver, so it is closed even though the keymap is not used;
// otherwise each new keymap would leak one.
void OnKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t)
{
    close(fd);
}
void OnEnter(void* pData, wl_keyboard*, uint32_t nSerial, wl_surface*, wl_array*)
{
    static_cast<Client*>(pData)->nSerial = nSerial;
}
// Empty, but it has to exist: libwayland aborts when an event arrives whose listener entry is
// null.
void OnLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
// Only a press counts. The release of a key, such as the one that started the program, must not
// use up the single request.
void OnKey(void* pData, wl_keyboard*, uint32_t nSerial, uint32_t, uint32_t, uint32_t nState)
{
    Client& client = *static_cast<Client*>(pData);
    if (client.bOnKey && nState == WL_KEYBOARD_KEY_STATE_PRESSED)
        AskForToken(client, nSerial);
}
void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnRepeat(void*, wl_keyboard*, int32_t, int32_t) {}
// The entries stand in the order of the protocol's events, since libwayland picks the handler by
// event number.
const wl_keyboard_listener s_keyboardListener = {OnKeymap, OnEnter,     OnLeave,
                                                 OnKey,    OnModifiers, OnRepeat};

// The compositor may send the capabilities again whenever a device comes or goes; the static flag
// keeps a second keyboard listener from being added.
void OnCapabilities(void* pData, wl_seat* pSeat, uint32_t nCaps)
{
    static bool bKeyboard = false;
    if ((nCaps & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && !bKeyboard) {
        bKeyboard = true;
        wl_keyboard_add_listener(wl_seat_get_keyboard(pSeat), &s_keyboardListener, pData);
    }
}
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener s_seatListener = {OnCapabilities, OnSeatName};

// A client that does not answer pings may be treated as hung by the compositor.
void OnPing(void*, xdg_wm_base* pWmBase, uint32_t nSerial)
{
    xdg_wm_base_pong(pWmBase, nSerial);
}
const xdg_wm_base_listener s_wmBaseListener = {OnPing};

// Called for each global that the compositor announces, first during the roundtrip in main. Only
// the first seat is taken, so keyboard and token request use the same one.
void OnGlobal(void* pData, wl_registry* pRegistry, uint32_t nName, const char* pszInterface,
              uint32_t)
{
    Client& client = *static_cast<Client*>(pData);
    // The version bound limits which events can arrive, so raising one may call for further
    // listener entries.
    auto bind = [&](const wl_interface* pInterface, uint32_t nVersion) {
        return wl_registry_bind(pRegistry, nName, pInterface, nVersion);
    };
    if (std::strcmp(pszInterface, wl_compositor_interface.name) == 0) {
        client.pCompositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (std::strcmp(pszInterface, wl_shm_interface.name) == 0) {
        client.pShm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (std::strcmp(pszInterface, wl_seat_interface.name) == 0 && !client.pSeat) {
        client.pSeat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
        // Added at once, because events that arrive for an object without a listener are dropped,
        // and the capabilities come right after the bind.
        wl_seat_add_listener(client.pSeat, &s_seatListener, &client);
    } else if (std::strcmp(pszInterface, xdg_wm_base_interface.name) == 0) {
        client.pWmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(client.pWmBase, &s_wmBaseListener, &client);
    } else if (std::strcmp(pszInterface, xdg_activation_v1_interface.name) == 0) {
        client.pActivation = static_cast<xdg_activation_v1*>(bind(&xdg_activation_v1_interface, 1));
    }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener s_registryListener = {OnGlobal, OnGlobalRemove};

void OnToplevelConfigure(void* pData, xdg_toplevel*, int32_t, int32_t, wl_array* pStates)
{
    Client& client = *static_cast<Client*>(pData);
    bool bActive = false;
    const auto* pState = static_cast<const uint32_t*>(pStates->data);
    // The array's size is in bytes: 8 means two states. Being active is one state among others, so
    // the whole list is searched.
    for (size_t i = 0; i < pStates->size / sizeof(uint32_t); ++i)
        bActive = bActive || pState[i] == XDG_TOPLEVEL_STATE_ACTIVATED;
    // A configure also comes for other changes, such as a new size, and must not repeat the line.
    if (bActive == client.bActive)
        return;
    client.bActive = bActive;
    Say(bActive ? "active" : "inactive");
    if (bActive && !client.bOnKey)
        AskForToken(client, client.nSerial);
}
void OnToplevelClose(void*, xdg_toplevel*) {}
// Later protocol versions add events that a window bound at version 1 never gets.
xdg_toplevel_listener ToplevelListener()
{
    // Value-initialised and filled by name, so it compiles with newer headers too, where the added
    // entries stay null.
    xdg_toplevel_listener listener{};
    listener.configure = OnToplevelConfigure;
    listener.close = OnToplevelClose;
    return listener;
}
const xdg_toplevel_listener s_toplevelListener = ToplevelListener();

void OnSurfaceConfigure(void*, xdg_surface* pXdgSurface, uint32_t nSerial)
{
    xdg_surface_ack_configure(pXdgSurface, nSerial);
}
const xdg_surface_listener s_xdgSurfaceListener = {OnSurfaceConfigure};

// A grey picture the size of a small terminal, so that the compositor maps the window.
wl_buffer* MakeBuffer(wl_shm* pShm, int nWidth, int nHeight)
{
    // Four bytes a pixel: 320 by 200 gives a stride of 1280 and 256000 bytes in all.
    const int nStride = nWidth * 4;
    const int nSize = nStride * nHeight;
    int fd = memfd_create("activation-client", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, nSize) != 0)
        return nullptr;
    void* pPixels = mmap(nullptr, static_cast<size_t>(nSize), PROT_WRITE, MAP_SHARED, fd, 0);
    if (pPixels == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    // The same byte everywhere makes red, green and blue equal, hence the grey; XRGB8888 ignores
    // the fourth byte.
    std::memset(pPixels, 0x80, static_cast<size_t>(nSize));
    munmap(pPixels, static_cast<size_t>(nSize));
    wl_shm_pool* pPool = wl_shm_create_pool(pShm, fd, nSize);
    wl_buffer* pBuffer =
        wl_shm_pool_create_buffer(pPool, 0, nWidth, nHeight, nStride, WL_SHM_FORMAT_XRGB8888);
    // The pool and the descriptor can go now: the buffer keeps the memory alive on the
    // compositor's side, and libwayland duplicated the descriptor when the request was made.
    wl_shm_pool_destroy(pPool);
    close(fd);
    return pBuffer;
}

} // namespace

int main(int argc, char** argv)
{
    // The listeners keep a pointer to this object, which works because all dispatching happens
    // inside main.
    Client client;
    client.bOnKey = argc > 1 && std::strcmp(argv[1], "key") == 0;
    wl_display* pDisplay = wl_display_connect(nullptr);
    if (pDisplay == nullptr) {
        std::fprintf(stderr, "activation_client: no Wayland display\n");
        return 1;
    }
    wl_registry_add_listener(wl_display_get_registry(pDisplay), &s_registryListener, &client);
    // The globals announced at connection have all been handled when this returns, so the check
    // below can rely on the pointers.
    wl_display_roundtrip(pDisplay);
    if (!client.pCompositor || !client.pShm || !client.pWmBase || !client.pSeat) {
        std::fprintf(stderr, "activation_client: the compositor lacks a core interface\n");
        return 1;
    }
    // Not fatal: the window still opens and reports its activated state, but no token will follow.
    if (!client.pActivation)
        Say("no-activation");

    client.pSurface = wl_compositor_create_surface(client.pCompositor);
    xdg_surface* pXdgSurface = xdg_wm_base_get_xdg_surface(client.pWmBase, client.pSurface);
    xdg_surface_add_listener(pXdgSurface, &s_xdgSurfaceListener, &client);
    xdg_toplevel* pToplevel = xdg_surface_get_toplevel(pXdgSurface);
    xdg_toplevel_add_listener(pToplevel, &s_toplevelListener, &client);
    xdg_toplevel_set_title(pToplevel, "launcher");
    xdg_toplevel_set_app_id(pToplevel, "launcher");
    // This commit without a buffer asks for the first configure. xdg-shell allows a buffer only
    // after that has been acknowledged, which OnSurfaceConfigure does during the roundtrip;
    // attaching earlier is a protocol error that ends the connection.
    wl_surface_commit(client.pSurface);
    wl_display_roundtrip(pDisplay);
    wl_surface_attach(client.pSurface, MakeBuffer(client.pShm, 320, 200), 0, 0);
    wl_surface_commit(client.pSurface);

    // Each call sends pending requests, waits for events and runs their handlers. It returns -1
    // once the connection is lost, the one way to the return below.
    while (wl_display_dispatch(pDisplay) >= 0) {
    }
    return 1;
}
