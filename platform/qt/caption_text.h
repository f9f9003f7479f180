#pragma once
// The captions' rules (platform/caption_marks.h) as Qt shows them, and the access key a
// screen reader is told.

#include <QString>

#include "platform/caption_marks.h"

inline QString CaptionToMnemonicText(const CString& strCaption)
{
    return QString::fromStdString(CaptionToMnemonic(strCaption));
}
inline QString CaptionToPlainText(const CString& strCaption)
{
    return QString::fromStdString(CaptionToPlain(strCaption));
}
inline QString CaptionToAccessibleName(const CString& strCaption)
{
    return QString::fromStdString(CaptionToName(strCaption));
}
// How a screen reader is told a control's access key: "Alt+C", as the control's description,
// which Orca reads with a control of any role (a key binding it reads only for push buttons,
// and a mnemonic only when the user asked for mnemonics). Empty without an access key.
QString AccessKeyDescription(const QString& strMnemonicText);
QString AccessKeyDescription(char chLetter);
