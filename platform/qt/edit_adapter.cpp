/*
 * Adapts a QLineEdit to the dialog layer's common control interface. The constructor turns the
 * template's style bits into widget settings once; afterwards text and focus requests go straight
 * to the widget, which holds the only copy of the current text read here.
 */
#include "platform/qt/edit_adapter.h"

#include <QLineEdit>
#include <QPalette>

#include "platform/dialog_template.h"
#include "platform/qt/dialog_widget.h"
#include "platform/qt/selection_hider.h"
#include "platform/qt/std_text.h"
#include "platform/qt/typing_limit.h"
#include "platform/window_styles.h"

EditAdapter::EditAdapter(const DialogItemTemplate& item, DialogWidget& window,
                         const NotifyDialog& /*notify*/)
    : WidgetAdapter(new QLineEdit(&window), item.pszText)
{
    QLineEdit* pEdit = Edit();
    // A template item without text gives an empty field, as the null pointer is replaced first.
    pEdit->setText(QString::fromUtf8(item.pszText != nullptr ? item.pszText : ""));
    pEdit->setReadOnly((item.dwStyle & style::ES_READONLY) != 0);
    pEdit->setFrame((item.dwStyle & style::WS_BORDER) != 0);
    if (item.dwStyle & style::ES_READONLY) {
        // A read-only field is there to be read: disabled too, it keeps the normal text colour.
        QPalette palette;
        palette.setColor(QPalette::Disabled, QPalette::Text,
                         pEdit->palette().color(QPalette::Active, QPalette::Text));
        pEdit->setPalette(palette);
    }
    TypingLimit::Apply(pEdit, 0);
    if (!(item.dwStyle & style::ES_NOHIDESEL))
        SelectionHider::Apply(pEdit);
}

QLineEdit* EditAdapter::Edit() const
{
    // The cast is unchecked; it holds because the constructor hands the base class a QLineEdit.
    return static_cast<QLineEdit*>(Widget());
}

void EditAdapter::ShowText(const CString& strText)
{
    // Must outlive setText, so it is a named local that lasts to the end of the function.
    TypingLimit::Bypass bypass(Edit());
    Edit()->setText(QString::fromStdString(strText));
}

CString EditAdapter::GetText() const
{
    return ToStdString(Edit()->text());
}

void EditAdapter::TakeFocus()
{
    WidgetAdapter::TakeFocus();
    // Selecting everything on focus means the first typed character replaces the old text.
    Edit()->selectAll();
}
