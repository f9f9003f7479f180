#include "platform/button.h"
#include "platform/qt/handles.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace {

QAbstractButton* Button(const CWnd* pWnd)
{
    return WidgetOf<QAbstractButton>(pWnd->GetSafeHwnd());
}

} // namespace

int CButton::GetCheck() const
{
    QAbstractButton* pButton = Button(this);
    return pButton != nullptr && pButton->isChecked() ? 1 : 0;
}

void CButton::SetCheck(int nCheck)
{
    QAbstractButton* pButton = Button(this);
    if (pButton == nullptr || !pButton->isCheckable())
        return;
    QButtonGroup* pGroup = pButton->group();
    if (nCheck == 0 && pGroup != nullptr && pGroup->exclusive() && pButton->isChecked()) {
        // An exclusive group refuses to lose its last choice; the program may clear it.
        pGroup->setExclusive(false);
        pButton->setChecked(false);
        pGroup->setExclusive(true);
        return;
    }
    pButton->setChecked(nCheck != 0);
}

void CButton::Click()
{
    if (QAbstractButton* pButton = Button(this); pButton != nullptr && pButton->isEnabled())
        pButton->click();
}
