/*
 * Starts the platform layer for the calculator, hands the program to the resident frame as its
 * main window, and undoes the control styling at exit.
 */
#include "shell/mirvane_app.h"

#include "platform/ctl3d.h"
#include "resources/dialog_templates.h"
#include "resources/images.h"
#include "shell/resident_frame.h"

namespace {

const char kAppTitle[] = "ミルヴァン３号";
const char kAppID[] = "invalid.mirvane.Mirvane"; // the desktop entry's name

} // namespace

CMirvaneApp::CMirvaneApp() : CWinApp(kAppTitle) {}

CMirvaneApp::~CMirvaneApp() = default;

BOOL CMirvaneApp::InitInstance()
{
    SetAppID(kAppID);
    RegisterDialogTemplates();
    RegisterImages();
    Ctl3dRegister(m_hInstance);
    Ctl3dAutoSubclass(m_hInstance);
    auto* pFrame = new CResidentFrame;
    // The calculator dialog reaches the frame through this pointer, to disable it around its modal
    // dialogs and to send it WM_CLOSE.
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
