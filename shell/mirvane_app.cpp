#include "shell/mirvane_app.h"

#include <cstdio> // not iostreams: their set-up alone costs a quarter megabyte resident

#include "resources/dialog_templates.h"
#include "resources/images.h"
#include "shell/platform/ctl3d.h"
#include "shell/platform/request_channel.h"
#include "shell/platform/window_class.h"
#include "shell/resident_frame.h"
#include "shell/start_options.h"

namespace {

const char kAppTitle[] = "ミルヴァン３号";
const char kAppID[] = "invalid.mirvane.Mirvane"; // the desktop entry's name

const char kNotRunning[] = "mirvane: no copy of the calculator is running";
const char kBusy[] =
    "mirvane: the running calculator has a dialog open and cannot take the request now";
const char kNoAnswer[] = "mirvane: the running calculator does not answer";

} // namespace

CMirvaneApp::CMirvaneApp() : CWinApp(kAppTitle) {}

CMirvaneApp::~CMirvaneApp() = default;

std::optional<int> CMirvaneApp::PreInitInstance(int argc, char** argv)
{
    CStartOptions options;
    if (!options.Parse(argc, argv)) {
        std::fprintf(stderr, "mirvane: %s; mirvane --help lists the options\n",
                     options.GetError().c_str());
        return 2;
    }
    switch (options.GetAction()) {
    case CStartOptions::HELP:
        std::fputs(CStartOptions::Usage(), stdout);
        return 0;
    case CStartOptions::VERSION:
        std::printf("%s\n", CStartOptions::VersionLine().c_str());
        return 0;
    case CStartOptions::ABOUT:
        return AskRunningCopy(CResidentFrame::IDM_ABOUT);
    case CStartOptions::QUIT:
        return AskRunningCopy(SC_CLOSE);
    default:
        return StartOrRestore();
    }
}

// A second copy asks the running one to do what the icon's restore entry does (without a
// tray, starting again is how a resident copy is reached), then ends with -1 whatever the
// answer. Taking the lock here, before the display is opened, keeps a refused copy off it.
std::optional<int> CMirvaneApp::StartOrRestore()
{
    if (!FindWindow(CResidentFrame::CLASS_NAME, nullptr))
        return std::nullopt;
    CRequestChannel::Send(CResidentFrame::CLASS_NAME, CRequestChannel::FromEnvironment(SC_RESTORE));
    return -1;
}

int CMirvaneApp::AskRunningCopy(UINT nCommand)
{
    if (!FindWindow(CResidentFrame::CLASS_NAME, nullptr)) {
        UnregisterClass(CResidentFrame::CLASS_NAME); // taken by asking; this copy does not run
        std::fprintf(stderr, "%s\n", kNotRunning);
        return 1;
    }
    switch (CRequestChannel::Send(CResidentFrame::CLASS_NAME,
                                  CRequestChannel::FromEnvironment(nCommand))) {
    case CRequestChannel::Reply::Taken:
        return 0;
    case CRequestChannel::Reply::Ignored:
        std::fprintf(stderr, "%s\n", kBusy);
        return 1;
    default:
        std::fprintf(stderr, "%s\n", kNoAnswer);
        return 1;
    }
}

BOOL CMirvaneApp::InitInstance()
{
    SetAppID(kAppID);
    RegisterDialogTemplates();
    RegisterImages();
    Ctl3dRegister(m_hInstance);
    Ctl3dAutoSubclass(m_hInstance);
    auto* pFrame = new CResidentFrame;
    m_pMainWnd = pFrame;
    pFrame->ShowWindow(SW_SHOWMINNOACTIVE);
    pFrame->UpdateWindow();
    return TRUE;
}

int CMirvaneApp::ExitInstance()
{
    Ctl3dUnregister(m_hInstance);
    return CWinApp::ExitInstance();
}
