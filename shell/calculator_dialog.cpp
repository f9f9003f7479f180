#include "shell/calculator_dialog.h"

#include <vector>

#include "dialogs/about_dialog.h"
#include "dialogs/option_dialog.h"
#include "dialogs/user_function_dialog.h"
#include "dialogs/variable_dialog.h"
#include "evaluator/messages.h"
#include "platform/combo_box.h"
#include "platform/resource_lookup.h"
#include "platform/system_metrics.h"
#include "platform/user_language.h"
#include "platform/win_app.h"
#include "presentation/number_text.h"
#include "resources/resource_ids.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"

namespace {

// What assistive technology calls the controls that have no caption of their own.
const char kResultName[] = "計算結果";
const char kExpressionName[] = "数式";
const char kBaseGroupName[] = "表示形式";
const char kAngleGroupName[] = "角度の単位";

const int kHistoryLimit = CSettingsFile::HISTORY_COUNT; // entries kept in the combo box's list

// Any stored number may come back; one far beyond any screen is off them all.
bool IsPlaceOnAnyScreen(int x, int y, int w, int h)
{
    constexpr int kFarAway = 1 << 24;
    if (x < -kFarAway || x > kFarAway || y < -kFarAway || y > kFarAway)
        return false;
    return IsRectOnAnyScreen(CRect(x, y, x + w, y + h));
}

CWnd* MainWindow()
{
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->m_pMainWnd : nullptr;
}

void EnableMainWindow(BOOL bEnable)
{
    if (CWnd* pMain = MainWindow())
        pMain->EnableWindow(bEnable);
}

CProfileStore& SettingsStore()
{
    return AfxGetApp()->GetProfileStore();
}

// The evaluator speaks Japanese; the result field, the user's language. A math error is its
// kind, the infix, the routine's name and the suffix, of which only the infix is Japanese.
CString InUserLanguage(const CString& strError)
{
    const CString strInfix = EvaluatorMessage::kMathErrorInfix;
    size_t nInfix = strError.find(strInfix);
    if (nInfix == CString::npos)
        return TranslateText(strError);
    return strError.substr(0, nInfix) + TranslateText(strInfix) +
           strError.substr(nInfix + strInfix.size());
}

} // namespace

CCalculatorDialog::CCalculatorDialog()
    : m_strExpression(""),
      m_strResult("0"),
      m_nBase(CNumberText::BASE_DEC),
      m_nAngle(0),
      m_rectWindow(),
      m_hCursor(LoadCursor(IDCUR_POINTING_HAND)),
      m_bEngineering(0),
      m_nEngStep(0),
      m_dEngMantissa(0.0),
      m_nEngExponent(0)
{
}

CCalculatorDialog::~CCalculatorDialog()
{
    DestroyCursor(m_hCursor);
}

const MessageMap* CCalculatorDialog::GetMessageMap() const
{
    using D = CCalculatorDialog;
    static const MessageMap map{CDialog::GetThisMessageMap(),
                                {
                                    MapMessage(WM_DESTROY, &D::OnDestroy),
                                    MapMessage(WM_SETCURSOR, &D::OnSetCursor),
                                    MapMessage(WM_SYSCOMMAND, &D::OnSysCommand),
                                    MapCommand(IDC_CLOSE, BN_CLICKED, &D::OnCloseButton),
                                    MapCommand(IDC_CALCULATE, BN_CLICKED, &D::OnCalculate),
                                    MapCommand(IDC_BASE_SEXAGESIMAL, BN_CLICKED, &D::OnBaseChanged),
                                    MapCommand(IDC_BASE_BIN, BN_CLICKED, &D::OnBaseChanged),
                                    MapCommand(IDC_BASE_OCT, BN_CLICKED, &D::OnBaseChanged),
                                    MapCommand(IDC_BASE_HEX, BN_CLICKED, &D::OnBaseChanged),
                                    MapCommand(IDC_BASE_DEC, BN_CLICKED, &D::OnBaseChanged),
                                    MapCommand(IDC_ANGLE_DEG, BN_CLICKED, &D::OnAngleChanged),
                                    MapCommand(IDC_ANGLE_RAD, BN_CLICKED, &D::OnAngleChanged),
                                    MapCommand(IDC_ANGLE_GRA, BN_CLICKED, &D::OnAngleChanged),
                                    MapCommand(IDC_COPY_RESULT, BN_CLICKED, &D::OnCopyResult),
                                    MapCommand(IDC_ENG_PLUS, BN_CLICKED, &D::OnEngPlus),
                                    MapCommand(IDC_ENG_MINUS, BN_CLICKED, &D::OnEngMinus),
                                    MapCommand(IDC_VERSION, BN_CLICKED, &D::OnVersion),
                                    MapCommand(IDC_HELP, BN_CLICKED, &D::OnHelp),
                                    MapCommand(IDC_USER_FUNCTIONS, BN_CLICKED, &D::OnUserFunctions),
                                    MapCommand(IDC_VARIABLES, BN_CLICKED, &D::OnVariables),
                                    MapCommand(IDC_OPTIONS, BN_CLICKED, &D::OnOptions),
                                }};
    return &map;
}

void CCalculatorDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_EXPRESSION, m_strExpression);
    DDX_Text(pDX, IDC_RESULT, m_strResult);
    DDX_Radio(pDX, IDC_BASE_BIN, m_nBase);
    DDX_Radio(pDX, IDC_ANGLE_DEG, m_nAngle);
}

BOOL CCalculatorDialog::OpenDialog()
{
    if (!Create(IDD_CALCULATOR))
        return FALSE;
    COptionDialog options;
    if (options.m_bTopMost)
        SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    return TRUE;
}

BOOL CCalculatorDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    NameControls();
    PlaceWindow();
    LoadSettings();
    CComboBox* pExpression = GetExpressionBox();
    pExpression->LimitText(SettingsKey::kHistory.nEditLimit);
    GotoDlgCtrl(pExpression);
    ShowNewestEntry();
    return FALSE;
}

void CCalculatorDialog::NameControls()
{
    GetDlgItem(IDC_RESULT)->SetAccessibleName(kResultName);
    GetExpressionBox()->SetAccessibleName(kExpressionName);
    SetGroupName(IDC_BASE_BIN, kBaseGroupName);
    SetGroupName(IDC_ANGLE_DEG, kAngleGroupName);
    // The angle group has no tab stop and its captions no access key; these reach it.
    SetAccessKey('D', IDC_ANGLE_DEG);
    SetAccessKey('R', IDC_ANGLE_RAD);
    SetAccessKey('G', IDC_ANGLE_GRA);
}

// Centred on the desktop's work area unless a position is stored; a stored one is taken as
// it is, even partly off the screen. One wholly off every screen (a screen since taken away)
// is not applied, and stays in the file until the window is moved: it comes back with
// that screen.
void CCalculatorDialog::PlaceWindow()
{
    CRect rect;
    GetWindowRect(&rect);
    int w = rect.Width();
    int h = rect.Height();
    int x0 = (GetSystemMetrics(SM_CXFULLSCREEN) - w) / 2;
    int y0 = (GetSystemMetrics(SM_CYFULLSCREEN) - h) / 2;
    CSettingsFile settings(SettingsStore());
    int y = settings.LoadYPosition(y0);
    int x = settings.LoadXPosition(x0);
    if (!IsPlaceOnAnyScreen(x, y, w, h)) {
        x = x0;
        y = y0;
    }
    m_rectWindow = CRect(x, y, x + w, y + h);
    MoveWindow(x, y, w, h, TRUE);
}

void CCalculatorDialog::LoadSettings()
{
    CSettingsFile settings(SettingsStore());
    settings.LoadVariables(m_context);
    settings.LoadUserFunctions(m_context);
    CComboBox* pExpression = GetExpressionBox();
    for (const CString& strEntry : settings.LoadHistory())
        pExpression->AddString(strEntry);
}

void CCalculatorDialog::OnDestroy()
{
    SaveSettings();
    CDialog::OnDestroy();
}

// The position is written only when the window was moved, so an unmoved window is centred
// again next time, on whatever screen there is then.
void CCalculatorDialog::SaveSettings()
{
    CSettingsFile settings(SettingsStore());
    CRect rect;
    GetWindowRect(&rect);
    if (!rect.EqualRect(m_rectWindow))
        settings.SaveWindowPosition(rect.left, rect.top);
    CComboBox* pExpression = GetExpressionBox();
    std::vector<CString> history;
    for (int i = 0; i < pExpression->GetCount(); ++i)
        history.push_back(pExpression->GetLBText(i));
    settings.SaveHistory(history);
    settings.SaveVariables(m_context);
    settings.SaveUserFunctions(m_context);
}

BOOL CCalculatorDialog::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    return SetClientCursor(m_hCursor, pWnd, nHitTest, message);
}

void CCalculatorDialog::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == SC_CLOSE) {
        OnCloseButton();
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}

void CCalculatorDialog::OnCancel()
{
    OnCloseButton();
}

// Not resident: closing the frame ends the program and deletes this object before
// SendMessage returns, so nothing of the object is touched afterwards.
void CCalculatorDialog::OnCloseButton()
{
    DestroyWindow();
    COptionDialog options;
    if (options.m_bResident)
        return;
    if (CWnd* pMain = MainWindow())
        pMain->SendMessage(WM_CLOSE);
}

void CCalculatorDialog::OnCalculate()
{
    UpdateData(TRUE);
    m_bEngineering = 0;
    if (m_strExpression.empty()) {
        m_strResult = TranslateText(EvaluatorMessage::kEnterExpression);
        UpdateData(FALSE);
        GotoExpression();
        AnnounceResult();
        return;
    }
    UpdateHistory();
    CComboBox* pExpression = GetExpressionBox();
    if (m_context.Evaluate(m_strExpression.c_str(), m_nAngle)) {
        FormatResult();
        GotoExpression();
        ShowNewestEntry();
        AnnounceResult();
        return;
    }
    m_strResult = InUserLanguage(m_context.GetError());
    UpdateData(FALSE);
    GotoExpression();
    AnnounceResult();
    int nCaret = m_context.GetErrorPos();
    pExpression->SetEditSel(nCaret, nCaret);
}

// Newest first, at most 20: the first older entry that begins with the text (without regard
// to case) goes, or else the oldest; the text enters whether or not it evaluates.
void CCalculatorDialog::UpdateHistory()
{
    CComboBox* pExpression = GetExpressionBox();
    int i = pExpression->FindString(-1, m_strExpression);
    if (i == CB_ERR)
        i = kHistoryLimit - 1;
    pExpression->DeleteString(i);
    pExpression->InsertString(0, m_strExpression);
}

void CCalculatorDialog::OnVersion()
{
    EnableMainWindow(FALSE);
    CAboutDialog dialog(this);
    dialog.DoModal();
    GotoExpression();
    EnableMainWindow(TRUE);
}

void CCalculatorDialog::OnHelp()
{
    AfxGetApp()->WinHelp(0, HELP_CONTENTS);
    GotoExpression();
}

void CCalculatorDialog::OnUserFunctions()
{
    EnableMainWindow(FALSE);
    CUserFunctionDialog dialog(this);
    for (int i = 0; i < CEvaluator::FUNCTION_COUNT; ++i)
        m_context.GetUserFunction(i, dialog.m_astrName[i], dialog.m_astrExpr[i]);
    if (dialog.DoModal() == IDOK) {
        for (int i = 0; i < CEvaluator::FUNCTION_COUNT; ++i)
            m_context.SetUserFunction(i, dialog.m_astrName[i], dialog.m_astrExpr[i]);
    }
    GotoExpression();
    EnableMainWindow(TRUE);
}

void CCalculatorDialog::OnVariables()
{
    EnableMainWindow(FALSE);
    CVariableDialog dialog(this);
    for (int i = 0; i < CEvaluator::VARIABLE_COUNT; ++i)
        dialog.m_adValue[i] = m_context.GetVariable(i);
    if (dialog.DoModal() == IDOK) {
        for (int i = 0; i < CEvaluator::VARIABLE_COUNT; ++i)
            m_context.SetVariable(i, dialog.m_adValue[i]);
    }
    GotoExpression();
    EnableMainWindow(TRUE);
}

// Cancelled or not, the window ends in the layer the stored switch asks for.
void CCalculatorDialog::OnOptions()
{
    EnableMainWindow(FALSE);
    COptionDialog dialog(this);
    dialog.DoModal();
    SetWindowPos(dialog.m_bTopMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    GotoExpression();
    EnableMainWindow(TRUE);
}

CComboBox* CCalculatorDialog::GetExpressionBox() const
{
    return GetDlgItem<CComboBox>(IDC_EXPRESSION);
}

// The entry shown is selected whole, so that typing starts the next expression.
void CCalculatorDialog::ShowNewestEntry()
{
    CComboBox* pExpression = GetExpressionBox();
    if (pExpression->SetCurSel(0) != CB_ERR)
        pExpression->SetEditSel(0, -1);
}

void CCalculatorDialog::GotoExpression()
{
    GotoDlgCtrl(GetExpressionBox());
}
