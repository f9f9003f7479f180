#include "dialogs/option_dialog.h"

#include "resources/resource_ids.h"
#include "shell/platform/resource_lookup.h"
#include "shell/platform/win_app.h"

namespace {

const char kSection[] = "Option";
const char kResident[] = "Resident";
const char kTopMost[] = "Top Most Window";
const char kAutoCopy[] = "Auto Copy";

} // namespace

COptionDialog::COptionDialog(CWnd* pParent) : CDialog(IDD_OPTION, pParent)
{
    CWinApp* pApp = AfxGetApp();
    m_bResident = pApp->GetProfileInt(kSection, kResident, 0);
    m_bTopMost = pApp->GetProfileInt(kSection, kTopMost, 0);
    m_bAutoCopy = pApp->GetProfileInt(kSection, kAutoCopy, 0);
    m_hCursor = LoadCursor(IDCUR_POINTING_HAND);
}

COptionDialog::~COptionDialog()
{
    DestroyCursor(m_hCursor);
}

const MessageMap* COptionDialog::GetMessageMap() const
{
    static const MessageMap map{CDialog::GetThisMessageMap(), {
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
    CWinApp* pApp = AfxGetApp();
    pApp->WriteProfileInt(kSection, kResident, m_bResident);
    pApp->WriteProfileInt(kSection, kTopMost, m_bTopMost);
    pApp->WriteProfileInt(kSection, kAutoCopy, m_bAutoCopy);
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
