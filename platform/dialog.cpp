// The dialog's own part: its message map and the data exchange's steps. Its window, its
// controls and the modal loop are qt/dialog.cpp's.
#include "platform/dialog.h"

CDialog::CDialog() = default;

CDialog::CDialog(int nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog()
{
    // The derived class's part is already destroyed here, so virtual calls made on this object
    // during DestroyWindow reach CDialog's versions, not a derived override.
    if (m_hWnd)
        DestroyWindow();
}

const MessageMap* CDialog::GetThisMessageMap()
{
    // The entries go through CommandOK and CommandCancel, which call the virtual OnOK and
    // OnCancel, so a derived class can override those without a map entry of its own.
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

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    // FALSE means that DoDataExchange did not run and the members are unchanged.
    if (!m_hWnd)
        return FALSE;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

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
    // Sent as the Cancel button's own notification, so a derived map's entry for IDCANCEL is found
    // before the default one.
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
}
