#include "platform/dialog.h"

#include <algorithm>
#include <vector>

#include <QAbstractButton>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <QOpenGLContext>
#endif
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <strings.h>

#include "platform/dialog_template.h"
#include "platform/qt/accessible_factory.h"
#include "platform/qt/announcement_widget.h"
#include "platform/qt/caption_text.h"
#include "platform/qt/control_kinds.h"
#include "platform/qt/desktop_state.h"
#include "platform/qt/dialog_widget.h"
#include "platform/qt/handles.h"
#include "platform/qt/widget_adapter.h"
#include "platform/user_language.h"
#include "platform/win_app.h"
#include "platform/window_styles.h"

// Lives on the stack of DoModal; m_pModal points to it only while that call runs, and a null
// m_pModal marks a dialog that is not modal.
struct CDialog::ModalState {
    QEventLoop loop;
    int nResult = IDCANCEL; // also when the window goes without EndDialog
    bool bEnded = false;
};

namespace {

std::vector<CDialog*> g_runningModals; // outermost first

const char kTypedCharacters[] = " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

} // namespace

// Makes the Qt controls of a template inside a dialog's window.
class CDialogBuilder {
public:
    CDialogBuilder(CDialog& dialog, DialogWidget& window, const DialogBaseUnits& units)
        : m_dialog(dialog), m_window(window), m_units(units)
    {
    }
    void AddControl(const DialogItemTemplate& item);
    static DialogWidget* MakeWindow(CDialog& dialog, const DialogTemplate& t, CWnd* pOwner,
                                    bool bModal);

private:
    QRect Place(const DialogItemTemplate& item) const;
    void NameFromLabel(WidgetAdapter& control);

    CDialog& m_dialog;
    DialogWidget& m_window;
    DialogBaseUnits m_units;
    QString m_strLabel; // the static text just made, which names the control after it
};

namespace {

// Each kind of control by its template class; any other class is a static text.
struct ControlClass {
    const char* pszName;
    MakeControlFn pfnMake;
};
const ControlClass kControlClasses[] = {
    {"BUTTON", MakeButton},
    {"EDIT", MakeEdit},
    {"COMBOBOX", MakeComboBox},
    {"LISTBOX", MakeListBox},
};

MakeControlFn KindOf(const DialogItemTemplate& item)
{
    for (const ControlClass& kind : kControlClasses) {
        if (item.pszClass != nullptr && strcasecmp(item.pszClass, kind.pszName) == 0)
            return kind.pfnMake;
    }
    return MakeStatic;
}

} // namespace

QRect CDialogBuilder::Place(const DialogItemTemplate& item) const
{
    return QRect(DialogUnitsToPixelsX(item.x, m_units), DialogUnitsToPixelsY(item.y, m_units),
                 DialogUnitsToPixelsX(item.cx, m_units), DialogUnitsToPixelsY(item.cy, m_units));
}

void CDialogBuilder::AddControl(const DialogItemTemplate& item)
{
    MadeControl control = KindOf(item)(item, m_window);
    WidgetAdapter& adapter = *control.pAdapter;
    QWidget* pWidget = adapter.Widget();
    adapter.Place(Place(item));
    pWidget->setEnabled((item.dwStyle & style::WS_DISABLED) == 0);
    pWidget->setVisible((item.dwStyle & style::WS_VISIBLE) != 0);
    // Tab walks only the tab stops (the window's rule); the mouse focuses any control.
    if (adapter.IsFocusable())
        pWidget->setFocusPolicy(Qt::StrongFocus);
    NameFromLabel(adapter);
    control.pWnd->m_hWnd = HandleOf(&adapter);
    m_window.AddControl(control.pWnd.get(), &adapter, item.dwStyle);
    m_dialog.AddChild(item.nID, std::move(control.pWnd));
}

// An edit field, combo box or list box is named by the static text right before it.
void CDialogBuilder::NameFromLabel(WidgetAdapter& control)
{
    if (control.IsNamedByLabel() && !m_strLabel.isEmpty())
        control.SetAccessibleName(m_strLabel);
    m_strLabel = control.NameForNext();
}

namespace {

CWnd* MainWindow()
{
    // Gives null also when the main window object exists but has no window yet or any more, so a
    // dialog started then has no owner.
    CWinApp* pApp = AfxGetApp();
    return (pApp != nullptr && pApp->m_pMainWnd != nullptr && pApp->m_pMainWnd->m_hWnd)
               ? pApp->m_pMainWnd
               : nullptr;
}

// Template places are relative to the owner's client area; without a visible owner the
// dialog is centred on the screen.
QPoint DialogCorner(const DialogTemplate& t, const DialogBaseUnits& units, const QSize& size,
                    CWnd* pOwner)
{
    QWidget* pOwnerWidget = pOwner != nullptr ? WidgetOf(pOwner->GetSafeHwnd()) : nullptr;
    if (pOwnerWidget != nullptr && pOwnerWidget->isVisible() && !pOwnerWidget->isMinimized()) {
        QPoint ptOrigin = pOwnerWidget->window()->mapToGlobal(QPoint(0, 0));
        return ptOrigin +
               QPoint(DialogUnitsToPixelsX(t.x, units), DialogUnitsToPixelsY(t.y, units));
    }
    QScreen* pScreen = QGuiApplication::primaryScreen();
    QRect rcScreen = pScreen != nullptr ? pScreen->availableGeometry() : QRect(0, 0, 800, 600);
    // A dialog of 400 by 300 on a free area of 1920 by 1080 at the origin has its corner at 759,
    // 389, as the centre of a QRect is rounded down to 959, 539.
    return rcScreen.center() - QPoint(size.width() / 2, size.height() / 2);
}

} // namespace

// The window of a template with its controls, not yet placed, initialised or shown.
DialogWidget* CDialogBuilder::MakeWindow(CDialog& dialog, const DialogTemplate& t, CWnd* pOwner,
                                         bool bModal)
{
    InstallAccessibleFactory();
    auto* pWindow = new DialogWidget;
    QWidget* pOwnerWidget = pOwner != nullptr ? WidgetOf(pOwner->GetSafeHwnd()) : nullptr;

    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (t.dwStyle & style::WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    else
        flags |= Qt::FramelessWindowHint;
    if (t.dwStyle & style::WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (bModal && pOwnerWidget != nullptr &&
        pOwnerWidget->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        flags |= Qt::WindowStaysOnTopHint; // else the dialog could open behind its owner
    pWindow->setWindowFlags(flags);

    QFont font = GetDialogFont(t);
    DialogBaseUnits units = GetDialogBaseUnits(font);
    pWindow->setFont(font);
    pWindow->SetBaseUnits(units);
    pWindow->Adapter()->SetText(t.pszCaption != nullptr ? t.pszCaption : "");
    pWindow->setFixedSize(
        QSize(DialogUnitsToPixelsX(t.cx, units), DialogUnitsToPixelsY(t.cy, units)));

    dialog.ClearChildren();
    dialog.AttachWindow(HandleOf(pWindow->Adapter()), pOwner);
    CDialogBuilder builder(dialog, *pWindow, units);
    for (const DialogItemTemplate& item : t.items)
        builder.AddControl(item);
    return pWindow;
}

// The common path of Create and DoModal. Returns FALSE if there is no such template, if the dialog
// already has a window, or if a handler let the window go before the end.
BOOL CDialog::CreateFromTemplate(CWnd* pOwner, bool bModal)
{
    const DialogTemplate* pTemplate = FindDialogTemplate(m_nIDTemplate);
    if (pTemplate == nullptr || m_hWnd)
        return FALSE;
    DialogWidget* pWindow = CDialogBuilder::MakeWindow(*this, *pTemplate, pOwner, bModal);
    QWidget* pOwnerWidget = pOwner != nullptr ? WidgetOf(pOwner->GetSafeHwnd()) : nullptr;
    pWindow->move(DialogCorner(*pTemplate, pWindow->BaseUnits(), pWindow->size(), pOwner));
    if (pOwnerWidget != nullptr && pOwnerWidget->window()->windowHandle() != nullptr) {
        // Over its owner, as a modal child (_NET_WM_STATE_MODAL, xdg_toplevel.set_parent and,
        // where the compositor has it, xdg_dialog_v1.set_modal): where windows cannot be
        // placed, that is all the compositor has to go by.
        if (bModal)
            pWindow->setWindowModality(Qt::WindowModal);
        // Asking for the ID makes the native window. Before that windowHandle() is null and there
        // is nothing to set the transient parent on.
        pWindow->winId();
        pWindow->windowHandle()->setTransientParent(pOwnerWidget->window()->windowHandle());
    }

    // The controls exist but nothing is on the screen yet, so what the handler changes does not
    // flicker. TRUE leaves the focus to the first tab stop; FALSE keeps the focus the handler has
    // set.
    BOOL bDefaultFocus = OnInitDialog();
    if (!m_hWnd)
        return FALSE; // OnInitDialog let the window go
    if (bDefaultFocus) {
        if (QWidget* pFirst = pWindow->FirstTabStop())
            pFirst->setFocus(Qt::TabFocusReason);
    }
    pWindow->ApplyCursors();
    if (pTemplate->dwStyle & style::WS_VISIBLE) {
        pWindow->show();
        pWindow->raise();
        pWindow->activateWindow();
    }
    return m_hWnd ? TRUE : FALSE;
}

namespace {

// Draws a window's controls once into an image, with the characters typed into them.
void DrawOnce(QWidget& window)
{
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.render(&image);
    QPainter painter(&image);
    painter.setFont(window.font());
    painter.drawText(image.rect(), 0, QString::fromLatin1(kTypedCharacters));
    if (!platform_internal::CanPlaceWindows()) { // Wayland
        // There the toolkit draws the window's frame and title itself.
        painter.setFont(QGuiApplication::font());
        painter.drawText(image.rect(), 0, window.windowTitle());
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        // Qt 6.4 decides whether it may draw that frame by setting up its OpenGL buffers (EGL
        // and the driver) at the first show of any window, so every window holds them there:
        // asking what they can do sets them up now. Qt 6.8 decides without them, and they
        // would only cost a resident copy 50 MB.
        QOpenGLContext::supportsThreadedOpenGL();
#endif
    }
}

} // namespace

void CDialog::PrepareWhenIdle(int nIDTemplate)
{
    // Without a context object the timer holds on to nothing but the ID, and it runs when the
    // event loop next gets control.
    QTimer::singleShot(0, [nIDTemplate]() {
        const DialogTemplate* pTemplate = FindDialogTemplate(nIDTemplate);
        if (pTemplate == nullptr)
            return;
        // A plain CDialog, so no code of a derived class runs, and MakeWindow does not call
        // OnInitDialog. The window is built, drawn and destroyed within this one call.
        CDialog scratch(nIDTemplate);
        DialogWidget* pWindow = CDialogBuilder::MakeWindow(scratch, *pTemplate, nullptr, false);
        // Its native window too, never shown: the desktop's window is made the same way.
        pWindow->winId();
        DrawOnce(*pWindow);
        scratch.DestroyWindow();
    });
}

// Returns at once, leaving the dialog without a modal state; EndDialog on it destroys the window
// directly.
BOOL CDialog::Create(int nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    return CreateFromTemplate(pParentWnd != nullptr ? pParentWnd : MainWindow(), false);
}

int CDialog::DoModal()
{
    CWnd* pOwner = (m_pParentWnd != nullptr && m_pParentWnd->m_hWnd) ? m_pParentWnd : MainWindow();
    // Guarded, because handlers run in the nested loop may destroy the owner's widget.
    QPointer<QWidget> pOwnerWidget = pOwner != nullptr ? WidgetOf(pOwner->GetSafeHwnd()) : nullptr;
    if (FindDialogTemplate(m_nIDTemplate) == nullptr || m_hWnd)
        return -1;

    ModalState state;
    m_pModal = &state;
    g_runningModals.push_back(this);
    // The owner is disabled before the dialog initialises, as its handlers may rely on it.
    bool bDisabledOwner = pOwnerWidget && pOwnerWidget->isEnabled();
    if (bDisabledOwner)
        pOwner->EnableWindow(FALSE);
    // OnInitDialog may already have called EndDialog. The exit() of a loop that does not run yet
    // has no effect, so without the test of bEnded the loop would start and have nothing to end
    // it.
    if (CreateFromTemplate(pOwner, true) && m_hWnd && !state.bEnded)
        state.loop.exec(QEventLoop::DialogExec);
    // Cleared before the owner is activated and the window destroyed, so that OnWindowGone no
    // longer touches the loop.
    m_pModal = nullptr;
    g_runningModals.erase(std::find(g_runningModals.begin(), g_runningModals.end(), this));

    // The owner may have gone while the dialog ran; touch it only if it is still there.
    bool bOwnerAlive = pOwnerWidget && WndOfWidget(pOwnerWidget) == pOwner;
    if (bDisabledOwner && bOwnerAlive) {
        pOwner->EnableWindow(TRUE);
        if (pOwnerWidget->isVisible() && !pOwnerWidget->isMinimized())
            pOwner->SetActiveWindow();
    }
    if (m_hWnd)
        DestroyWindow();
    // IDCANCEL unless EndDialog gave another result, also when the window could not be made.
    return state.nResult;
}

void CDialog::EndDialog(int nResult)
{
    if (m_pModal == nullptr) {
        DestroyWindow();
        return;
    }
    // The window is only hidden here, as the handler that called this may still use its controls;
    // DoModal destroys it once the loop has returned. A second call before that replaces the
    // result.
    m_pModal->nResult = nResult;
    m_pModal->bEnded = true;
    if (m_hWnd)
        WidgetOf(m_hWnd)->hide();
    m_pModal->loop.exit();
}

CDialog* CDialog::GetRunningModal()
{
    return g_runningModals.empty() ? nullptr : g_runningModals.back();
}

void CDialog::CancelRunningModals()
{
    // A copy is walked, as the original changes when a DoModal starts or returns. The innermost
    // dialog ends first, because an outer loop can return only after the loops nested in it.
    std::vector<CDialog*> running = g_runningModals;
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        if ((*it)->m_pModal != nullptr && !(*it)->m_pModal->bEnded)
            (*it)->EndDialog(IDCANCEL);
    }
}

void CDialog::OnWindowGone()
{
    // The window went without EndDialog. The loop would otherwise wait on with no window to end
    // it; the result stays as it was, IDCANCEL by default.
    if (m_pModal != nullptr && !m_pModal->bEnded) {
        m_pModal->bEnded = true;
        m_pModal->loop.exit();
    }
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl == nullptr || !pWndCtrl->m_hWnd)
        return;
    AdapterOf(pWndCtrl->GetSafeHwnd())->TakeFocus();
}

void CDialog::SetGroupName(int nIDFirst, const CString& strName)
{
    if (DialogWidget* pWindow = DialogWidget::Of(this))
        pWindow->SetGroupName(nIDFirst, QString::fromStdString(TranslateText(strName)));
}

void CDialog::SetAccessKey(char chLetter, int nID)
{
    QWidget* pWindow = m_hWnd ? WidgetOf(m_hWnd) : nullptr;
    CWnd* pControl = GetDlgItem(nID);
    WidgetAdapter* pAdapter = pControl != nullptr ? AdapterOf(pControl->GetSafeHwnd()) : nullptr;
    QAbstractButton* pButton = pAdapter != nullptr ? pAdapter->Button() : nullptr;
    if (pWindow == nullptr || pButton == nullptr || chLetter < 'A' || chLetter > 'Z')
        return;
    pButton->setAccessibleDescription(AccessKeyDescription(chLetter));
    auto* pShortcut = new QShortcut(QKeySequence(AccessKeyDescription(chLetter)), pWindow);
    pShortcut->setContext(Qt::WindowShortcut);
    QPointer<QAbstractButton> pGuard = pButton;
    QObject::connect(pShortcut, &QShortcut::activated, pButton, [pGuard]() {
        if (!pGuard || !pGuard->isEnabled() || !pGuard->isVisible())
            return;
        QString strName = pGuard->accessibleName();
        pGuard->click();
        if (pGuard)
            AnnouncementWidget::Announce(pGuard, strName);
    });
}
