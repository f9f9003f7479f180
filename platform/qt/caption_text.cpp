#include "platform/qt/caption_text.h"

#include <QKeySequence>

#include "platform/user_language.h"

namespace {

constexpr QChar kRomanMark(0x1E);
constexpr QChar kKanaMark(0x1F);

// The length of the character at i, in UTF-16 units.
int CharLength(const QString& str, int i)
{
    return (str.at(i).isHighSurrogate() && i + 1 < str.size()) ? 2 : 1;
}

bool IsBlank(QChar ch)
{
    return ch == QLatin1Char(' ') || (ch.unicode() >= 0x09 && ch.unicode() <= 0x0D);
}

bool IsOpening(QChar ch)
{
    return ch == QLatin1Char('(') || ch == QChar(0xFF08);
}

bool IsClosing(QChar ch)
{
    return ch == QLatin1Char(')') || ch == QChar(0xFF09);
}

// Drops each bracket that holds a Roman mark and no other bracket, with the blanks before it.
// Scanned by hand: a regular expression here pulled its engine into every start, almost half
// a megabyte resident.
QString WithoutAccessKeyNotes(const QString& str)
{
    QString strOut;
    int nCopied = 0;
    int i = 0;
    while (i < str.size()) {
        if (!IsOpening(str.at(i))) {
            ++i;
            continue;
        }
        int j = i + 1;
        bool bMark = false;
        for (; j < str.size() && !IsOpening(str.at(j)) && !IsClosing(str.at(j)); ++j)
            bMark = bMark || str.at(j) == kRomanMark;
        if (j < str.size() && IsClosing(str.at(j)) && bMark) {
            int nStart = i;
            while (nStart > nCopied && IsBlank(str.at(nStart - 1)))
                --nStart;
            strOut += str.mid(nCopied, nStart - nCopied);
            nCopied = j + 1;
            i = j + 1;
        } else {
            i = j < str.size() && IsOpening(str.at(j)) ? j : j + 1;
        }
    }
    strOut += str.mid(nCopied);
    return strOut;
}

// Captions are the program's own texts, shown in the user's language.
QString Translated(const CString& strCaption)
{
    return QString::fromStdString(TranslateText(strCaption));
}

QString Convert(const QString& strIn, bool bMnemonic)
{
    QString strOut;
    for (int i = 0; i < strIn.size(); ++i) {
        QChar ch = strIn.at(i);
        if (ch == kKanaMark) {
            if (i + 1 < strIn.size())
                i += CharLength(strIn, i + 1);
        } else if (ch == kRomanMark) {
            if (bMnemonic && i + 1 < strIn.size() && strIn.at(i + 1) != QLatin1Char('&'))
                strOut += QLatin1Char('&');
        } else if (ch == QLatin1Char('&') && bMnemonic) {
            strOut += QLatin1String("&&");
        } else if (ch == QLatin1Char('\r')) {
            strOut += QLatin1Char('\n');
            if (i + 1 < strIn.size() && strIn.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            strOut += ch;
        }
    }
    return strOut;
}

} // namespace

QString CaptionToMnemonicText(const CString& strCaption)
{
    return Convert(Translated(strCaption), true);
}

QString CaptionToPlainText(const CString& strCaption)
{
    return Convert(Translated(strCaption), false);
}

QString CaptionToAccessibleName(const CString& strCaption)
{
    // A bracket that holds a Roman mark is the access key's annotation.
    QString strName = Convert(WithoutAccessKeyNotes(Translated(strCaption)), false).simplified();
    while (strName.endsWith(QLatin1Char(':')) || strName.endsWith(QChar(0xFF1A)))
        strName.chop(1);
    return strName;
}

QString AccessKeyDescription(const QString& strMnemonicText)
{
    return QKeySequence::mnemonic(strMnemonicText).toString(QKeySequence::PortableText);
}

QString AccessKeyDescription(char chLetter)
{
    return QKeySequence(Qt::ALT | Qt::Key(Qt::Key_A + (chLetter - 'A')))
        .toString(QKeySequence::PortableText);
}
