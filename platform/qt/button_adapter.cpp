/*
 * Wraps one Qt button, chosen by the type bits of the template's style, for the dialog code.
 * MakeButton creates the widget before the base class takes it over, and the constructor then
 * shows the caption and ties clicks to the callback it was given. The kind is kept because later
 * questions about the button are answered from it, not from the widget.
 */
#include "platform/qt/button_adapter.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/dialog_template.h"
#include "platform/qt/caption_text.h"
#include "platform/qt/dialog_widget.h"
#include "platform/window_styles.h"

namespace {

QAbstractButton* MakeButton(unsigned long nKind, DialogWidget& window)
{
    switch (nKind) {
    case style::BS_AUTOCHECKBOX:
        return new QCheckBox(&window);
    case style::BS_AUTORADIOBUTTON: {
        auto* pRadio = new QRadioButton(&window);
        pRadio->setAutoExclusive(false); // the group decides, not the parent
        return pRadio;
    }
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

} // namespace

ButtonAdapter::ButtonAdapter(const DialogItemTemplate& item, DialogWidget& window,
                             const NotifyDialog& notify)
    : WidgetAdapter(MakeButton(item.dwStyle & style::BS_TYPEMASK, window), item.pszText),
      m_nKind(item.dwStyle & style::BS_TYPEMASK)
{
    // Called here because the base constructor cannot reach this class's override.
    ShowText(GetText());
    // The callback is copied into the connection, which ends with the adapter. It gets only the
    // code, so the caller's callback has to know which control it stands for.
    QObject::connect(Button(), &QAbstractButton::clicked, this, [notify]() { notify(BN_CLICKED); });
}

QAbstractButton* ButtonAdapter::Button() const
{
    return static_cast<QAbstractButton*>(Widget());
}

bool ButtonAdapter::IsRadio() const
{
    return m_nKind == style::BS_AUTORADIOBUTTON;
}

// Agrees with MakeButton's default branch, so the cast to QPushButton in ShowAsDefault holds.
bool ButtonAdapter::IsPushButton() const
{
    return m_nKind != style::BS_AUTORADIOBUTTON && m_nKind != style::BS_AUTOCHECKBOX;
}

void ButtonAdapter::ShowText(const CString& strText)
{
    Button()->setText(CaptionToMnemonicText(strText));
    Button()->setAccessibleName(CaptionToAccessibleName(strText));
}

void ButtonAdapter::ShowAsDefault(bool bDefault)
{
    if (IsPushButton())
        static_cast<QPushButton*>(Widget())->setDefault(bDefault);
}
