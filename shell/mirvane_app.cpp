#include "shell/mirvane_app.h"

#include "resources/dialog_templates.h"
#include "resources/images.h"
#include "shell/platform/ctl3d.h"
#include "shell/platform/window_class.h"
#include "shell/resident_frame.h"

namespace {

const char kAppTitle[] = "ミルヴァン３号";
const char kFrameClassName[] = "MirvaneFrameClass";

} // namespace

CMirvaneApp::CMirvaneApp() : CWinApp(kAppTitle) {}

CMirvaneApp::~CMirvaneApp() = default;

// A second copy ends here, silently: the running one is neither shown nor told anything.
BOOL CMirvaneApp::InitInstance()
{
    if (FindWindow(kFrameClassName, nullptr))
        return FALSE;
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
