#pragma once
// Captions mark their access keys: \x1E before the key of a Roman keyboard layout, \x1F
// before the key of a kana layout. On this desktop the Roman key is the access key and the
// kana key is dropped: "(\x1EC\x1Fｿ)" shows as "(C)" with C underlined. A caption is the
// program's own text: each conversion takes it into the user's language first. UTF-8 in and
// out; the Qt side shows them (platform/qt/caption_text.h).

#include "platform/afx_types.h"

// For buttons, check boxes and menu items: the Roman key as a '&' mnemonic, other '&' doubled.
CString CaptionToMnemonic(const CString& strCaption);
// For window titles and static texts: the marks and the kana key removed; "\r\n" and "\r"
// become line breaks.
CString CaptionToPlain(const CString& strCaption);
// For assistive technology, which tells the access key itself: the plain text without a
// bracketed access key ("結果ｺﾋﾟｰ(\x1EC\x1Fｿ)" is "結果ｺﾋﾟｰ"), its blanks folded, and without
// a closing colon ("値:" is "値").
CString CaptionToName(const CString& strCaption);
