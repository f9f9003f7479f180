#include "platform/qt/dialog_widget.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "platform/qt/desktop_state.h"
#include "platform/qt/handles.h"
#include "platform/qt/widget_adapter.h"
#include "platform/window_styles.h"
#include "platform/wnd.h"

namespace {

const Qt::WindowStates kLarger = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

namespace {

class DialogAdapter : public WidgetAdapter {
public:
    explicit DialogAdapter(DialogWidget* pWindow) : WidgetAdapter(pWindow, nullptr) {}
    void Detach() override { Window()->Detach(); }
    std::vector<CWnd*> RadioGroup(int nIDFirst) const override
    {
        return Window()->RadioGroup(nIDFirst);
    }

private:
    DialogWidget* Window() const { return static_cast<DialogWidget*>(Widget()); }
};

} // namespace

DialogWidget::DialogWidget() : m_pAdapter(new DialogAdapter(this))
{
    // Seen first, before any control: the dialog keys and the cursor rule.
    qApp->installEventFilter(this);
}

DialogWidget::~DialogWidget() = default;

DialogWidget* DialogWidget::Of(const CWnd* pDialog)
{
    return pDialog == nullptr ? nullptr : WidgetOf<DialogWidget>(pDialog->GetSafeHwnd());
}

CWnd* DialogWidget::Dialog() const
{
    return m_bDetached ? nullptr : WndOfWidget(this);
}

void DialogWidget::Detach()
{
    m_bDetached = true;
    qApp->removeEventFilter(this);
}

void DialogWidget::AddControl(CWnd* pWnd, WidgetAdapter* pAdapter, unsigned long dwStyle)
{
    int nIndex = static_cast<int>(m_controls.size());
    bool bStartsGroup = nIndex == 0 || (dwStyle & style::WS_GROUP) != 0;
    int nGroup = bStartsGroup ? nIndex : m_controls.back().nGroup;
    m_controls.push_back({pWnd, pAdapter, dwStyle, nGroup});
    if (!pAdapter->IsRadio())
        return;
    // Auto radio buttons exclude each other within their group only.
    QButtonGroup*& pGroup = m_radioGroups[nGroup];
    if (pGroup == nullptr)
        pGroup = new QButtonGroup(this);
    pGroup->addButton(pAdapter->Button());
}

void DialogWidget::SetGroupName(int nID, const QString& strName)
{
    for (size_t i = 0; i < m_controls.size(); ++i) {
        auto it = m_radioGroups.find(m_controls[i].nGroup);
        if (m_controls[i].pWnd->GetDlgCtrlID() == nID && it != m_radioGroups.end())
            it->second->setProperty(kGroupNameProperty, strName);
    }
}

void DialogWidget::Notify(int nID, UINT nCode)
{
    if (CWnd* pDialog = Dialog())
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, nCode));
}

void DialogWidget::SetDefaultButton(QPushButton* pButton)
{
    m_pDefault = pButton;
}

std::vector<CWnd*> DialogWidget::RadioGroup(int nID) const
{
    std::vector<CWnd*> buttons;
    size_t nStart = 0;
    while (nStart < m_controls.size() && m_controls[nStart].pWnd->GetDlgCtrlID() != nID)
        ++nStart;
    for (size_t i = nStart; i < m_controls.size(); ++i) {
        if (i != nStart && (m_controls[i].dwStyle & style::WS_GROUP))
            break;
        if (m_controls[i].pAdapter->IsRadio())
            buttons.push_back(m_controls[i].pWnd);
    }
    return buttons;
}

bool DialogWidget::Usable(int nIndex) const
{
    const QWidget* pWidget = At(nIndex).pAdapter->Widget();
    return pWidget->isEnabled() && pWidget->isVisibleTo(this) &&
           pWidget->focusPolicy() != Qt::NoFocus;
}

QWidget* DialogWidget::FirstTabStop() const
{
    for (int i = 0; i < static_cast<int>(m_controls.size()); ++i) {
        if ((At(i).dwStyle & style::WS_TABSTOP) && Usable(i))
            return At(i).pAdapter->Widget();
    }
    return nullptr;
}

int DialogWidget::IndexOf(const QWidget* pWidget) const
{
    for (; pWidget != nullptr && pWidget != this; pWidget = pWidget->parentWidget()) {
        for (size_t i = 0; i < m_controls.size(); ++i) {
            if (m_controls[i].pAdapter->Widget() == pWidget)
                return static_cast<int>(i);
        }
    }
    return -1;
}

bool DialogWidget::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (m_bDetached || !pWatched->isWidgetType())
        return false;
    auto* pWidget = static_cast<QWidget*>(pWatched);
    if (pWidget->window() != this)
        return false;
    switch (pEvent->type()) {
    case QEvent::KeyPress:
        return HandleKey(pWidget, static_cast<QKeyEvent*>(pEvent));
    case QEvent::Enter:
        AskCursor(pWidget);
        return false;
    case QEvent::FocusIn:
        FollowFocus(pWidget);
        return false;
    default:
        return false;
    }
}

bool DialogWidget::HandleKey(QWidget* pWatched, QKeyEvent* pKey)
{
    Qt::KeyboardModifiers mods = pKey->modifiers() & ~Qt::KeypadModifier;
    CWnd* pDialog = Dialog();
    if (pDialog == nullptr)
        return false;
    QWidget* pFocus = QApplication::focusWidget();
    if (pFocus == nullptr || pFocus->window() != this)
        pFocus = pWatched;
    switch (pKey->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return mods == Qt::NoModifier && PressEnter(pFocus);
    case Qt::Key_Escape:
        if (mods != Qt::NoModifier)
            return false;
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
        return true;
    case Qt::Key_F4:
        if (mods != Qt::AltModifier)
            return false;
        pDialog->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (mods & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        return focusNextPrevChild(pKey->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Right: {
        int nIndex = IndexOf(pFocus);
        if (mods != Qt::NoModifier || nIndex < 0 || !At(nIndex).pAdapter->IsRadio())
            return false;
        bool bForward = pKey->key() == Qt::Key_Down || pKey->key() == Qt::Key_Right;
        return MoveInGroup(nIndex, bForward ? 1 : -1);
    }
    default:
        return IgnoreAccessKey(pKey);
    }
}

// Alt with a letter that no caption marks is no typing: the dialog drops it, with a beep.
// (The marked ones never get here: Qt takes them as shortcuts first.) Ctrl+Alt is AltGr.
bool DialogWidget::IgnoreAccessKey(const QKeyEvent* pKey) const
{
    Qt::KeyboardModifiers mods = pKey->modifiers();
    if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    QString strText = pKey->text();
    if (strText.isEmpty() || !strText.at(0).isPrint())
        return false;
    QApplication::beep();
    return true;
}

// The push button with the focus looks like the default one, and the default button gives
// up its look meanwhile; elsewhere the default button has it.
void DialogWidget::FollowFocus(QWidget* pFocus)
{
    int nIndex = IndexOf(pFocus);
    QWidget* pLook = (nIndex >= 0 && At(nIndex).pAdapter->IsPushButton())
                         ? At(nIndex).pAdapter->Widget()
                         : m_pDefault.data();
    for (const Control& control : m_controls)
        control.pAdapter->ShowAsDefault(control.pAdapter->Widget() == pLook);
}

bool DialogWidget::PressEnter(QWidget* pFocus)
{
    int nIndex = IndexOf(pFocus);
    if (nIndex >= 0 && At(nIndex).pAdapter->IsPushButton()) {
        At(nIndex).pAdapter->Button()->click();
        return true;
    }
    if (m_pDefault) {
        if (m_pDefault->isEnabled() && m_pDefault->isVisible())
            m_pDefault->click();
        return true;
    }
    // Without a default button Enter is the OK command.
    if (CWnd* pDialog = Dialog())
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
    return true;
}

bool DialogWidget::MoveInGroup(int nIndex, int nStep)
{
    std::vector<int> members;
    for (int i = 0; i < static_cast<int>(m_controls.size()); ++i) {
        if (At(i).nGroup == At(nIndex).nGroup && At(i).pAdapter->IsRadio() && Usable(i))
            members.push_back(i);
    }
    auto it = std::find(members.begin(), members.end(), nIndex);
    if (it == members.end())
        return false;
    int nCount = static_cast<int>(members.size());
    int nNext = members[(static_cast<int>(it - members.begin()) + nStep + nCount) % nCount];
    QAbstractButton* pButton = At(nNext).pAdapter->Button();
    pButton->setFocus(Qt::OtherFocusReason);
    if (!pButton->isChecked())
        pButton->click(); // an auto radio button is chosen by moving onto it
    return true;
}

bool DialogWidget::focusNextPrevChild(bool bNext)
{
    int nCount = static_cast<int>(m_controls.size());
    if (m_bDetached || nCount == 0)
        return QWidget::focusNextPrevChild(bNext);
    int nCurrent = IndexOf(QApplication::focusWidget());
    int nFrom = nCurrent >= 0 ? nCurrent : (bNext ? nCount - 1 : 0);
    // Leaving a radio group leaves all of it: its other buttons are not stops of their own.
    int nSkipGroup = (nCurrent >= 0 && At(nCurrent).pAdapter->IsRadio()) ? At(nCurrent).nGroup : -1;
    int nTarget = -1;
    for (int nStep = 1; nStep <= nCount && nTarget < 0; ++nStep) {
        int i = ((nFrom + (bNext ? nStep : -nStep)) % nCount + nCount) % nCount;
        bool bSameGroup = At(i).pAdapter->IsRadio() && At(i).nGroup == nSkipGroup;
        if ((At(i).dwStyle & style::WS_TABSTOP) && Usable(i) && !bSameGroup)
            nTarget = i;
    }
    if (nTarget < 0)
        return true;
    if (At(nTarget).pAdapter->IsRadio()) {
        // Into a radio group, the focus lands on its chosen button.
        for (int i = 0; i < nCount; ++i) {
            const Control& control = At(i);
            if (control.nGroup == At(nTarget).nGroup && control.pAdapter->IsRadio() && Usable(i) &&
                control.pAdapter->Button()->isChecked())
                nTarget = i;
        }
    }
    At(nTarget).pAdapter->Widget()->setFocus(bNext ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void DialogWidget::closeEvent(QCloseEvent* pEvent)
{
    // The close box is the system Close; the handlers decide whether the window goes.
    pEvent->ignore();
    if (CWnd* pDialog = Dialog())
        pDialog->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
}

void DialogWidget::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    QWindow* pNative = windowHandle();
    if (pNative == nullptr || m_bStatesWatched)
        return;
    m_bStatesWatched = true;
    connect(pNative, &QWindow::windowStateChanged, this, [this]() { KeepNormalSize(); });
}

// A dialog keeps its template's size. Qt's own title bar on Wayland offers maximise all the
// same, and a compositor ends a program whose window then does not fill the maximised size
// it answers with (weston does); nor does it let the program take the state back. So there
// the size is freed while the compositor keeps the window maximised (this runs at the
// request, before the answer comes), and fixed again when the window is back at its size.
void DialogWidget::KeepNormalSize()
{
    QWindow* pNative = windowHandle();
    if (pNative == nullptr || !(pNative->windowStates() & kLarger))
        return;
    if (platform_internal::CanPlaceWindows()) {
        pNative->setWindowStates(pNative->windowStates() & ~kLarger);
        return;
    }
    if (!m_bSizeFreed) {
        m_bSizeFreed = true;
        m_fixedSize = size();
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

// Only at the size the compositor gave back: fixing it earlier would break its rule.
void DialogWidget::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    if (m_bSizeFreed && size() == m_fixedSize) {
        m_bSizeFreed = false;
        setFixedSize(m_fixedSize);
    }
}

void DialogWidget::AskCursor(QWidget* pWidget)
{
    CWnd* pDialog = Dialog();
    if (pDialog == nullptr)
        return;
    int nIndex = IndexOf(pWidget);
    CWnd* pOver = nIndex >= 0 ? At(nIndex).pWnd : pDialog;
    pDialog->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(pOver),
                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

void DialogWidget::ApplyCursors()
{
    AskCursor(this);
    for (const Control& control : m_controls)
        AskCursor(control.pAdapter->Widget());
}
