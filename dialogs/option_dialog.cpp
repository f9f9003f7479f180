#include "dialogs/option_dialog.h"

#include "platform/resource_lookup.h"
#include "platform/win_app.h"
#include "resources/resource_ids.h"
#include "settings/settings_keys.h"

COptionDialog::COptionDialog(CWnd* pParent) : CDialog(IDD_OPTION, pParent)
{
    CWinApp* pApp = AfxGetApp();
    m_bResident = pApp->GetProfileInt(SettingsKey::kOptionSection, SettingsKey::kResident, 0);
    m_bTopMost = pApp->GetProfileInt(SettingsKey::kOptionSection, SettingsKey::kTopMost, 0);
    m_bAutoCopy = pApp->GetProfileInt(SettingsKey::kOptionSection, SettingsKey::kAutoCopy, 0);
    m_hCursor = LoadCursor(IDCUR_POINTING_HAND);
}

COptionDialog::~COptionDialog()
{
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
    UpdateData(TRUE);
    // One save for the three, so that a crash or a kill leaves all of them or none.
    CWinApp* pApp = AfxGetApp();
    pApp->BeginProfileWrites();
    pApp->WriteProfileInt(SettingsKey::kOptionSection, SettingsKey::kResident, m_bResident);
    pApp->WriteProfileInt(SettingsKey::kOptionSection, SettingsKey::kTopMost, m_bTopMost);
    pApp->WriteProfileInt(SettingsKey::kOptionSection, SettingsKey::kAutoCopy, m_bAutoCopy);
    pApp->EndProfileWrites();
    EndDialog(IDOK);
}

BOOL COptionDialog::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT) {
        SetCursor(m_hCursor);
        return TRUE;
    }
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}
