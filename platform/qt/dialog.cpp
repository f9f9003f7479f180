#include "platform/dialog.h"

#include <algorithm>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <QOpenGLContext>
#endif
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>

#include <cstring>
#include <strings.h>

#include "platform/button.h"
#include "platform/combo_box.h"
#include "platform/dialog_template.h"
#include "platform/edit.h"
#include "platform/list_box.h"
#include "platform/qt/accessible_factory.h"
#include "platform/qt/announcement_widget.h"
#include "platform/qt/caption_text.h"
#include "platform/qt/dialog_widget.h"
#include "platform/qt/handles.h"
#include "platform/qt/selection_hider.h"
#include "platform/qt/std_text.h"
#include "platform/qt/tab_stop_delegate.h"
#include "platform/qt/typing_limit.h"
#include "platform/resource_lookup.h"
#include "platform/static_text.h"
#include "platform/user_language.h"
#include "platform/win_app.h"
#include "platform/window_styles.h"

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
    QWidget* MakeButton(const DialogItemTemplate& item, std::unique_ptr<CWnd>& pWnd, bool& bRadio,
                        bool& bPush);
    QWidget* MakeEdit(const DialogItemTemplate& item, std::unique_ptr<CWnd>& pWnd);
    QWidget* MakeCombo(const DialogItemTemplate& item, std::unique_ptr<CWnd>& pWnd);
    QWidget* MakeList(const DialogItemTemplate& item, std::unique_ptr<CWnd>& pWnd);
    QWidget* MakeStatic(const DialogItemTemplate& item, std::unique_ptr<CWnd>& pWnd);
    void Notify(QWidget* pSender, int nID, UINT nCode);
    QRect Place(const DialogItemTemplate& item) const;

    void NameFromLabel(QWidget* pWidget);
    void FitWholeRows(QListWidget* pList) const;

    CDialog& m_dialog;
    DialogWidget& m_window;
    DialogBaseUnits m_units;
    QString m_strLabel; // the static text just made, which names the control after it
};

namespace {

bool IsClass(const DialogItemTemplate& item, const char* pszClass)
{
    return item.pszClass != nullptr && strcasecmp(item.pszClass, pszClass) == 0;
}

WPARAM MakeCommand(int nID, UINT nCode)
{
    return (static_cast<WPARAM>(nCode) << 16) | (static_cast<WPARAM>(nID) & 0xFFFF);
}

} // namespace

QRect CDialogBuilder::Place(const DialogItemTemplate& item) const
{
    return QRect(DialogUnitsToPixelsX(item.x, m_units), DialogUnitsToPixelsY(item.y, m_units),
                 DialogUnitsToPixelsX(item.cx, m_units), DialogUnitsToPixelsY(item.cy, m_units));
}

void CDialogBuilder::Notify(QWidget* pSender, int nID, UINT nCode)
{
    // Looked up at each signal: the dialog object may have let its window go meanwhile.
    QPointer<DialogWidget> pWindow = &m_window;
    auto send = [pWindow, nID, nCode]() {
        if (CWnd* pDialog = WndOfWidget(pWindow.data()))
            pDialog->SendMessage(WM_COMMAND, MakeCommand(nID, nCode));
    };
    if (auto* pButton = qobject_cast<QAbstractButton*>(pSender))
        QObject::connect(pButton, &QAbstractButton::clicked, pButton, send);
    else if (auto* pList = qobject_cast<QListWidget*>(pSender);
             pList != nullptr && nCode == LBN_SELCHANGE)
        QObject::connect(pList, &QListWidget::itemSelectionChanged, pList,
                         send); // once selected, not when current
    else if (pList != nullptr && nCode == LBN_DBLCLK)
        QObject::connect(pList, &QListWidget::itemDoubleClicked, pList, send);
}

QWidget* CDialogBuilder::MakeButton(const DialogItemTemplate& item, std::unique_ptr<CWnd>& pWnd,
                                    bool& bRadio, bool& bPush)
{
    pWnd = std::make_unique<CButton>();
    QString strText = CaptionToMnemonicText(item.pszText != nullptr ? item.pszText : "");
    QAbstractButton* pButton;
    switch (item.dwStyle & style::BS_TYPEMASK) {
    case style::BS_AUTOCHECKBOX:
        pButton = new QCheckBox(strText, &m_window);
        break;
    case style::BS_AUTORADIOBUTTON:
        pButton = new QRadioButton(strText, &m_window);
        pButton->setAutoExclusive(false); // the group decides, not the parent
        bRadio = true;
        break;
    default: {
        auto* pPush = new QPushButton(strText, &m_window);
        pPush->setAutoDefault(false); // Enter is the dialog's to handle
        if ((item.dwStyle & style::BS_TYPEMASK) == style::BS_DEFPUSHBUTTON) {
            pPush->setDefault(true);
            m_window.SetDefaultButton(pPush);
        }
        pButton = pPush;
        bPush = true;
        break;
    }
    }
    pButton->setAccessibleName(
        CaptionToAccessibleName(item.pszText != nullptr ? item.pszText : ""));
    Notify(pButton, item.nID, BN_CLICKED);
    return pButton;
}

QWidget* CDialogBuilder::MakeEdit(const DialogItemTemplate& item, std::unique_ptr<CWnd>& pWnd)
{
    pWnd = std::make_unique<CEdit>();
    auto* pEdit = new QLineEdit(&m_window);
    pEdit->setText(QString::fromUtf8(item.pszText != nullptr ? item.pszText : ""));
    pEdit->setReadOnly((item.dwStyle & style::ES_READONLY) != 0);
    pEdit->setFrame((item.dwStyle & style::WS_BORDER) != 0);
    if (item.dwStyle & style::ES_READONLY) {
        // A read-only field is there to be read: disabled too, it keeps the normal text colour.
        QPalette palette;
        palette.setColor(QPalette::Disabled, QPalette::Text,
                         pEdit->palette().color(QPalette::Active, QPalette::Text));
        pEdit->setPalette(palette);
    }
    TypingLimit::Apply(pEdit, 0);
    if (!(item.dwStyle & style::ES_NOHIDESEL))
        SelectionHider::Apply(pEdit);
    return pEdit;
}

QWidget* CDialogBuilder::MakeCombo(const DialogItemTemplate& item, std::unique_ptr<CWnd>& pWnd)
{
    pWnd = std::make_unique<CComboBox>();
    auto* pCombo = new QComboBox(&m_window);
    constexpr unsigned long kDropDownList = 0x3UL;
    pCombo->setEditable((item.dwStyle & kDropDownList) != kDropDownList);
    pCombo->setInsertPolicy(QComboBox::NoInsert); // the program fills the list itself
    pCombo->setDuplicatesEnabled(true);
    if (pCombo->isEditable()) {
        pCombo->setCompleter(nullptr);
        TypingLimit::Apply(pCombo->lineEdit(), 0);
    }
    // The template's height includes the dropped-down list.
    int nListHeight = DialogUnitsToPixelsY(item.cy, m_units) - pCombo->sizeHint().height();
    pCombo->setMaxVisibleItems(std::max(1, nListHeight / std::max(1, m_units.cy)));
    return pCombo;
}

QWidget* CDialogBuilder::MakeList(const DialogItemTemplate& item, std::unique_ptr<CWnd>& pWnd)
{
    pWnd = std::make_unique<CListBox>();
    auto* pList = new QListWidget(&m_window);
    pList->setSelectionMode(QAbstractItemView::SingleSelection);
    pList->setSortingEnabled(false);
    pList->setFrameShape((item.dwStyle & style::WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
    pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pList->setVerticalScrollBarPolicy((item.dwStyle & style::WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                         : Qt::ScrollBarAlwaysOff);
    if (item.dwStyle & style::LBS_USETABSTOPS)
        pList->setItemDelegate(new TabStopDelegate(pList, DialogUnitsToPixelsX(32, m_units)));
    if (item.dwStyle & style::LBS_NOTIFY) {
        Notify(pList, item.nID, LBN_SELCHANGE);
        Notify(pList, item.nID, LBN_DBLCLK);
    }
    return pList;
}

QWidget* CDialogBuilder::MakeStatic(const DialogItemTemplate& item, std::unique_ptr<CWnd>& pWnd)
{
    auto pStatic = std::make_unique<CStatic>();
    auto* pLabel = new QLabel(&m_window);
    const char* pszText = item.pszText != nullptr ? item.pszText : "";
    unsigned long nKind = item.dwStyle & 0xFUL;
    if (nKind == style::SS_ICON) {
        pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        pStatic->m_hWnd = HandleOf(pLabel);
        if (pszText[0] == '#')
            pStatic->SetIcon(LoadIcon(std::atoi(pszText + 1)));
        if (CWinApp* pApp = AfxGetApp())
            pLabel->setAccessibleName(QString::fromUtf8(pApp->m_pszAppName)); // the program's icon
    } else {
        pLabel->setTextFormat(Qt::PlainText);
        pLabel->setText(CaptionToPlainText(pszText));
        pLabel->setWordWrap(true);
        pLabel->setAlignment((nKind == style::SS_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) |
                             Qt::AlignTop);
    }
    pWnd = std::move(pStatic);
    return pLabel;
}

void CDialogBuilder::AddControl(const DialogItemTemplate& item)
{
    std::unique_ptr<CWnd> pWnd;
    bool bRadio = false;
    bool bPush = false;
    QWidget* pWidget;
    if (IsClass(item, "BUTTON"))
        pWidget = MakeButton(item, pWnd, bRadio, bPush);
    else if (IsClass(item, "EDIT"))
        pWidget = MakeEdit(item, pWnd);
    else if (IsClass(item, "COMBOBOX"))
        pWidget = MakeCombo(item, pWnd);
    else if (IsClass(item, "LISTBOX"))
        pWidget = MakeList(item, pWnd);
    else
        pWidget = MakeStatic(item, pWnd);

    QRect rcPlace = Place(item);
    if (qobject_cast<QComboBox*>(pWidget) != nullptr)
        rcPlace.setHeight(std::min(rcPlace.height(), pWidget->sizeHint().height()));
    pWidget->setGeometry(rcPlace);
    auto* pList = qobject_cast<QListWidget*>(pWidget);
    if (pList != nullptr && !(item.dwStyle & style::LBS_NOINTEGRALHEIGHT))
        FitWholeRows(pList);
    pWidget->setEnabled((item.dwStyle & style::WS_DISABLED) == 0);
    pWidget->setVisible((item.dwStyle & style::WS_VISIBLE) != 0);
    // Tab walks only the tab stops (the window's rule); the mouse focuses any control.
    if (qobject_cast<QLabel*>(pWidget) == nullptr)
        pWidget->setFocusPolicy(Qt::StrongFocus);
    if (item.pszText != nullptr)
        pWidget->setProperty("mirvaneCaption", QString::fromUtf8(item.pszText));
    NameFromLabel(pWidget);
    pWnd->m_hWnd = HandleOf(pWidget);
    m_window.AddControl(pWnd.get(), pWidget, item.dwStyle, bRadio, bPush);
    m_dialog.AddChild(item.nID, std::move(pWnd));
}

// An edit field, combo box or list box is named by the static text right before it.
void CDialogBuilder::NameFromLabel(QWidget* pWidget)
{
    auto* pLabel = qobject_cast<QLabel*>(pWidget);
    if (pLabel != nullptr) {
        QString strCaption = pLabel->property("mirvaneCaption").toString();
        m_strLabel =
            pLabel->text().isEmpty() ? QString() : CaptionToAccessibleName(ToStdString(strCaption));
        return;
    }
    bool bNamed = qobject_cast<QLineEdit*>(pWidget) || qobject_cast<QComboBox*>(pWidget) ||
                  qobject_cast<QListWidget*>(pWidget);
    if (bNamed && !m_strLabel.isEmpty()) {
        pWidget->setAccessibleName(m_strLabel);
        if (auto* pCombo = qobject_cast<QComboBox*>(pWidget);
            pCombo != nullptr && pCombo->lineEdit())
            pCombo->lineEdit()->setAccessibleName(m_strLabel);
    }
    m_strLabel.clear();
}

// A list box shows whole lines: its height shrinks to the last line that fits in full.
void CDialogBuilder::FitWholeRows(QListWidget* pList) const
{
    QSignalBlocker quiet(pList); // the probe line is no selection the dialog hears of
    pList->ensurePolished();
    pList->addItem(QStringLiteral("Xg"));
    int nRow = std::max(1, pList->sizeHintForRow(0));
    pList->clear();
    int nFrame = 2 * pList->frameWidth();
    int nRows = std::max(1, (pList->height() - nFrame) / nRow);
    pList->resize(pList->width(), nFrame + nRows * nRow);
}

CDialog::CDialog() = default;

CDialog::CDialog(int nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog()
{
    if (m_hWnd)
        DestroyWindow();
}

const MessageMap* CDialog::GetThisMessageMap()
{
    static const MessageMap map{CWnd::GetThisMessageMap(),
                                {
                                    MapCommand(IDOK, BN_CLICKED, &CDialog::CommandOK),
                                    MapCommand(IDCANCEL, BN_CLICKED, &CDialog::CommandCancel),
                                }};
    return &map;
}

const MessageMap* CDialog::GetMessageMap() const
{
    return GetThisMessageMap();
}

namespace {

CWnd* MainWindow()
{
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
    pWindow->setWindowTitle(CaptionToPlainText(t.pszCaption != nullptr ? t.pszCaption : ""));
    pWindow->setFixedSize(
        QSize(DialogUnitsToPixelsX(t.cx, units), DialogUnitsToPixelsY(t.cy, units)));

    dialog.ClearChildren();
    dialog.AttachWindow(HandleOf(pWindow), pOwner);
    CDialogBuilder builder(dialog, *pWindow, units);
    for (const DialogItemTemplate& item : t.items)
        builder.AddControl(item);
    return pWindow;
}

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
        pWindow->winId();
        pWindow->windowHandle()->setTransientParent(pOwnerWidget->window()->windowHandle());
    }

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
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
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
    QTimer::singleShot(0, [nIDTemplate]() {
        const DialogTemplate* pTemplate = FindDialogTemplate(nIDTemplate);
        if (pTemplate == nullptr)
            return;
        CDialog scratch(nIDTemplate);
        DialogWidget* pWindow = CDialogBuilder::MakeWindow(scratch, *pTemplate, nullptr, false);
        // Its native window too, never shown: the desktop's window is made the same way.
        pWindow->winId();
        DrawOnce(*pWindow);
        scratch.DestroyWindow();
    });
}

BOOL CDialog::Create(int nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    return CreateFromTemplate(pParentWnd != nullptr ? pParentWnd : MainWindow(), false);
}

int CDialog::DoModal()
{
    CWnd* pOwner = (m_pParentWnd != nullptr && m_pParentWnd->m_hWnd) ? m_pParentWnd : MainWindow();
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
    if (CreateFromTemplate(pOwner, true) && m_hWnd && !state.bEnded)
        state.loop.exec(QEventLoop::DialogExec);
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
    return state.nResult;
}

void CDialog::EndDialog(int nResult)
{
    if (m_pModal == nullptr) {
        DestroyWindow();
        return;
    }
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
    std::vector<CDialog*> running = g_runningModals;
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        if ((*it)->m_pModal != nullptr && !(*it)->m_pModal->bEnded)
            (*it)->EndDialog(IDCANCEL);
    }
}

void CDialog::OnWindowGone()
{
    if (m_pModal != nullptr && !m_pModal->bEnded) {
        m_pModal->bEnded = true;
        m_pModal->loop.exit();
    }
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    if (!m_hWnd)
        return FALSE;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl == nullptr || !pWndCtrl->m_hWnd)
        return;
    QWidget* pWidget = WidgetOf(pWndCtrl->GetSafeHwnd());
    pWidget->setFocus(Qt::OtherFocusReason);
    if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
        pEdit->selectAll();
    else if (auto* pCombo = qobject_cast<QComboBox*>(pWidget);
             pCombo != nullptr && pCombo->lineEdit() != nullptr)
        pCombo->lineEdit()->selectAll();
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
    auto* pButton = pControl != nullptr
                        ? qobject_cast<QAbstractButton*>(WidgetOf(pControl->GetSafeHwnd()))
                        : nullptr;
    if (pWindow == nullptr || pButton == nullptr || chLetter < 'A' || chLetter > 'Z')
        return;
    auto* pShortcut =
        new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_A + (chLetter - 'A'))), pWindow);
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

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnClose()
{
    SendMessage(WM_COMMAND, MakeCommand(IDCANCEL, BN_CLICKED));
}
