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

// One walk over the text, a character at a time, until stop says where it is; the place in
// all three units.
struct Position {
    int nUtf16 = 0;
    int nChars = 0;
    int nBytes = 0;
};

template <class Stop> Position Walk(const QString& str, Stop stop)
{
    Position pos;
    while (pos.nUtf16 < str.size() && !stop(pos)) {
        int nUnits = Utf16Units(str, pos.nUtf16);
        pos.nBytes += Utf8Bytes(str, pos.nUtf16, nUnits);
        pos.nUtf16 += nUnits;
        ++pos.nChars;
    }
    return pos;
}

} // namespace

int CharToUtf16(const QString& str, int nChar)
{
    return Walk(str, [nChar](const Position& pos) { return pos.nChars >= nChar; }).nUtf16;
}

int Utf16ToChar(const QString& str, qsizetype nUtf16)
{
    return Walk(str, [nUtf16](const Position& pos) { return pos.nUtf16 >= nUtf16; }).nChars;
}

int Utf8ToUtf16(const QString& str, int nByte)
{
    return Walk(str, [nByte](const Position& pos) { return pos.nBytes >= nByte; }).nUtf16;
}

int Utf16ToUtf8(const QString& str, qsizetype nUtf16)
{
    return Walk(str, [nUtf16](const Position& pos) { return pos.nUtf16 >= nUtf16; }).nBytes;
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
