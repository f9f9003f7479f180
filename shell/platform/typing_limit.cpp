/*
 * Limits what can be typed into a QLineEdit to a number of code points, acting as its validator.
 * The edit passes each proposed text to validate, which compares it with the last text seen
 * through textChanged and trims the inserted part. Bypass suspends the limit while it lives; being
 * counted, bypasses can nest.
 */
#include "shell/platform/typing_limit.h"

#include <QLineEdit>

#include <algorithm>

#include "shell/platform/platform_internal.h"

TypingLimit::TypingLimit(QLineEdit* pEdit, int nMaxChars)
    : QValidator(pEdit), m_strLast(pEdit->text()), m_nMaxChars(nMaxChars)
{
    connect(pEdit, &QLineEdit::textChanged, this, [this](const QString& strText) { m_strLast = strText; });
}

QValidator::State TypingLimit::validate(QString& strInput, int& nPos) const
{
    using platform_internal::Utf16ToChar;
    int nNewChars = Utf16ToChar(strInput, strInput.size());
    int nOldChars = Utf16ToChar(m_strLast, m_strLast.size());
    // A text already over the limit may still shrink: with limit 5, going from 8 characters to 7
    // is accepted.
    if (m_nBypass > 0 || m_nMaxChars <= 0 || nNewChars <= m_nMaxChars || nNewChars <= nOldChars)
        return Acceptable;
    // The edit replaced a middle part of the old text with what was typed or pasted, ending
    // at nPos: keep only as much of it as the limit allows.
    int nSuffix = strInput.size() - nPos;
    int nPrefix = 0;
    // With limit 5, pasting XYZ into the middle of abcd gives abXYZcd and nPos 5: suffix 2, prefix
    // 2, four characters kept, room for one. The result is abXcd with the caret at 3.
    int nPrefixMax = std::min<int>(nPos, m_strLast.size() - nSuffix);
    while (nPrefix < nPrefixMax && strInput.at(nPrefix) == m_strLast.at(nPrefix))
        ++nPrefix;
    QString strInserted = strInput.mid(nPrefix, nPos - nPrefix);
    int nKeptChars = Utf16ToChar(strInput, nPrefix) + (nNewChars - Utf16ToChar(strInput, nPos));
    int nRoom = std::max(0, m_nMaxChars - nKeptChars);
    int nCut = platform_internal::CharToUtf16(strInserted, nRoom);
    // If a selection was replaced, fewer characters are kept than before, and the deletion goes
    // through without the insertion.
    if (nCut == 0 && !strInserted.isEmpty() && nRoom == 0 && nKeptChars >= nOldChars)
        return Invalid; // nothing fits, and nothing was deleted either
    strInput = strInput.left(nPrefix) + strInserted.left(nCut) + strInput.mid(nPos);
    nPos = nPrefix + nCut;
    return Acceptable;
}

TypingLimit::Bypass::Bypass(QLineEdit* pEdit)
    : m_pLimit(pEdit == nullptr ? nullptr : qobject_cast<TypingLimit*>(const_cast<QValidator*>(pEdit->validator())))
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
    if (auto* pLimit = qobject_cast<TypingLimit*>(const_cast<QValidator*>(pEdit->validator()))) {
        pLimit->SetLimit(nMaxChars);
        return;
    }
    if (nMaxChars > 0)
        pEdit->setValidator(new TypingLimit(pEdit, nMaxChars));
}

int TypingLimit::LimitOf(const QLineEdit* pEdit)
{
    auto* pLimit = qobject_cast<const TypingLimit*>(pEdit->validator());
    return pLimit == nullptr ? 0 : pLimit->Limit();
}
