/*
 * Carries one value per call between a dialog's member and its control, in the direction set by
 * the CDataExchange that CDialog::UpdateData builds. Each function looks its control up by id in
 * the dialog at every call and holds no state between calls. When the lookup finds no control, the
 * value and the dialog stay as they were; only the radio group differs, since saving an empty
 * group gives -1.
 */
#include "platform/data_exchange.h"

#include "platform/button.h"
#include "platform/combo_box.h"
#include "platform/list_box.h"

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    CWnd* pCtrl = pDX->m_pDlgWnd->GetDlgItem(nIDC);
    if (pCtrl == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        value = pCtrl->GetWindowText();
    else
        pCtrl->SetWindowText(value);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    auto* pCombo = pDX->m_pDlgWnd->GetDlgItem<CComboBox>(nIDC);
    if (pCombo == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = pCombo->GetWindowText();
        return;
    }
    // The text stays exactly as it is: an entry that merely begins with it must not replace
    // what the user typed and has not calculated yet.
    if (pCombo->GetWindowText() == value)
        return;
    // The whole text must match: for "12" in a list of "123" and "12", entry 1 is selected. Of
    // equal entries the first wins.
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        if (pCombo->GetLBText(i) == value) {
            pCombo->SetCurSel(i);
            return;
        }
    }
    pCombo->SetWindowText(value);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    // The builder makes a radio button's object a CButton.
    std::vector<CButton*> group;
    for (CWnd* pButton : pDX->m_pDlgWnd->GetRadioGroup(nIDC))
        group.push_back(static_cast<CButton*>(pButton));
    if (pDX->m_bSaveAndValidate) {
        // Stays -1 when no button is checked; if several were, the last one would count.
        value = -1;
        for (size_t i = 0; i < group.size(); ++i) {
            if (group[i]->GetCheck())
                value = static_cast<int>(i);
        }
        return;
    }
    // The other buttons are cleared before the chosen one is checked. An index outside the group,
    // such as 5 among three buttons, clears them all and checks none.
    for (size_t i = 0; i < group.size(); ++i) {
        if (static_cast<int>(i) != value)
            group[i]->SetCheck(0);
    }
    if (value >= 0 && value < static_cast<int>(group.size()))
        group[static_cast<size_t>(value)]->SetCheck(1);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    auto* pButton = pDX->m_pDlgWnd->GetDlgItem<CButton>(nIDC);
    if (pButton == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        value = pButton->GetCheck();
    else
        pButton->SetCheck(value != 0 ? 1 : 0);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& value)
{
    auto* pList = pDX->m_pDlgWnd->GetDlgItem<CListBox>(nIDC);
    if (pList == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        value = pList->GetCurSel();
    else
        pList->SetCurSel(value);
}
