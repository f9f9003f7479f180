// Times a program's start to the first complete frame of a window; the display comes from
// $DISPLAY, and no compositor may run (X Damage on the root window then reports every draw).
//
//   summon_frame summon TITLE CLASS program [args...]
//     For a second start while a resident copy runs: the window belongs to the running copy.
//     Once timed, the window is closed with Esc (through XTest; WM_DELETE_WINDOW if the key
//     found no focus) and waited for until it is unmapped.
//
//   summon_frame start TITLE CLASS program [args...]
//     For a fresh start: once timed, the program is ended.
//
// The window is a top-level dialog with that title and that WM_CLASS class. Its content is
// read (XGetImage) at every damage that touches it; the complete frame is the content it
// settles on (no change for 250 ms, the caret's blink aside), and its time the first damage
// after which the window shows that content. Prints, in milliseconds from fork:
//   "<complete frame> <mapped> <first draw> <the started program's exit or -1> <draws>"
// With $SUMMON_FRAME_SHOT set, the settled content is written there as a PPM image; with
// $SUMMON_FRAME_GRABS naming a folder, every grab is written there as N.ppm.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/spawn.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSettleMs = 250;
constexpr double kGiveUpMs = 20000;
// What may differ between two grabs of the same frame: the caret, a line at most this big.
constexpr int kCaretWidth = 4;
constexpr int kCaretHeight = 40;

Clock::time_point g_start;

double Now()
{
    return std::chrono::duration<double, std::milli>(Clock::now() - g_start).count();
}

int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

std::string Property(Display* pDisplay, Window window, const char* pszName, Atom type)
{
    Atom actual;
    int format;
    unsigned long nItems, nAfter;
    unsigned char* pData = nullptr;
    std::string str;
    if (XGetWindowProperty(pDisplay, window, XInternAtom(pDisplay, pszName, False), 0, 1024, False,
                           type, &actual, &format, &nItems, &nAfter, &pData) == Success &&
        pData != nullptr) {
        str.assign(reinterpret_cast<char*>(pData), nItems * static_cast<unsigned long>(format / 8));
        XFree(pData);
    }
    return str;
}

bool IsTheWindow(Display* pDisplay, Window window, const char* pszTitle, const char* pszClass)
{
    if (Property(pDisplay, window, "_NET_WM_NAME", XInternAtom(pDisplay, "UTF8_STRING", False)) !=
        pszTitle)
        return false;
    XClassHint hint{};
    if (!XGetClassHint(pDisplay, window, &hint))
        return false;
    bool bClass = hint.res_class != nullptr && std::strcmp(hint.res_class, pszClass) == 0;
    XFree(hint.res_name);
    XFree(hint.res_class);
    if (!bClass)
        return false;
    std::string strTypes = Property(pDisplay, window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    const Atom dialog = XInternAtom(pDisplay, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    for (size_t i = 0; i + sizeof(long) <= strTypes.size(); i += sizeof(long)) {
        long nAtom;
        std::memcpy(&nAtom, strTypes.data() + i, sizeof nAtom);
        if (static_cast<Atom>(nAtom) == dialog)
            return true;
    }
    return false;
}

struct Frame {
    double dTime;
    std::vector<unsigned int> pixels;
};

// Equal but for a caret's worth of pixels.
bool SameFrame(const Frame& a, const Frame& b, int nWidth)
{
    if (a.pixels.size() != b.pixels.size())
        return false;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        if (a.pixels[i] == b.pixels[i])
            continue;
        int x = static_cast<int>(i) % nWidth, y = static_cast<int>(i) / nWidth;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        if (x1 - x0 >= kCaretWidth || y1 - y0 >= kCaretHeight)
            return false;
    }
    return true;
}

class Watch {
public:
    Watch(Display* pDisplay, const char* pszTitle, const char* pszClass)
        : m_pDisplay(pDisplay), m_pszTitle(pszTitle), m_pszClass(pszClass)
    {
        m_root = DefaultRootWindow(pDisplay);
        int nError;
        XDamageQueryExtension(pDisplay, &m_nDamageBase, &nError);
        XSelectInput(pDisplay, m_root, SubstructureNotifyMask);
        XDamageCreate(pDisplay, m_root, XDamageReportRawRectangles);
        XSync(pDisplay, False);
    }

    // The window's complete frame; false when none came in time.
    bool WaitForFrame(pid_t pid)
    {
        for (;;) {
            while (XPending(m_pDisplay)) {
                XEvent event;
                XNextEvent(m_pDisplay, &event);
                Handle(event);
            }
            if (m_dExit < 0) {
                int nStatus;
                if (waitpid(pid, &nStatus, WNOHANG) == pid)
                    m_dExit = Now();
            }
            if (!m_frames.empty() && Now() - m_dLastChange >= kSettleMs)
                return true;
            if (Now() > kGiveUpMs)
                return false;
            pollfd pfd{ConnectionNumber(m_pDisplay), POLLIN, 0};
            poll(&pfd, 1, 2);
        }
    }

    // The first grab that shows the settled content.
    void Report(pid_t pid)
    {
        const Frame& last = m_frames.back();
        double dComplete = last.dTime;
        for (const Frame& frame : m_frames) {
            if (SameFrame(frame, last, m_nWidth)) {
                dComplete = frame.dTime;
                break;
            }
        }
        if (m_dExit < 0) {
            int nStatus;
            if (waitpid(pid, &nStatus, WNOHANG) == pid)
                m_dExit = Now();
        }
        std::printf("%.2f %.2f %.2f %.2f %zu\n", dComplete, m_dMapped, m_frames.front().dTime,
                    m_dExit, m_frames.size());
        if (const char* pszShot = std::getenv("SUMMON_FRAME_SHOT"))
            WriteImage(pszShot, last);
        if (const char* pszFolder = std::getenv("SUMMON_FRAME_GRABS")) {
            for (size_t i = 0; i < m_frames.size(); ++i) {
                size_t nDiffer = 0;
                for (size_t j = 0; j < last.pixels.size() && j < m_frames[i].pixels.size(); ++j)
                    nDiffer += m_frames[i].pixels[j] != last.pixels[j];
                std::fprintf(stderr, "grab %zu at %.2f ms: %zu pixels differ from the last\n", i,
                             m_frames[i].dTime, nDiffer);
                WriteImage((std::string(pszFolder) + "/" + std::to_string(i) + ".ppm").c_str(),
                           m_frames[i]);
            }
        }
    }

    // Esc as the user presses it; WM_DELETE_WINDOW when the window does not have the keys.
    bool Close()
    {
        Window focus;
        int nRevert;
        XGetInputFocus(m_pDisplay, &focus, &nRevert);
        if (focus == m_window || IsInside(focus)) {
            KeyCode key = XKeysymToKeycode(m_pDisplay, XK_Escape);
            XTestFakeKeyEvent(m_pDisplay, key, True, CurrentTime);
            XTestFakeKeyEvent(m_pDisplay, key, False, CurrentTime);
        } else {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = m_window;
            event.xclient.message_type = XInternAtom(m_pDisplay, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] =
                static_cast<long>(XInternAtom(m_pDisplay, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(m_pDisplay, m_window, False, NoEventMask, &event);
        }
        XFlush(m_pDisplay);
        return WaitForUnmap();
    }

    void Release()
    {
        if (m_pImage != nullptr)
            FreeImage();
    }

    bool WaitForUnmap()
    {
        const double dUntil = Now() + 5000;
        while (Now() < dUntil) {
            while (XPending(m_pDisplay)) {
                XEvent event;
                XNextEvent(m_pDisplay, &event);
                if ((event.type == UnmapNotify && event.xunmap.window == m_window) ||
                    (event.type == DestroyNotify && event.xdestroywindow.window == m_window))
                    return true;
            }
            pollfd pfd{ConnectionNumber(m_pDisplay), POLLIN, 0};
            poll(&pfd, 1, 10);
        }
        return false;
    }

private:
    bool IsInside(Window window)
    {
        Window root, parent, *pChildren = nullptr;
        unsigned int nChildren;
        while (window != None && window != m_root) {
            if (!XQueryTree(m_pDisplay, window, &root, &parent, &pChildren, &nChildren))
                return false;
            if (pChildren != nullptr)
                XFree(pChildren);
            if (parent == m_window)
                return true;
            window = parent;
        }
        return false;
    }

    void Handle(const XEvent& event)
    {
        if (event.type == m_nDamageBase + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            OnDamage(damage.area);
            return;
        }
        Window candidate = None;
        if (event.type == ReparentNotify)
            candidate = event.xreparent.window;
        else if (event.type == MapNotify)
            candidate = event.xmap.window;
        if (m_window == None && candidate != None &&
            IsTheWindow(m_pDisplay, candidate, m_pszTitle, m_pszClass)) {
            m_window = candidate;
            XSelectInput(m_pDisplay, m_window, StructureNotifyMask);
        }
        if (m_window != None && m_dMapped < 0 && Viewable())
            m_dMapped = Now();
    }

    bool Viewable()
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_pDisplay, m_window, &attributes))
            return false;
        if (attributes.map_state != IsViewable)
            return false;
        Window child;
        XTranslateCoordinates(m_pDisplay, m_window, m_root, 0, 0, &m_nX, &m_nY, &child);
        m_nWidth = attributes.width;
        m_nHeight = attributes.height;
        m_pVisual = attributes.visual;
        m_nDepth = attributes.depth;
        return true;
    }

    void OnDamage(const XRectangle& area)
    {
        // Taken when read; a time can only be late, never early.
        double dTime = Now();
        if (m_window == None || m_dMapped < 0 || !Viewable())
            return;
        if (area.x >= m_nX + m_nWidth || area.x + area.width <= m_nX ||
            area.y >= m_nY + m_nHeight || area.y + area.height <= m_nY)
            return;
        XImage* pImage = Grab();
        if (pImage == nullptr)
            return;
        Frame frame{dTime, {}};
        frame.pixels.reserve(static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight));
        for (int y = 0; y < m_nHeight; ++y) {
            const char* pRow = pImage->data + static_cast<ptrdiff_t>(y) * pImage->bytes_per_line;
            for (int x = 0; x < m_nWidth; ++x) {
                unsigned int nPixel;
                if (pImage->bits_per_pixel == 32)
                    std::memcpy(&nPixel, pRow + 4 * x, 4);
                else
                    nPixel = static_cast<unsigned int>(XGetPixel(pImage, x, y));
                frame.pixels.push_back(nPixel);
            }
        }
        // Damage that came in with the reply was done before the grab, and is in it: the
        // content is then only known to stand at the reply.
        if (DamageQueued())
            dTime = Now();
        if (m_frames.empty() || !SameFrame(frame, m_frames.back(), m_nWidth))
            m_dLastChange = dTime;
        m_frames.push_back(std::move(frame));
    }

    // Through shared memory: the grab is quick, so that few later events wait behind it.
    XImage* Grab()
    {
        if (m_pImage != nullptr && (m_pImage->width != m_nWidth || m_pImage->height != m_nHeight))
            FreeImage();
        if (m_pImage == nullptr) {
            m_pImage = XShmCreateImage(m_pDisplay, m_pVisual, static_cast<unsigned>(m_nDepth),
                                       ZPixmap, nullptr, &m_shm, static_cast<unsigned>(m_nWidth),
                                       static_cast<unsigned>(m_nHeight));
            if (m_pImage == nullptr)
                return nullptr;
            m_shm.shmid = shmget(IPC_PRIVATE,
                                 static_cast<size_t>(m_pImage->bytes_per_line) *
                                     static_cast<size_t>(m_nHeight),
                                 IPC_CREAT | 0600);
            m_shm.shmaddr = m_pImage->data = static_cast<char*>(shmat(m_shm.shmid, nullptr, 0));
            m_shm.readOnly = False;
            XShmAttach(m_pDisplay, &m_shm);
            XSync(m_pDisplay, False);
            shmctl(m_shm.shmid, IPC_RMID, nullptr); // goes with the last detach
        }
        if (!XShmGetImage(m_pDisplay, m_window, m_pImage, 0, 0, AllPlanes))
            return nullptr;
        return m_pImage;
    }

    void FreeImage()
    {
        XShmDetach(m_pDisplay, &m_shm);
        XDestroyImage(m_pImage);
        shmdt(m_shm.shmaddr);
        m_pImage = nullptr;
    }

    static Bool IsDamage(Display*, XEvent* pEvent, XPointer pBase)
    {
        if (pEvent->type == *reinterpret_cast<int*>(pBase) + XDamageNotify)
            *reinterpret_cast<int*>(pBase + sizeof(int)) = 1;
        return False;
    }

    bool DamageQueued()
    {
        int aBaseAndFound[2] = {m_nDamageBase, 0};
        XEvent event;
        XCheckIfEvent(m_pDisplay, &event, IsDamage, reinterpret_cast<XPointer>(aBaseAndFound));
        return aBaseAndFound[1] != 0;
    }

    void WriteImage(const char* pszPath, const Frame& frame)
    {
        FILE* pFile = std::fopen(pszPath, "wb");
        if (pFile == nullptr)
            return;
        std::fprintf(pFile, "P6\n%d %d\n255\n", m_nWidth, m_nHeight);
        for (unsigned int nPixel : frame.pixels) {
            unsigned char rgb[3] = {static_cast<unsigned char>(nPixel >> 16),
                                    static_cast<unsigned char>(nPixel >> 8),
                                    static_cast<unsigned char>(nPixel)};
            std::fwrite(rgb, 1, 3, pFile);
        }
        std::fclose(pFile);
    }

    Display* m_pDisplay;
    const char* m_pszTitle;
    const char* m_pszClass;
    Window m_root;
    Window m_window = None;
    int m_nDamageBase = 0;
    int m_nX = 0, m_nY = 0, m_nWidth = 0, m_nHeight = 0;
    Visual* m_pVisual = nullptr;
    int m_nDepth = 0;
    XImage* m_pImage = nullptr;
    XShmSegmentInfo m_shm{};
    double m_dMapped = -1;
    double m_dExit = -1;
    double m_dLastChange = 0;
    std::vector<Frame> m_frames;
};

int Run(bool bSummon, const char* pszTitle, const char* pszClass, char** argv)
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr) {
        std::fprintf(stderr, "summon_frame: no display\n");
        return 2;
    }
    // A window can go between an event and the request that looks at it.
    XSetErrorHandler(IgnoreErrors);
    Watch watch(pDisplay, pszTitle, pszClass);
    g_start = Clock::now();
    const pid_t pid = Spawn(argv);
    const bool bFrame = watch.WaitForFrame(pid);
    if (bFrame)
        watch.Report(pid);
    else
        std::fprintf(stderr, "summon_frame: no frame of \"%s\" (%s) came\n", pszTitle, pszClass);
    bool bClosed = true;
    if (bSummon && bFrame) {
        bClosed = watch.Close();
        waitpid(pid, nullptr, 0);
    } else {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    watch.Release();
    XCloseDisplay(pDisplay);
    if (!bClosed)
        std::fprintf(stderr, "summon_frame: the window did not close\n");
    return bFrame && bClosed ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && (std::strcmp(argv[1], "summon") == 0 || std::strcmp(argv[1], "start") == 0))
        return Run(std::strcmp(argv[1], "summon") == 0, argv[2], argv[3], argv + 4);
    std::fprintf(stderr, "usage: summon_frame summon|start TITLE CLASS program [args...]\n");
    return 2;
}
