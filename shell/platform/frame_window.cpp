/*
 * Turns what the user does to the icon into window messages for the CWnd behind it. With a tray,
 * ShowAs switches only the tray icon and leaves the widget unshown; without one, the widget is a
 * minimised window, and a null m_pTray tells the two apart. Clicks, restoring and closing become
 * WM_SYSCOMMAND only while the widget is enabled, and nothing is forwarded after Detach.
 */
#include "shell/platform/frame_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include "shell/platform/wnd.h"

FrameWindow::FrameWindow(const QString& strTitle, const QIcon& icon, bool bUseTray)
    : QWidget(nullptr, Qt::Window), m_pMenu(new QMenu(this))
{
    setWindowTitle(strTitle);
    setWindowIcon(icon);
    m_pMenu->setSeparatorsCollapsible(true);
    qApp->installEventFilter(this);
    connect(m_pMenu, &QMenu::aboutToShow, this, &FrameWindow::menuAboutToShow);
    if (bUseTray) {
        m_pTray = new QSystemTrayIcon(icon, this);
        m_pTray->setToolTip(strTitle);
        m_pTray->setContextMenu(m_pMenu);
        connect(m_pTray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                RequestRestore();
        });
        return;
    }
    // Without a tray the window stands for the icon: the picture and the title under it.
    auto* pLayout = new QHBoxLayout(this);
    auto* pPicture = new QLabel(this);
    pPicture->setPixmap(icon.pixmap(32, 32));
    pLayout->addWidget(pPicture);
    pLayout->addWidget(new QLabel(strTitle, this));
}

FrameWindow::~FrameWindow() = default;

CWnd* FrameWindow::Frame() const
{
    return m_bDetached ? nullptr : CWnd::FromHandle(this);
}

void FrameWindow::Detach()
{
    m_bDetached = true;
    if (m_pTray != nullptr)
        m_pTray->hide();
}

void FrameWindow::ShowAs(int nCmdShow)
{
    if (m_pTray != nullptr) {
        m_pTray->setVisible(nCmdShow != SW_HIDE);
        return;
    }
    if (nCmdShow == SW_HIDE) {
        hide();
        return;
    }
    // The window is only ever an icon.
    setAttribute(Qt::WA_ShowWithoutActivating, nCmdShow == SW_SHOWMINNOACTIVE);
    showMinimized();
    // changeEvent compares against this to tell a restore from other state changes.
    m_bWasMinimized = true;
}

void FrameWindow::RequestRestore()
{
    // Posted, not sent: the click's handler returns before the frame acts on the command.
    if (CWnd* pFrame = Frame(); pFrame != nullptr && isEnabled())
        pFrame->PostMessage(WM_SYSCOMMAND, SC_RESTORE);
}

bool FrameWindow::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The application hears of a new desktop palette once; windows hear of it in other ways.
    if (pWatched == qApp && pEvent->type() == QEvent::ApplicationPaletteChange) {
        if (CWnd* pFrame = Frame())
            pFrame->SendMessage(WM_SYSCOLORCHANGE);
    }
    // False lets the event go on to its receiver; the filter only listens.
    return false;
}

void FrameWindow::changeEvent(QEvent* pEvent)
{
    QWidget::changeEvent(pEvent);
    if (pEvent->type() == QEvent::EnabledChange) {
        // The tray opens the menu without passing the check in contextMenuEvent, so the menu
        // itself has to be disabled.
        m_pMenu->setEnabled(isEnabled());
        return;
    }
    if (pEvent->type() != QEvent::WindowStateChange || m_pTray != nullptr)
        return;
    bool bMinimized = isMinimized();
    // Was an icon, is none now and is visible: the window is being opened. When ShowAs makes it an
    // icon again, bMinimized is true here, so a refusal does not set off another round.
    bool bRestoring = m_bWasMinimized && !bMinimized && isVisible();
    m_bWasMinimized = bMinimized;
    CWnd* pFrame = Frame();
    if (!bRestoring || pFrame == nullptr || pFrame->SendMessage(WM_QUERYOPEN))
        return;
    // Refused: back to an icon, and the request is the restore command.
    QTimer::singleShot(0, this, [this]() {
        // Detach may come between the timer's start and its firing; a widget destroyed by then
        // gets no call, since it is the timer's context.
        if (!m_bDetached)
            ShowAs(SW_SHOWMINNOACTIVE);
    });
    if (isEnabled())
        pFrame->PostMessage(WM_SYSCOMMAND, SC_RESTORE);
}

void FrameWindow::closeEvent(QCloseEvent* pEvent)
{
    // Qt hides a window whose close event is accepted; here the frame decides, through SC_CLOSE,
    // what closing does.
    pEvent->ignore();
    if (CWnd* pFrame = Frame(); pFrame != nullptr && isEnabled())
        pFrame->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
}

void FrameWindow::contextMenuEvent(QContextMenuEvent* pEvent)
{
    if (isEnabled())
        m_pMenu->popup(pEvent->globalPos());
}

void FrameWindow::mouseDoubleClickEvent(QMouseEvent* /*pEvent*/)
{
    RequestRestore();
}
