/*
 * Carries three integer switches between the profile and a dialog's check boxes. The constructor
 * loads them, so the members can be read before any window exists. DoDataExchange moves them to
 * and from the controls, and OnOK stores them before it closes the dialog.
 */
#include "dialogs/option_dialog.h"

#include "platform/resource_lookup.h"
#include "platform/win_app.h"
#include "resources/resource_ids.h"
#include "settings/settings_keys.h"

namespace {

int ReadSwitch(const SettingsKey::SRow& row)
{
    return AfxGetApp()->GetProfileInt(row.pszSection, row.Key().c_str(), row.nDefault);
}

// Takes section and key from the same kind of row as ReadSwitch, so a stored switch is found again
// under the same name.
void WriteSwitch(const SettingsKey::SRow& row, int nValue)
{
    AfxGetApp()->WriteProfileInt(row.pszSection, row.Key().c_str(), nValue);
}

} // namespace

COptionDialog::COptionDialog(CWnd* pParent) : CDialog(IDD_OPTION, pParent)
{
    m_bResident = ReadSwitch(SettingsKey::kResident);
    m_bTopMost = ReadSwitch(SettingsKey::kTopMost);
    m_bAutoCopy = ReadSwitch(SettingsKey::kAutoCopy);
    m_hCursor = LoadCursor(IDCUR_POINTING_HAND);
}

COptionDialog::~COptionDialog()
{
    // The object owns the cursor loaded in its constructor.
    DestroyCursor(m_hCursor);
}

const MessageMap* COptionDialog::GetMessageMap() const
{
    static const MessageMap map{CDialog::GetThisMessageMap(),
                                {
                                    MapMessage(WM_SETCURSOR, &COptionDialog::OnSetCursor),
                                }};
    return &map;
}

void COptionDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_RESIDENT, m_bResident);
    DDX_Check(pDX, IDC_TOP_MOST, m_bTopMost);
    DDX_Check(pDX, IDC_AUTO_COPY, m_bAutoCopy);
}

void COptionDialog::OnOK()
{
    // Copies the check boxes into the members first; without this the writes below would store the
    // values from before the user's clicks.
    UpdateData(TRUE);
    // One save for the three, so that a crash or a kill leaves all of them or none.
    CWinApp* pApp = AfxGetApp();
    pApp->BeginProfileWrites();
    WriteSwitch(SettingsKey::kResident, m_bResident);
    WriteSwitch(SettingsKey::kTopMost, m_bTopMost);
    WriteSwitch(SettingsKey::kAutoCopy, m_bAutoCopy);
    pApp->EndProfileWrites();
    EndDialog(IDOK);
}

BOOL COptionDialog::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    return SetClientCursor(m_hCursor, pWnd, nHitTest, message);
}
