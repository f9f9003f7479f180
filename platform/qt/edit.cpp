/*
 * Puts a single-line Qt text field behind a dialog's EDIT control. MakeEdit pairs a CEdit, which
 * the program calls, with an adapter that owns the dealings with the QLineEdit: style bits, text
 * and focus. CEdit keeps no text or selection of its own; its methods look the widget up from the
 * window handle at each call and do nothing when there is none. Text crosses as UTF-8 on the
 * program's side and UTF-16 on Qt's, so positions are converted too.
 */
#include "platform/edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>

#include <optional>

#include "platform/dialog_template.h"
#include "platform/qt/control_kinds.h"
#include "platform/qt/dialog_widget.h"
#include "platform/qt/handles.h"
#include "platform/qt/quiet_control_events.h"
#include "platform/qt/selection_hider.h"
#include "platform/qt/std_text.h"
#include "platform/qt/text_positions.h"
#include "platform/qt/typing_limit.h"
#include "platform/qt/widget_adapter.h"
#include "platform/window_styles.h"

namespace {

QLineEdit* LineEdit(const CWnd* pWnd)
{
    return WidgetOf<QLineEdit>(pWnd->GetSafeHwnd());
}

// EDIT: a QLineEdit.
class EditAdapter : public WidgetAdapter {
public:
    EditAdapter(const DialogItemTemplate& item, QWidget* pParent)
        : WidgetAdapter(new QLineEdit(pParent), item.pszText)
    {
        QLineEdit* pEdit = Edit();
        pEdit->setText(QString::fromStdString(Caption()));
        pEdit->setReadOnly((item.dwStyle & style::ES_READONLY) != 0);
        pEdit->setFrame((item.dwStyle & style::WS_BORDER) != 0);
        if (item.dwStyle & style::ES_READONLY) {
            // A read-only field is there to be read: disabled too, it keeps its text colour.
            QPalette palette;
            // Only this one entry is set in an otherwise empty palette, so the other colours are
            // still inherited from the application or the parent.
            palette.setColor(QPalette::Disabled, QPalette::Text,
                             pEdit->palette().color(QPalette::Active, QPalette::Text));
            pEdit->setPalette(palette);
        }
        TypingLimit::Apply(pEdit, 0);
        if (!(item.dwStyle & style::ES_NOHIDESEL))
            SelectionHider::Apply(pEdit);
    }

    CString GetText() const override { return ToStdString(Edit()->text()); }
    bool IsNamedByLabel() const override { return true; }
    void TakeFocus() override
    {
        WidgetAdapter::TakeFocus();
        QuietControlEvents quiet(Edit(), Edit()); // the focus is told, or was there already
        Edit()->selectAll();
    }

protected:
    void ShowText(const CString& strText) override
    {
        TypingLimit::Bypass bypass(Edit());
        QString strShown = QString::fromStdString(strText);
        // The same text again in the field being typed in only moves the caret; a screen
        // reader would hear it typed anew.
        std::optional<QuietControlEvents> quiet;
        // The optional lets the quieting start only in this case yet last past setText, to the end
        // of the function.
        if (Edit()->hasFocus() && Edit()->text() == strShown)
            quiet.emplace(Edit(), Edit());
        Edit()->setText(strShown);
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(Widget()); }
};

} // namespace

MadeControl MakeEdit(const DialogItemTemplate& item, DialogWidget& window)
{
    // The CEdit goes to the caller in a unique_ptr, the adapter as a plain pointer; the line edit
    // itself is a child of the dialog window.
    return {std::make_unique<CEdit>(), new EditAdapter(item, &window)};
}

void CEdit::SetSel(int nStart, int nEnd, BOOL /*bNoScroll*/)
{
    if (QLineEdit* pEdit = LineEdit(this))
        platform_internal::SelectInLineEdit(pEdit, nStart, nEnd);
}

void CEdit::GetSel(int& nStart, int& nEnd) const
{
    using platform_internal::Utf16ToUtf8;
    // Set before the lookup, so a control without a widget reports 0, 0.
    nStart = nEnd = 0;
    QLineEdit* pEdit = LineEdit(this);
    if (pEdit == nullptr)
        return;
    QString strText = pEdit->text();
    if (pEdit->hasSelectedText()) {
        // Qt counts UTF-16 units, callers count bytes: with "a" selected in "éa", Qt's 1 to 2
        // becomes 2 to 3.
        nStart = Utf16ToUtf8(strText, pEdit->selectionStart());
        nEnd = Utf16ToUtf8(strText, pEdit->selectionEnd());
    } else {
        // With nothing selected both ends are the caret, so equal values mean an empty selection.
        nStart = nEnd = Utf16ToUtf8(strText, pEdit->cursorPosition());
    }
}

void CEdit::LimitText(int nChars)
{
    if (QLineEdit* pEdit = LineEdit(this))
        TypingLimit::Apply(pEdit, nChars);
}

void CEdit::Copy()
{
    // Straight from the text, not through the widget, which ignores a disabled field.
    QLineEdit* pEdit = LineEdit(this);
    // Nothing selected leaves the clipboard as it was, and so does a field whose echo mode hides
    // its text, such as a password.
    if (pEdit == nullptr || !pEdit->hasSelectedText() || pEdit->echoMode() != QLineEdit::Normal)
        return;
    QGuiApplication::clipboard()->setText(pEdit->selectedText());
}
