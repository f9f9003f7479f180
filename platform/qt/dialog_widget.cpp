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
    const CDialogControls::Control& control = m_controls.Add(pWnd, dwStyle, pAdapter->IsRadio());
    m_adapters.push_back(pAdapter);
    if (!control.bRadio)
        return;
    // Auto radio buttons exclude each other within their group only.
    QButtonGroup*& pGroup = m_radioGroups[control.nGroup];
    if (pGroup == nullptr)
        pGroup = new QButtonGroup(this);
    pGroup->addButton(pAdapter->Button());
}

void DialogWidget::SetGroupName(int nID, const QString& strName)
{
    for (int i = 0; i < m_controls.GetCount(); ++i) {
        auto it = m_radioGroups.find(m_controls.At(i).nGroup);
        if (m_controls.At(i).pWnd->GetDlgCtrlID() == nID && it != m_radioGroups.end())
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

CDialogControls::Test DialogWidget::Usable() const
{
    return [this](int nIndex) {
        const QWidget* pWidget = AdapterAt(nIndex)->Widget();
        return pWidget->isEnabled() && pWidget->isVisibleTo(this) &&
               pWidget->focusPolicy() != Qt::NoFocus;
    };
}

CDialogControls::Test DialogWidget::Checked() const
{
    return [this](int nIndex) { return AdapterAt(nIndex)->Button()->isChecked(); };
}

QWidget* DialogWidget::FirstTabStop() const
{
    int nIndex = m_controls.FirstTabStop(Usable());
    return nIndex >= 0 ? AdapterAt(nIndex)->Widget() : nullptr;
}

int DialogWidget::IndexOf(const QWidget* pWidget) const
{
    for (; pWidget != nullptr && pWidget != this; pWidget = pWidget->parentWidget()) {
        for (int i = 0; i < m_controls.GetCount(); ++i) {
            if (AdapterAt(i)->Widget() == pWidget)
                return i;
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
        if (mods != Qt::NoModifier || nIndex < 0 || !m_controls.At(nIndex).bRadio)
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
    QWidget* pLook = (nIndex >= 0 && AdapterAt(nIndex)->IsPushButton())
                         ? AdapterAt(nIndex)->Widget()
                         : m_pDefault.data();
    for (WidgetAdapter* pAdapter : m_adapters)
        pAdapter->ShowAsDefault(pAdapter->Widget() == pLook);
}

bool DialogWidget::PressEnter(QWidget* pFocus)
{
    int nIndex = IndexOf(pFocus);
    if (nIndex >= 0 && AdapterAt(nIndex)->IsPushButton()) {
        AdapterAt(nIndex)->Button()->click();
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
    int nNext = m_controls.StepInGroup(nIndex, nStep, Usable());
    if (nNext < 0)
        return false;
    QAbstractButton* pButton = AdapterAt(nNext)->Button();
    pButton->setFocus(Qt::OtherFocusReason);
    if (!pButton->isChecked())
        pButton->click(); // an auto radio button is chosen by moving onto it
    return true;
}

bool DialogWidget::focusNextPrevChild(bool bNext)
{
    if (m_bDetached || m_controls.GetCount() == 0)
        return QWidget::focusNextPrevChild(bNext);
    int nTarget =
        m_controls.NextTabStop(IndexOf(QApplication::focusWidget()), bNext, Usable(), Checked());
    if (nTarget >= 0)
        AdapterAt(nTarget)->Widget()->setFocus(bNext ? Qt::TabFocusReason : Qt::BacktabFocusReason);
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
    CWnd* pOver = nIndex >= 0 ? m_controls.At(nIndex).pWnd : pDialog;
    pDialog->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(pOver),
                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

void DialogWidget::ApplyCursors()
{
    AskCursor(this);
    for (WidgetAdapter* pAdapter : m_adapters)
        AskCursor(pAdapter->Widget());
}
