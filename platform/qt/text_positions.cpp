#include "platform/qt/text_positions.h"

#include <QLineEdit>
#include <QString>

namespace platform_internal {

namespace {

// The UTF-16 units of the character at nPos: 2 for a surrogate pair.
int Utf16Units(const QString& str, qsizetype nPos)
{
    return (str.at(nPos).isHighSurrogate() && nPos + 1 < str.size()) ? 2 : 1;
}

// Its bytes as UTF-8 (a lone surrogate goes out as the three of U+FFFD).
int Utf8Bytes(const QString& str, qsizetype nPos, int nUnits)
{
    if (nUnits == 2)
        return 4;
    char16_t ch = str.at(nPos).unicode();
    return ch < 0x80 ? 1 : ch < 0x800 ? 2 : 3;
}

} // namespace

int CharToUtf16(const QString& str, int nChar)
{
    int nPos = 0;
    for (int i = 0; i < nChar && nPos < str.size(); ++i)
        nPos += Utf16Units(str, nPos);
    return nPos;
}

int Utf16ToChar(const QString& str, qsizetype nUtf16)
{
    int nChars = 0;
    for (int nPos = 0; nPos < nUtf16 && nPos < str.size(); ++nChars)
        nPos += Utf16Units(str, nPos);
    return nChars;
}

int Utf8ToUtf16(const QString& str, int nByte)
{
    int nPos = 0;
    for (int nBytes = 0; nBytes < nByte && nPos < str.size();) {
        int nUnits = Utf16Units(str, nPos);
        nBytes += Utf8Bytes(str, nPos, nUnits);
        nPos += nUnits;
    }
    return nPos;
}

int Utf16ToUtf8(const QString& str, qsizetype nUtf16)
{
    int nBytes = 0;
    for (int nPos = 0; nPos < nUtf16 && nPos < str.size();) {
        int nUnits = Utf16Units(str, nPos);
        nBytes += Utf8Bytes(str, nPos, nUnits);
        nPos += nUnits;
    }
    return nBytes;
}

void SelectInLineEdit(QLineEdit* pEdit, int nStart, int nEnd)
{
    QString strText = pEdit->text();
    if (nStart < 0) {
        pEdit->deselect();
        return;
    }
    int nFrom = Utf8ToUtf16(strText, nStart);
    int nTo = nEnd < 0 ? static_cast<int>(strText.size()) : Utf8ToUtf16(strText, nEnd);
    if (nFrom == nTo)
        pEdit->setCursorPosition(nFrom);
    else
        pEdit->setSelection(nFrom, nTo - nFrom); // a negative length selects backwards
}

} // namespace platform_internal
