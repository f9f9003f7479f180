/*
 * Writes access keys as text such as "Alt+C".
 */
#include "platform/qt/caption_text.h"

#include <QKeySequence>

QString AccessKeyDescription(const QString& strMnemonicText)
{
    return QKeySequence::mnemonic(strMnemonicText).toString(QKeySequence::PortableText);
}

QString AccessKeyDescription(char chLetter)
{
    // Takes a capital A to Z: 'C' is Key_A + 2, Key_C.
    return QKeySequence(Qt::ALT | Qt::Key(Qt::Key_A + (chLetter - 'A')))
        .toString(QKeySequence::PortableText);
}
