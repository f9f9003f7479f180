/*
 * Edits the names and expressions of the user functions in paired fields. One index ties a row
 * together: the name, the expression and both control ids use the same i. DoDataExchange moves the
 * text between arrays and fields, while OnInitDialog sets length limits, accessible names and the
 * first focus.
 */
#include "dialogs/user_function_dialog.h"

#include "platform/edit.h"
#include "platform/resource_lookup.h"
#include "platform/user_language.h"
#include "resources/resource_ids.h"
#include "settings/settings_keys.h"

namespace {

// What assistive technology calls an expression field: its row's name label, so that the
// five are told apart ("式" alone names all of them).
const char kExprNameFormat[] = "%sの式";

CString ExprName(const CString& strFunctionName)
{
    // Translated before the label goes in, so the lookup sees the constant format. A translation
    // may move "%s" but must keep it, since those two characters are what the label replaces.
    CString strName = TranslateText(kExprNameFormat);
    strName.replace(strName.find("%s"), 2, strFunctionName);
    return strName;
}

} // namespace

CUserFunctionDialog::CUserFunctionDialog(CWnd* pParent)
    : CDialog(IDD_USER_FUNCTION, pParent), m_hCursor(LoadCursor(IDCUR_POINTING_HAND))
{
}

CUserFunctionDialog::~CUserFunctionDialog()
{
    DestroyCursor(m_hCursor);
}

const MessageMap* CUserFunctionDialog::GetMessageMap() const
{
    static const MessageMap map{CDialog::GetThisMessageMap(),
                                {
                                    MapMessage(WM_SETCURSOR, &CUserFunctionDialog::OnSetCursor),
                                }};
    return &map;
}

void CUserFunctionDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < CEvaluator::FUNCTION_COUNT; ++i) {
        // The control ids must stay consecutive: i = 2 pairs element 2 with fields 1502 and 1512.
        DDX_Text(pDX, IDC_FUNCTION_NAME1 + i, m_astrName[i]);
        DDX_Text(pDX, IDC_FUNCTION_EXPR1 + i, m_astrExpr[i]);
    }
}

BOOL CUserFunctionDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < CEvaluator::FUNCTION_COUNT; ++i)
        GetDlgItem<CEdit>(IDC_FUNCTION_NAME1 + i)->LimitText(SettingsKey::kFunctionName.nEditLimit);
    for (int i = 0; i < CEvaluator::FUNCTION_COUNT; ++i)
        GetDlgItem<CEdit>(IDC_FUNCTION_EXPR1 + i)->LimitText(SettingsKey::kFunctionExpr.nEditLimit);
    for (int i = 0; i < CEvaluator::FUNCTION_COUNT; ++i) {
        CWnd* pExpr = GetDlgItem(IDC_FUNCTION_EXPR1 + i);
        pExpr->SetAccessibleName(ExprName(GetDlgItem(IDC_FUNCTION_NAME1 + i)->GetAccessibleName()));
    }
    GotoDlgCtrl(GetDlgItem(IDC_FUNCTION_NAME1));
    // FALSE says that the focus is already set; TRUE would let the dialog choose its default
    // control.
    return FALSE;
}

BOOL CUserFunctionDialog::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    return SetClientCursor(m_hCursor, pWnd, nHitTest, message);
}
