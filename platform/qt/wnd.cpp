#include "platform/wnd.h"

#include <QApplication>
#include <QVariant>
#include <QWindow>

#include "platform/qt/announcement_widget.h"
#include "platform/qt/desktop_state.h"
#include "platform/qt/handles.h"
#include "platform/qt/std_text.h"
#include "platform/qt/widget_adapter.h"
#include "platform/user_language.h"

namespace {

const char kPlacedProperty[] = "mirvanePlacedAt";

// A window's place is its client area's corner, as Qt reads and sets it: the frame's size
// is the window manager's and may be learnt only later, so a position taken from the frame
// would not be the one given back. Where windows cannot be placed (Wayland), it is where
// the program last asked for it.
QPoint WindowCorner(const QWidget* pWindow)
{
    if (!platform_internal::CanPlaceWindows()) {
        QVariant placed = pWindow->property(kPlacedProperty);
        return placed.isValid() ? placed.toPoint() : QPoint();
    }
    return pWindow->geometry().topLeft();
}

// Wayland lets a program raise its window only with an activation token from the desktop,
// and never un-minimise it (a minimise from the window's own title bar is not even told).
// When another copy asks without a token for a window that is not in front, the window is
// shown anew, which every compositor puts in front; its place is the compositor's anyway.
bool NeedsNewSurface(const QWidget* pWindow, bool bFromOutside)
{
    return !platform_internal::CanPlaceWindows() && bFromOutside && pWindow->isVisible() &&
           !pWindow->isActiveWindow() && qEnvironmentVariableIsEmpty("XDG_ACTIVATION_TOKEN");
}

// Another copy's requests reach the frame at the top of the owners.
bool AskedFromOutside(const CWnd* pWnd)
{
    while (pWnd->GetParent() != nullptr)
        pWnd = pWnd->GetParent();
    WidgetAdapter* pTop = AdapterOf(pWnd->GetSafeHwnd());
    return pTop != nullptr && pTop->RunsRequestFromOutside();
}

// On the window as it is: telling the native window keeps it in place, where changing the
// widget's flags would make a new one.
void SetStaysOnTop(QWidget* pWindow, bool bOnTop)
{
    Qt::WindowFlags flags = pWindow->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, bOnTop);
    if (flags == pWindow->windowFlags())
        return;
    if (QWindow* pNative = pWindow->windowHandle()) {
        pWindow->overrideWindowFlags(flags);
        pNative->setFlags(flags);
        return;
    }
    pWindow->setWindowFlags(flags); // no native window yet: nothing to re-create
}

} // namespace

std::vector<CWnd*> CWnd::GetRadioGroup(int nIDFirst) const
{
    WidgetAdapter* pAdapter = m_hWnd ? AdapterOf(m_hWnd) : nullptr;
    return pAdapter != nullptr ? pAdapter->RadioGroup(nIDFirst) : std::vector<CWnd*>();
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (!m_hWnd)
        return FALSE;
    BOOL bWasVisible = WidgetOf(m_hWnd)->isVisible();
    AdapterOf(m_hWnd)->ShowAs(nCmdShow);
    return bWasVisible;
}

void CWnd::UpdateWindow()
{
    if (m_hWnd)
        WidgetOf(m_hWnd)->update();
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    if (!m_hWnd)
        return FALSE;
    BOOL bWasDisabled = !WidgetOf(m_hWnd)->isEnabled();
    WidgetOf(m_hWnd)->setEnabled(bEnable != FALSE);
    return bWasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_hWnd && WidgetOf(m_hWnd)->isEnabled();
}

CWnd* CWnd::SetActiveWindow()
{
    CWnd* pPrevious = nullptr;
    if (QWidget* pActive = QApplication::activeWindow())
        pPrevious = WndOfWidget(pActive);
    if (m_hWnd) {
        // A minimised window comes back first.
        QWidget* pWindow = WidgetOf(m_hWnd)->window();
        if (pWindow->isMinimized())
            pWindow->setWindowState(pWindow->windowState() & ~Qt::WindowMinimized);
        if (NeedsNewSurface(pWindow, AskedFromOutside(this)))
            pWindow->hide(); // and shown again below, as a new window
        if (!pWindow->isVisible())
            pWindow->show();
        pWindow->raise();
        pWindow->activateWindow();
    }
    return pPrevious;
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    if (!m_hWnd) {
        *lpRect = RECT{};
        return;
    }
    QPoint ptCorner = WidgetOf(m_hWnd)->isWindow() ? WindowCorner(WidgetOf(m_hWnd))
                                                   : WidgetOf(m_hWnd)->mapToGlobal(QPoint(0, 0));
    QSize size = WidgetOf(m_hWnd)->size();
    *lpRect =
        RECT{ptCorner.x(), ptCorner.y(), ptCorner.x() + size.width(), ptCorner.y() + size.height()};
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL /*bRepaint*/)
{
    if (!m_hWnd)
        return;
    if (WidgetOf(m_hWnd)->minimumSize() == WidgetOf(m_hWnd)->maximumSize())
        WidgetOf(m_hWnd)->setFixedSize(nWidth, nHeight);
    else
        WidgetOf(m_hWnd)->resize(nWidth, nHeight);
    if (!WidgetOf(m_hWnd)->isWindow()) {
        WidgetOf(m_hWnd)->move(x, y);
        return;
    }
    WidgetOf(m_hWnd)->setProperty(kPlacedProperty, QPoint(x, y));
    if (!platform_internal::CanPlaceWindows())
        return;
    WidgetOf(m_hWnd)->setGeometry(x, y, nWidth, nHeight);
}

BOOL CWnd::SetWindowPos(InsertAfter after, int x, int y, int cx, int cy, UINT nFlags)
{
    if (!m_hWnd)
        return FALSE;
    QWidget* pWindow = WidgetOf(m_hWnd)->window();
    if (after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        bool bOnTop = after == HWND_TOPMOST;
        SetStaysOnTop(pWindow, bOnTop);
    } else if (after == HWND_TOP) {
        pWindow->raise();
    } else if (after == HWND_BOTTOM) {
        pWindow->lower();
    }
    if (!(nFlags & SWP_NOMOVE))
        WidgetOf(m_hWnd)->move(x, y);
    if (!(nFlags & SWP_NOSIZE))
        WidgetOf(m_hWnd)->resize(cx, cy);
    if (nFlags & SWP_SHOWWINDOW)
        WidgetOf(m_hWnd)->show();
    if (nFlags & SWP_HIDEWINDOW)
        WidgetOf(m_hWnd)->hide();
    if (WidgetOf(m_hWnd)->isVisible() && !(nFlags & SWP_NOACTIVATE) && after == HWND_TOP)
        WidgetOf(m_hWnd)->activateWindow();
    return TRUE;
}

void CWnd::SetWindowText(const CString& strText)
{
    if (m_hWnd)
        AdapterOf(m_hWnd)->SetText(strText);
}

CString CWnd::GetWindowText() const
{
    return m_hWnd ? AdapterOf(m_hWnd)->GetText() : CString();
}

void CWnd::SetAccessibleName(const CString& strName)
{
    if (m_hWnd)
        AdapterOf(m_hWnd)->SetAccessibleName(QString::fromStdString(TranslateText(strName)));
}

CString CWnd::GetAccessibleName() const
{
    return m_hWnd ? ToStdString(WidgetOf(m_hWnd)->accessibleName()) : CString();
}

void CWnd::Announce(const CString& strText)
{
    if (QWidget* pWidget = m_hWnd ? WidgetOf(m_hWnd) : nullptr)
        AnnouncementWidget::Announce(pWidget, QString::fromStdString(strText));
}
