#include "shell/resident_frame.h"

#include "dialogs/about_dialog.h"
#include "dialogs/option_dialog.h"
#include "platform/ctl3d.h"
#include "platform/win_app.h"
#include "platform/window_class.h"
#include "resources/resource_ids.h"
#include "shell/calculator_dialog.h"

namespace {

const char kRestoreText[] = "ミルヴァンを使う("
                            "\x1E"
                            "R"
                            "\x1F"
                            "ｽ)";
const char kAboutText[] = "このミルヴァンについて...("
                          "\x1E"
                          "A"
                          "\x1F"
                          "ﾁ)";

} // namespace

CResidentFrame::CResidentFrame() : m_pDialog(nullptr)
{
    RegisterClass(MIRVANE_CLASS_NAME, IDI_MIRVANE);
    m_pDialog = new CCalculatorDialog;
    Create(MIRVANE_CLASS_NAME, AfxGetApp()->m_pszAppName);
    EditSystemMenu();
    // Posted, not sent: the calculator's owner is the main window, which this frame becomes
    // only after the constructor has returned.
    COptionDialog options;
    // A non-resident start opens the calculator at once; a resident one only prepares its dialog
    // for later.
    if (!options.m_bResident)
        PostMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    else
        CDialog::PrepareWhenIdle(IDD_CALCULATOR);
}

CResidentFrame::~CResidentFrame()
{
    delete m_pDialog;
    m_pDialog = nullptr;
    // Released last, so a second copy cannot take the class while the calculator object still
    // exists.
    UnregisterClass(MIRVANE_CLASS_NAME);
}

void CResidentFrame::EditSystemMenu()
{
    CMenu* pMenu = GetSystemMenu(FALSE);
    pMenu->ModifyMenu(SC_RESTORE, MF_BYCOMMAND | MF_STRING, SC_RESTORE, kRestoreText);
    // Both inserts go before SC_MOVE, so About lands above the new separator. SC_MOVE must stay in
    // the menu until they are done.
    pMenu->InsertMenu(SC_MOVE, MF_BYCOMMAND | MF_STRING, IDM_ABOUT, kAboutText);
    pMenu->InsertMenu(SC_MOVE, MF_BYCOMMAND | MF_SEPARATOR);
    pMenu->DeleteMenu(SC_SIZE, MF_BYCOMMAND);
    pMenu->DeleteMenu(SC_MAXIMIZE, MF_BYCOMMAND);
    pMenu->DeleteMenu(SC_MINIMIZE, MF_BYCOMMAND);
    DrawMenuBar();
}

const MessageMap* CResidentFrame::GetMessageMap() const
{
    using F = CResidentFrame;
    static const MessageMap map{CFrameWnd::GetThisMessageMap(),
                                {
                                    MapMessage(WM_QUERYENDSESSION, &F::OnQueryEndSession),
                                    MapMessage(WM_QUERYOPEN, &F::OnQueryOpen),
                                    MapMessage(WM_SYSCOLORCHANGE, &F::OnSysColorChange),
                                    MapMessage(WM_SYSCOMMAND, &F::OnSysCommand),
                                }};
    return &map;
}

bool CResidentFrame::HasCalculatorWindow() const
{
    return m_pDialog != nullptr && m_pDialog->GetSafeHwnd() != nullptr;
}

// Destroying the calculator window saves the settings, so nothing is lost whatever the
// session manager decides afterwards.
BOOL CResidentFrame::OnQueryEndSession()
{
    if (HasCalculatorWindow())
        m_pDialog->DestroyWindow();
    return TRUE;
}

BOOL CResidentFrame::OnQueryOpen()
{
    // Refusing keeps the window iconic; the request then comes back as SC_RESTORE.
    return FALSE;
}

void CResidentFrame::OnSysColorChange()
{
    Ctl3dColorChange();
}

// Restore is never passed on: the icon stays an icon and opens the calculator instead.
void CResidentFrame::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The low four bits are masked off, so 0xF122 is handled as 0xF120. A command of our own
    // matches here only if its low four bits are zero.
    switch (nID & 0xFFF0) {
    case SC_RESTORE:
        if (HasCalculatorWindow())
            m_pDialog->SetActiveWindow();
        else
            m_pDialog->OpenDialog();
        return;
    case IDM_ABOUT:
        ShowAbout();
        return;
    default:
        CFrameWnd::OnSysCommand(nID, lParam);
    }
}

void CResidentFrame::ShowAbout()
{
    if (HasCalculatorWindow()) {
        EnableWindow(FALSE);
        CAboutDialog dialog(m_pDialog);
        dialog.DoModal();
        // The calculator was disabled under the box: the keyboard goes back to its
        // expression, as after its own About button.
        if (HasCalculatorWindow())
            m_pDialog->GotoDlgCtrl(m_pDialog->GetDlgItem(IDC_EXPRESSION));
        EnableWindow(TRUE);
        return;
    }
    CAboutDialog dialog;
    dialog.DoModal();
}
