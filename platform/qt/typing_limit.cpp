/*
 * Checks each edit of a line edit against the text before it, and trims what was put in rather
 * than refusing it whole. The line edit takes over the text and caret that validate changes;
 * Invalid makes it undo the edit. The previous text follows textChanged, which comes after
 * validation. Bypass suspends the checks by a count, so bypasses can nest.
 */
#include "platform/qt/typing_limit.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

#include "platform/qt/text_positions.h"

TypingLimit::TypingLimit(QLineEdit* pEdit, int nMaxChars)
    : QValidator(pEdit), m_strLast(pEdit->text()), m_nMaxChars(nMaxChars)
{
    connect(pEdit, &QLineEdit::textChanged, this,
            [this](const QString& strText) { m_strLast = strText; });
}

namespace {

bool HasLineBreak(const QString& str)
{
    return str.contains(QLatin1Char('\n')) || str.contains(QLatin1Char('\r'));
}

} // namespace

// The edit replaced a middle part of the old text with what was typed or pasted, ending at
// nPos: where that part begins.
int TypingLimit::InsertionStart(const QString& strInput, int nPos) const
{
    qsizetype nSuffix = strInput.size() - nPos;
    int nPrefix = 0;
    // The part after the caret is unchanged, so the prefix may not reach into it in the old text.
    // An "a" typed into the middle of "aa" gives "aaa" with the caret at 2: the cap is 1, and the
    // insertion starts at 1.
    qsizetype nPrefixMax =
        std::max<qsizetype>(0, std::min<qsizetype>(nPos, m_strLast.size() - nSuffix));
    while (nPrefix < nPrefixMax && strInput.at(nPrefix) == m_strLast.at(nPrefix))
        ++nPrefix;
    return nPrefix;
}

QValidator::State TypingLimit::validate(QString& strInput, int& nPos) const
{
    using platform_internal::Utf16ToChar;
    if (m_nBypass > 0)
        return Acceptable;
    // Skipped if the old text had line breaks already, so a text set by the program can be edited
    // without being cut.
    if (HasLineBreak(strInput) && !HasLineBreak(m_strLast)) {
        // One line: what was put in counts up to its first line break.
        int nPrefix = InsertionStart(strInput, nPos);
        QString strInserted = strInput.mid(nPrefix, nPos - nPrefix);
        QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
        auto nBreak = static_cast<int>(strInserted.indexOf(lineBreak));
        if (nBreak >= 0) {
            // Pasting "12\r\n34" keeps "12", with the caret behind it.
            strInput = strInput.left(nPrefix) + strInserted.left(nBreak) + strInput.mid(nPos);
            nPos = nPrefix + nBreak;
        } else {
            // The break lies outside the part found as put in, so the whole text ends at its first
            // break.
            strInput.truncate(strInput.indexOf(lineBreak));
            nPos = std::min(nPos, static_cast<int>(strInput.size()));
        }
    }
    int nNewChars = Utf16ToChar(strInput, strInput.size());
    int nOldChars = Utf16ToChar(m_strLast, m_strLast.size());
    // The last test lets the user delete from a text that is still over the limit.
    if (m_nMaxChars <= 0 || nNewChars <= m_nMaxChars || nNewChars <= nOldChars)
        return Acceptable;
    // Keep only as much of what was put in as the limit allows.
    int nPrefix = InsertionStart(strInput, nPos);
    QString strInserted = strInput.mid(nPrefix, nPos - nPrefix);
    // With limit 5, "XYZ" pasted after the "ab" of "abcd" gives 7 characters, 4 of them kept;
    // there is room for 1, so "abXcd" remains with the caret at 3.
    int nKeptChars = Utf16ToChar(strInput, nPrefix) + (nNewChars - Utf16ToChar(strInput, nPos));
    int nRoom = std::max(0, m_nMaxChars - nKeptChars);
    // The room is counted in characters, so the cut cannot split a surrogate pair.
    int nCut = platform_internal::CharToUtf16(strInserted, nRoom);
    if (nCut == 0 && !strInserted.isEmpty() && nRoom == 0 && nKeptChars >= nOldChars)
        return Invalid; // nothing fits, and nothing was deleted either
    strInput = strInput.left(nPrefix) + strInserted.left(nCut) + strInput.mid(nPos);
    nPos = nPrefix + nCut;
    return Acceptable;
}

TypingLimit::Bypass::Bypass(QLineEdit* pEdit)
    : m_pLimit(pEdit == nullptr
                   ? nullptr
                   : qobject_cast<TypingLimit*>(const_cast<QValidator*>(pEdit->validator())))
{
    if (m_pLimit != nullptr)
        ++m_pLimit->m_nBypass;
}

TypingLimit::Bypass::~Bypass()
{
    if (m_pLimit != nullptr)
        --m_pLimit->m_nBypass;
}

void TypingLimit::Apply(QLineEdit* pEdit, int nMaxChars)
{
    // An existing validator is reused, which keeps its previous text and its bypass count.
    if (auto* pLimit = qobject_cast<TypingLimit*>(const_cast<QValidator*>(pEdit->validator()))) {
        pLimit->SetLimit(nMaxChars);
        return;
    }
    pEdit->setValidator(new TypingLimit(pEdit, nMaxChars));
}
