#include "dialogs/variable_dialog.h"

#include "evaluator/decimal_reader.h"
#include "platform/edit.h"
#include "platform/list_box.h"
#include "platform/resource_lookup.h"
#include "presentation/number_text.h"
#include "resources/resource_ids.h"
#include "settings/settings_keys.h"

namespace {

constexpr int kTabStop = 16;         // dialog units: letter at 0, "=" at 16, value at 32
const char kListName[] = "変数一覧"; // for assistive technology; the value field has its label

// "%c\t=\t%.15lG", or "%c*\t=\t%.15lG" for a variable changed in this run.
CString FormatLine(int nIndex, double dValue, bool bChanged)
{
    CString strLine(1, static_cast<char>('A' + nIndex));
    if (bChanged)
        strLine += '*';
    return strLine + "\t=\t" + CNumberText::FormatG15(dValue);
}

} // namespace

CVariableDialog::CVariableDialog(CWnd* pParent)
    : CDialog(IDD_VARIABLE, pParent),
      m_nSelected(0),
      m_hCursor(LoadCursor(IDCUR_POINTING_HAND)),
      m_adValue{}
{
}

CVariableDialog::~CVariableDialog()
{
    DestroyCursor(m_hCursor);
}

const MessageMap* CVariableDialog::GetMessageMap() const
{
    static const MessageMap map{
        CDialog::GetThisMessageMap(),
        {
            MapMessage(WM_SETCURSOR, &CVariableDialog::OnSetCursor),
            MapCommand(IDC_CHANGE, BN_CLICKED, &CVariableDialog::OnChange),
            MapCommand(IDC_VARIABLE_LIST, LBN_DBLCLK, &CVariableDialog::OnDblclkVariableList),
            MapCommand(IDC_VARIABLE_LIST, LBN_SELCHANGE, &CVariableDialog::OnSelchangeVariableList),
        }};
    return &map;
}

void CVariableDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_VALUE, m_strValue);
    DDX_LBIndex(pDX, IDC_VARIABLE_LIST, m_nSelected);
}

BOOL CVariableDialog::OnInitDialog()
{
    CDialog::OnInitDialog();

    CListBox* pList = GetDlgItem<CListBox>(IDC_VARIABLE_LIST);
    pList->SetAccessibleName(kListName);
    pList->SetTabStops(kTabStop);
    for (int i = 0; i < CEvaluator::VARIABLE_COUNT; ++i)
        pList->AddString(FormatLine(i, m_adValue[i], false));
    pList->SetCurSel(m_nSelected);

    m_strValue = CNumberText::FormatG15(m_adValue[m_nSelected]);
    UpdateData(FALSE);

    GetDlgItem<CEdit>(IDC_VALUE)->LimitText(SettingsKey::kVariable.nEditLimit);
    GotoDlgCtrl(GetDlgItem(IDC_VALUE));
    return FALSE;
}

BOOL CVariableDialog::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    return SetClientCursor(m_hCursor, pWnd, nHitTest, message);
}

bool CVariableDialog::HasSelection() const
{
    return m_nSelected >= 0 && m_nSelected < CEvaluator::VARIABLE_COUNT;
}

void CVariableDialog::OnChange()
{
    UpdateData(TRUE);
    if (!HasSelection())
        return;

    // Like strtod: the longest leading number counts, the rest of the text is ignored.
    double dValue = CDecimalReader::Read(m_strValue.c_str());
    if (dValue != m_adValue[m_nSelected]) {
        m_adValue[m_nSelected] = dValue;
        CListBox* pList = GetDlgItem<CListBox>(IDC_VARIABLE_LIST);
        CString strLine = FormatLine(m_nSelected, dValue, true);
        pList->ReplaceString(m_nSelected, strLine);
        pList->Announce(strLine); // the focus stays in the value field
    }

    GotoDlgCtrl(GetDlgItem(IDC_VALUE));
    // The field keeps the text as typed; the line is selected again after its replacement.
    UpdateData(FALSE);
}

void CVariableDialog::OnDblclkVariableList()
{
    GotoDlgCtrl(GetDlgItem(IDC_VALUE));
}

void CVariableDialog::OnSelchangeVariableList()
{
    // Reading the controls also reads the field, whose unapplied text is dropped here.
    UpdateData(TRUE);
    if (!HasSelection())
        return;
    m_strValue = CNumberText::FormatG15(m_adValue[m_nSelected]);
    UpdateData(FALSE);
}
