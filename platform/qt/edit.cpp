#include "platform/edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include "platform/qt/handles.h"
#include "platform/qt/text_positions.h"
#include "platform/qt/typing_limit.h"

namespace {

QLineEdit* LineEdit(const CWnd* pWnd)
{
    return qobject_cast<QLineEdit*>(WidgetOf(pWnd->GetSafeHwnd()));
}

} // namespace

void CEdit::SetSel(int nStart, int nEnd, BOOL /*bNoScroll*/)
{
    if (QLineEdit* pEdit = LineEdit(this))
        platform_internal::SelectInLineEdit(pEdit, nStart, nEnd);
}

void CEdit::GetSel(int& nStart, int& nEnd) const
{
    using platform_internal::Utf16ToUtf8;
    nStart = nEnd = 0;
    QLineEdit* pEdit = LineEdit(this);
    if (pEdit == nullptr)
        return;
    QString strText = pEdit->text();
    if (pEdit->hasSelectedText()) {
        nStart = Utf16ToUtf8(strText, pEdit->selectionStart());
        nEnd = Utf16ToUtf8(strText, pEdit->selectionEnd());
    } else {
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
    if (pEdit == nullptr || !pEdit->hasSelectedText() || pEdit->echoMode() != QLineEdit::Normal)
        return;
    QGuiApplication::clipboard()->setText(pEdit->selectedText());
}
