/*
 * Keeps a frame on the desktop as a tray icon and passes the user's actions to its window object
 * as system commands. ShowAs records whether the icon is wanted and starts a wait through the
 * event loop; ExposeWatch ends it, and ShowTrayIcon then decides again from the current state.
 * Commands are posted, not run at once, so the widget may be gone or disabled by delivery, and the
 * queued functions hold it by QPointer. After Detach no message goes to the window object.
 */
#include "platform/qt/tray_frame_widget.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include <memory>

#include "platform/qt/desktop_state.h"
#include "platform/qt/handles.h"
#include "platform/qt/widget_adapter.h"
#include "platform/wnd.h"

namespace {

// A window that is never exposed must not hold the icon back for good.
constexpr int kLongestWaitForScreenMs = 1000;

// Runs a function once every window shown so far is on the screen, or after a second.
class ExposeWatch : public QObject {
public:
    ExposeWatch(QObject* pContext, std::function<void()> fn)
        : QObject(pContext), m_fn(std::move(fn))
    {
        for (QWindow* pWindow : QGuiApplication::topLevelWindows()) {
            if (pWindow->isVisible() && !pWindow->isExposed()) {
                pWindow->installEventFilter(this);
                m_windows.push_back(pWindow);
            }
        }
        // With nothing to wait for, the function still runs from the event loop and not inside the
        // constructor. Otherwise this timer is the fallback.
        QTimer::singleShot(m_windows.empty() ? 0 : kLongestWaitForScreenMs, this,
                           [this]() { Finish(); });
    }

protected:
    bool eventFilter(QObject* /*pWatched*/, QEvent* pEvent) override
    {
        // The filter sees the event before the window does, so the check is left until the event
        // has been delivered.
        if (pEvent->type() == QEvent::Expose)
            QTimer::singleShot(0, this, [this]() { CheckAll(); });
        return false;
    }

private:
    void CheckAll()
    {
        for (const QPointer<QWindow>& pWindow : m_windows) {
            // A window destroyed or hidden in the meantime no longer counts.
            if (pWindow && pWindow->isVisible() && !pWindow->isExposed())
                return;
        }
        Finish();
    }
    void Finish()
    {
        // The timer and several queued checks can all get here, and deleteLater leaves the object
        // alive for a while; the flag makes the function run once.
        if (m_bDone)
            return;
        m_bDone = true;
        m_fn();
        deleteLater();
    }

    std::function<void()> m_fn;
    std::vector<QPointer<QWindow>> m_windows;
    bool m_bDone = false;
};

// The frame as its window object sees it.
class FrameAdapter : public WidgetAdapter {
public:
    explicit FrameAdapter(TrayFrameWidget* pWindow) : WidgetAdapter(pWindow, nullptr) {}
    void ShowAs(int nCmdShow) override { Frame()->ShowAs(nCmdShow); }
    void Detach() override { Frame()->Detach(); }
    bool RunsRequestFromOutside() const override { return Frame()->RunsRequestFromOutside(); }

private:
    TrayFrameWidget* Frame() const { return static_cast<TrayFrameWidget*>(Widget()); }
};

} // namespace

TrayFrameWidget::TrayFrameWidget(const QString& strTitle, const QIcon& icon,
                                 std::function<bool()> wantsTray)
    : QWidget(nullptr, Qt::Window),
      m_strTitle(strTitle),
      m_icon(icon),
      m_wantsTray(std::move(wantsTray)),
      m_pMenu(new QMenu(this)),
      m_pAdapter(new FrameAdapter(this))
{
    setWindowTitle(strTitle);
    setWindowIcon(icon);
    m_pMenu->setSeparatorsCollapsible(true);
    qApp->installEventFilter(this);
    connect(m_pMenu, &QMenu::aboutToShow, this, &TrayFrameWidget::menuAboutToShow);
}

TrayFrameWidget* TrayFrameWidget::Of(const CWnd* pFrame)
{
    return pFrame == nullptr ? nullptr : WidgetOf<TrayFrameWidget>(pFrame->GetSafeHwnd());
}

TrayFrameWidget::~TrayFrameWidget() = default;

CWnd* TrayFrameWidget::Frame() const
{
    // Null once detached, which is how PostCommand and eventFilter learn to send nothing more.
    return m_bDetached ? nullptr : WndOfWidget(this);
}

void TrayFrameWidget::Detach()
{
    m_bDetached = true;
    if (m_pTray != nullptr)
        m_pTray->hide();
}

// The frame itself is never a window: an icon window would stand beside the calculator
// and, on a desktop without a tray, could not be made to stay an icon.
void TrayFrameWidget::ShowAs(int nCmdShow)
{
    // Recorded even while there is no icon yet: ShowTrayIcon reads it after the wait, so an
    // SW_HIDE in between cancels the icon.
    m_bShownAsIcon = nCmdShow != SW_HIDE;
    if (m_pTray != nullptr) {
        m_pTray->setVisible(m_bShownAsIcon);
        return;
    }
    // A wait already under way serves a repeated call too; a second would only look for the tray
    // twice.
    if (!m_bShownAsIcon || m_bIconPending)
        return;
    m_bIconPending = true;
    // Posted after what the start has posted already (the calculator's opening), so the
    // tray is looked for once the calculator is up.
    QPointer<TrayFrameWidget> pGuard = this;
    QTimer::singleShot(0, this, [pGuard]() {
        new ExposeWatch(pGuard.data(), [pGuard]() {
            if (pGuard)
                pGuard->ShowTrayIcon();
        });
    });
}

void TrayFrameWidget::ShowTrayIcon()
{
    // Cleared before the checks, so that the search counts as over whatever they decide and a
    // later ShowAs can start another. The callback comes last and is asked only if an icon is
    // still wanted and missing.
    m_bIconPending = false;
    if (m_bDetached || !m_bShownAsIcon || m_pTray != nullptr || !m_wantsTray())
        return;
    m_pTray = new QSystemTrayIcon(m_icon, this);
    m_pTray->setToolTip(m_strTitle);
    m_pTray->setContextMenu(m_pMenu);
    connect(m_pTray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Other reasons, such as the request for the context menu, must not restore the
                // window.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    PostCommand(SC_RESTORE);
            });
    m_pTray->show();
}

void TrayFrameWidget::PostCommand(UINT nID, bool bFromOutside)
{
    if (Frame() == nullptr || !isEnabled())
        return;
    QPointer<TrayFrameWidget> pGuard = this;
    QTimer::singleShot(0, this, [pGuard, nID, bFromOutside]() {
        CWnd* pFrame = pGuard ? pGuard->Frame() : nullptr;
        if (pFrame == nullptr || !pGuard->isEnabled())
            return;
        // Raised only around this one message, so that the adapter reports an outside request just
        // while its command runs.
        pGuard->m_bFromOutside = bFromOutside;
        pFrame->SendMessage(WM_SYSCOMMAND, nID);
        // The command may have destroyed the widget.
        if (pGuard)
            pGuard->m_bFromOutside = false;
    });
}

void TrayFrameWidget::ActivateFromOutside(CWnd* pWnd)
{
    m_bFromOutside = true;
    pWnd->SetActiveWindow();
    m_bFromOutside = false;
}

bool TrayFrameWidget::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The application hears of a new desktop palette once; windows hear of it in other ways.
    if (pWatched == qApp && pEvent->type() == QEvent::ApplicationPaletteChange) {
        if (CWnd* pFrame = Frame())
            pFrame->SendMessage(WM_SYSCOLORCHANGE);
    }
    // It only listens: returning true would keep the event from its receiver.
    return false;
}

void TrayFrameWidget::changeEvent(QEvent* pEvent)
{
    QWidget::changeEvent(pEvent);
    if (pEvent->type() == QEvent::EnabledChange) {
        // The menu follows the frame, in step with PostCommand, which refuses commands while the
        // frame is disabled.
        m_pMenu->setEnabled(isEnabled());
        emit enabledChanged();
    }
}
