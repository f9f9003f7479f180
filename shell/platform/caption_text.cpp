/*
 * Translates captions between text with control-character marks and Qt's ampersand notation.
 * Convert serves both outgoing forms, with or without an access key; the accessible name first
 * loses its bracketed key annotation and then takes the plain form. The way back restores the
 * Roman mark alone, so a kana mark and its character do not survive a round trip.
 */
#include "shell/platform/caption_text.h"

#include <QRegularExpression>

namespace {

constexpr QChar kRomanMark(0x1E);
constexpr QChar kKanaMark(0x1F);

// The length of the character at i, in UTF-16 units.
int CharLength(const QString& str, int i)
{
    return (str.at(i).isHighSurrogate() && i + 1 < str.size()) ? 2 : 1;
}

QString Convert(const CString& strCaption, bool bMnemonic)
{
    QString strIn = QString::fromStdString(strCaption);
    QString strOut;
    for (int i = 0; i < strIn.size(); ++i) {
        QChar ch = strIn.at(i);
        if (ch == kKanaMark) {
            // The character after the mark is dropped in both forms; a surrogate pair goes whole,
            // so no half of it is left behind.
            if (i + 1 < strIn.size())
                i += CharLength(strIn, i + 1);
        } else if (ch == kRomanMark) {
            // An ampersand after the mark is doubled on its own turn; one more here would make
            // three.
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
    return Convert(strCaption, true);
}

QString CaptionToPlainText(const CString& strCaption)
{
    return Convert(strCaption, false);
}

QString CaptionToAccessibleName(const CString& strCaption)
{
    QString strIn = QString::fromStdString(strCaption);
    // A bracket that holds a Roman mark is the access key's annotation.
    static const QRegularExpression accessKey(QStringLiteral("\\s*[(（][^()（）]*\x1E[^()（）]*[)）]"));
    // Must come before Convert, which drops the mark the pattern looks for: "Open (\x1EO):"
    // becomes "Open:" here and "Open" at the end.
    strIn.remove(accessKey);
    QString strName = Convert(strIn.toStdString(), false).simplified();
    while (strName.endsWith(QLatin1Char(':')) || strName.endsWith(QChar(0xFF1A)))
        strName.chop(1);
    return strName;
}

CString MnemonicTextToCaption(const QString& strText)
{
    QString strOut;
    for (int i = 0; i < strText.size(); ++i) {
        QChar ch = strText.at(i);
        // "&&" gives one ampersand, "&F" the mark and F; a single ampersand at the very end stays
        // as it is.
        if (ch == QLatin1Char('&') && i + 1 < strText.size()) {
            ++i;
            if (strText.at(i) != QLatin1Char('&'))
                strOut += kRomanMark;
            strOut += strText.at(i);
        } else {
            strOut += ch;
        }
    }
    return strOut.toStdString();
}
