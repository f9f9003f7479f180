#pragma once
// Captions mark their access keys: \x1E before the key of a Roman keyboard layout, \x1F
// before the key of a kana layout. On this desktop the Roman key is the access key and the
// kana key is dropped: "(\x1EC\x1Fｿ)" shows as "(C)" with C underlined. A caption is the
// program's own text: each conversion takes it into the user's language first.

#include <QString>

#include "platform/afx_types.h"

// For buttons, check boxes and menu items: the Roman key as Qt's '&' mnemonic, other '&'
// doubled.
QString CaptionToMnemonicText(const CString& strCaption);
// For window titles and static texts: the marks and the kana key removed; "\r\n" and "\r"
// become line breaks.
QString CaptionToPlainText(const CString& strCaption);
// For assistive technology, which tells the access key itself: the plain text without a
// bracketed access key ("結果ｺﾋﾟｰ(\x1EC\x1Fｿ)" is "結果ｺﾋﾟｰ") and without a closing colon
// ("値:" is "値").
QString CaptionToAccessibleName(const CString& strCaption);
// How a screen reader is told a control's access key: "Alt+C", as the control's description,
// which Orca reads with a control of any role (a key binding it reads only for push buttons,
// and a mnemonic only when the user asked for mnemonics). Empty without an access key.
QString AccessKeyDescription(const QString& strMnemonicText);
QString AccessKeyDescription(char chLetter);
