#include "platform/frame_wnd.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include "platform/dialog.h"
#include "platform/qt/caption_text.h"
#include "platform/qt/desktop_state.h"
#include "platform/qt/handles.h"
#include "platform/qt/startup_notice.h"
#include "platform/qt/tray_frame_widget.h"
#include "platform/request_channel.h"
#include "platform/resource_lookup.h"
#include "platform/window_class.h"

struct CFrameWnd::Shell {
    CString strClassName;
    CRequestChannel channel;
};

namespace {

const char kCommandProperty[] = "mirvaneCommand";
CFrameWnd::TrayMode g_trayMode = CFrameWnd::TrayMode::Auto;

bool WantsTray()
{
    switch (g_trayMode) {
    case CFrameWnd::TrayMode::Tray:
        return true;
    case CFrameWnd::TrayMode::NoTray:
        return false;
    default:
        // Under X11 a tray that starts later takes an icon that is already there.
        return QGuiApplication::platformName() == QLatin1String("xcb") ||
               QSystemTrayIcon::isSystemTrayAvailable();
    }
}

} // namespace

CFrameWnd::CFrameWnd()
{
    ResetSystemMenu();
}

CFrameWnd::~CFrameWnd() = default; // CWnd's destructor lets a remaining window go

void CFrameWnd::SetTrayMode(TrayMode mode)
{
    g_trayMode = mode;
}

BOOL CFrameWnd::Create(const char* lpszClassName, const char* lpszWindowName)
{
    if (m_hWnd)
        return FALSE;
    m_pShell = std::make_unique<Shell>();
    m_pShell->strClassName = lpszClassName != nullptr ? lpszClassName : "";
    HICON hIcon = LoadIcon(GetClassIconID(m_pShell->strClassName.c_str()));
    QIcon icon = hIcon != nullptr ? *IconOf(hIcon) : QIcon();
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
    auto* pWindow = new TrayFrameWidget(
        CaptionToPlainText(lpszWindowName != nullptr ? lpszWindowName : ""), icon, WantsTray);
    AttachWindow(HandleOf(pWindow->Adapter()), nullptr);
    // While the window is this frame's, the frame is there: it goes only after its window.
    QObject::connect(pWindow, &TrayFrameWidget::menuAboutToShow, pWindow, [this, pWindow]() {
        if (WndOfWidget(pWindow) == this)
            RebuildMenuWidget();
    });
    QObject::connect(pWindow, &TrayFrameWidget::enabledChanged, pWindow, [this, pWindow]() {
        if (WndOfWidget(pWindow) == this)
            UpdateMenuEnabled();
    });
    RebuildMenuWidget();
    // The channel belongs to the holder of the class; RegisterClass says whether we are.
    const char* pszClass = m_pShell->strClassName.c_str();
    if (RegisterClass(pszClass, GetClassIconID(pszClass))) {
        QPointer<TrayFrameWidget> pGuard = pWindow;
        m_pShell->channel.Listen(pszClass, [this, pGuard](const CRequestChannel::Request& request) {
            // The other copy has ended its part; its launcher waits no longer, taken or not.
            platform_internal::CompleteStartup(request.strStartupId);
            if (WndOfWidget(pGuard.data()) != this || !CanTakeRequest(request.nCommand))
                return CRequestChannel::Action();
            return CRequestChannel::Action([this, pGuard, request]() {
                if (WndOfWidget(pGuard.data()) == this)
                    TakeRequest(request.nCommand, request.strActivationToken);
            });
        });
    }
    return TRUE;
}

// Another copy may ask only for what the menu offers. While a modal dialog runs, the menu
// cannot be used, but the user who asked from outside still gets an answer: Close cancels
// the dialogs and then closes, anything else brings the dialog that runs to the front.
bool CFrameWnd::CanTakeRequest(UINT nID) const
{
    if (TrayFrameWidget::Of(this) == nullptr || !OffersCommand(nID))
        return false;
    return IsWindowEnabled() || CDialog::GetRunningModal() != nullptr;
}

void CFrameWnd::TakeRequest(UINT nID, const CString& strActivationToken)
{
    TrayFrameWidget* pWindow = TrayFrameWidget::Of(this);
    if (pWindow == nullptr || !CanTakeRequest(nID))
        return;
    CDialog* pModal = CDialog::GetRunningModal();
    // Qt hands the token to the compositor with the next activation, which the command makes.
    if (!strActivationToken.empty())
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(strActivationToken));
    if (pModal == nullptr) {
        pWindow->PostCommand(nID, true);
    } else if (nID == SC_CLOSE) {
        CDialog::CancelRunningModals();
        CloseOnceModalsEnd();
    } else {
        pWindow->ActivateFromOutside(pModal);
    }
}

// The dialogs' handlers finish first (they re-enable the frame on their way out); the close
// comes once the last modal loop has returned.
void CFrameWnd::CloseOnceModalsEnd()
{
    TrayFrameWidget* pWindow = TrayFrameWidget::Of(this);
    if (pWindow == nullptr)
        return;
    QPointer<TrayFrameWidget> pGuard = pWindow;
    QTimer::singleShot(0, pWindow, [this, pGuard]() {
        if (!pGuard || WndOfWidget(pGuard.data()) != this)
            return;
        if (CDialog::GetRunningModal() != nullptr || !IsWindowEnabled()) {
            CloseOnceModalsEnd();
            return;
        }
        pGuard->PostCommand(SC_CLOSE, true);
    });
}

CMenu* CFrameWnd::GetSystemMenu(BOOL bRevert)
{
    if (bRevert) {
        ResetSystemMenu();
        RebuildMenuWidget();
    }
    return &m_systemMenu;
}

void CFrameWnd::DrawMenuBar()
{
    RebuildMenuWidget();
}

void CFrameWnd::RebuildMenuWidget()
{
    TrayFrameWidget* pWindow = TrayFrameWidget::Of(this);
    if (pWindow == nullptr)
        return;
    QMenu* pMenu = pWindow->Menu();
    pMenu->clear();
    // A separator shows only between two shown items: hidden items leave none doubled.
    bool bSeparatorDue = false;
    for (const CMenu::Item& item : m_systemMenu.GetItems()) {
        if (item.bHidden)
            continue;
        if (item.bSeparator) {
            bSeparatorDue = !pMenu->actions().isEmpty();
            continue;
        }
        if (bSeparatorDue)
            pMenu->addSeparator();
        bSeparatorDue = false;
        QAction* pAction = pMenu->addAction(CaptionToMnemonicText(item.strText));
        pAction->setProperty(kCommandProperty, item.nID);
        UINT nID = item.nID;
        QPointer<TrayFrameWidget> pGuard = pWindow;
        // Posted: a command may open a modal dialog, which should not run inside the menu.
        QObject::connect(pAction, &QAction::triggered, pWindow, [pGuard, nID]() {
            if (pGuard)
                pGuard->PostCommand(nID);
        });
    }
    UpdateMenuEnabled();
}

// Each entry itself: a tray that shows the menu over D-Bus copies the entries, not the
// menu's own state.
void CFrameWnd::UpdateMenuEnabled()
{
    TrayFrameWidget* pWindow = TrayFrameWidget::Of(this);
    if (pWindow == nullptr)
        return;
    bool bFrameEnabled = pWindow->isEnabled();
    for (QAction* pAction : pWindow->Menu()->actions()) {
        if (pAction->isSeparator())
            continue;
        UINT nID = pAction->property(kCommandProperty).toUInt();
        bool bGrayed = false;
        for (const CMenu::Item& item : m_systemMenu.GetItems()) {
            if (!item.bSeparator && item.nID == nID)
                bGrayed = item.bGrayed;
        }
        pAction->setEnabled(bFrameEnabled && !bGrayed);
    }
}
