#include "dialogs/about_dialog.h"

#include "platform/resource_lookup.h"
#include "resources/resource_ids.h"

// The icon and the text come from the template; the OK button takes the focus.
CAboutDialog::CAboutDialog(CWnd* pParent)
    : CDialog(IDD_ABOUT, pParent), m_hCursor(LoadCursor(IDCUR_POINTING_HAND))
{
}

CAboutDialog::~CAboutDialog()
{
    // The dialog owns the cursor that its constructor loaded and releases it here.
    DestroyCursor(m_hCursor);
}

const MessageMap* CAboutDialog::GetMessageMap() const
{
    static const MessageMap map{CDialog::GetThisMessageMap(),
                                {
                                    MapMessage(WM_SETCURSOR, &CAboutDialog::OnSetCursor),
                                }};
    return &map;
}

BOOL CAboutDialog::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    return SetClientCursor(m_hCursor, pWnd, nHitTest, message);
}
