#include "platform/qt/text_positions.h"

#include <QLineEdit>
#include <QString>

namespace platform_internal {

int CharToUtf16(const QString& str, int nChar)
{
    int nPos = 0;
    for (int i = 0; i < nChar && nPos < str.size(); ++i)
        nPos += (str.at(nPos).isHighSurrogate() && nPos + 1 < str.size()) ? 2 : 1;
    return nPos;
}

int Utf16ToChar(const QString& str, qsizetype nUtf16)
{
    int nChars = 0;
    for (int nPos = 0; nPos < nUtf16 && nPos < str.size(); ++nChars)
        nPos += (str.at(nPos).isHighSurrogate() && nPos + 1 < str.size()) ? 2 : 1;
    return nChars;
}

void SelectInLineEdit(QLineEdit* pEdit, int nStart, int nEnd)
{
    QString strText = pEdit->text();
    if (nStart < 0) {
        pEdit->deselect();
        return;
    }
    int nFrom = CharToUtf16(strText, nStart);
    int nTo = nEnd < 0 ? static_cast<int>(strText.size()) : CharToUtf16(strText, nEnd);
    if (nFrom == nTo)
        pEdit->setCursorPosition(nFrom);
    else
        pEdit->setSelection(nFrom, nTo - nFrom); // a negative length selects backwards
}

} // namespace platform_internal
