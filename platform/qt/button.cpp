/*
 * Makes the buttons of a dialog from their templates and carries out the program's calls on them.
 * MakeButton pairs a CButton, which the program holds, with a ButtonAdapter around the Qt widget.
 * A click travels from the widget through the adapter to the dialog's Notify with the control's
 * ID. In the other direction CButton looks its widget up by handle at each call, and does nothing
 * or reports 0 when there is none.
 */
#include "platform/button.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/dialog_template.h"
#include "platform/qt/caption_text.h"
#include "platform/qt/control_kinds.h"
#include "platform/qt/dialog_widget.h"
#include "platform/qt/handles.h"
#include "platform/qt/widget_adapter.h"
#include "platform/window_styles.h"

namespace {

QAbstractButton* Button(const CWnd* pWnd)
{
    return WidgetOf<QAbstractButton>(pWnd->GetSafeHwnd());
}

QAbstractButton* NewButton(unsigned long nKind, DialogWidget& window)
{
    switch (nKind) {
    case style::BS_AUTOCHECKBOX:
        return new QCheckBox(&window);
    case style::BS_AUTORADIOBUTTON: {
        auto* pRadio = new QRadioButton(&window);
        pRadio->setAutoExclusive(false); // the group decides, not the parent
        return pRadio;
    }
    // Every kind but the two above becomes a push button, which IsPushButton mirrors; the cast in
    // ShowAsDefault relies on the two agreeing.
    default: {
        auto* pPush = new QPushButton(&window);
        pPush->setAutoDefault(false); // Enter is the dialog's to handle
        if (nKind == style::BS_DEFPUSHBUTTON) {
            pPush->setDefault(true);
            window.SetDefaultButton(pPush);
        }
        return pPush;
    }
    }
}

// BUTTON: a push button, check box or radio button, as its style says.
class ButtonAdapter : public WidgetAdapter {
public:
    ButtonAdapter(const DialogItemTemplate& item, DialogWidget& window)
        : WidgetAdapter(NewButton(item.dwStyle & style::BS_TYPEMASK, window), item.pszText),
          m_nKind(item.dwStyle & style::BS_TYPEMASK)
    {
        // While the base constructor runs, a virtual call cannot reach this class's ShowText, so
        // the first caption is put on the button here.
        ShowText(Caption());
        // Copied, so that the handler does not refer to the template item after construction; the
        // window is held by reference and must outlive the connection.
        int nID = item.nID;
        connect(Button(), &QAbstractButton::clicked, this,
                [&window, nID]() { window.Notify(nID, BN_CLICKED); });
    }

    QAbstractButton* Button() const override { return static_cast<QAbstractButton*>(Widget()); }
    bool IsRadio() const override { return m_nKind == style::BS_AUTORADIOBUTTON; }
    bool IsPushButton() const override { return !IsRadio() && m_nKind != style::BS_AUTOCHECKBOX; }
    void ShowAsDefault(bool bDefault) override
    {
        if (IsPushButton())
            static_cast<QPushButton*>(Widget())->setDefault(bDefault);
    }

protected:
    void ShowText(const CString& strText) override
    {
        Button()->setText(CaptionToMnemonicText(strText));
        Button()->setAccessibleName(CaptionToAccessibleName(strText));
        // Reads back the text set above, so setText has to come first: a text with "&C" gives
        // "Alt+C".
        Button()->setAccessibleDescription(AccessKeyDescription(Button()->text()));
    }

private:
    unsigned long m_nKind; // BS_ bits
};

} // namespace

MadeControl MakeButton(const DialogItemTemplate& item, DialogWidget& window)
{
    return {std::make_unique<CButton>(), new ButtonAdapter(item, window)};
}

int CButton::GetCheck() const
{
    QAbstractButton* pButton = Button(this);
    return pButton != nullptr && pButton->isChecked() ? 1 : 0;
}

// Sets the state without a BN_CLICKED, since Qt emits clicked only for a click and not for
// setChecked. Any nonzero value checks the button; a push button, not being checkable, is left
// alone.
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

// Unlike SetCheck this acts as the user's click does: it toggles a check box or chooses a radio
// button, and the dialog gets BN_CLICKED before the call returns.
void CButton::Click()
{
    if (QAbstractButton* pButton = Button(this); pButton != nullptr && pButton->isEnabled())
        pButton->click();
}
