// The captions' access-key marks as buttons, titles and screen readers get them.
#include <gtest/gtest.h>

#include "platform/caption_marks.h"

namespace {

struct Caption {
    const char* pszCaption;
    const char* pszMnemonic;
    const char* pszPlain;
    const char* pszName;
};

TEST(CaptionMarks, RomanKeyKeptKanaKeyDropped)
{
    const Caption aCases[] = {
        {"結果ｺﾋﾟｰ(\x1E"
         "C\x1F"
         "ｿ)",
         "結果ｺﾋﾟｰ(&C)", "結果ｺﾋﾟｰ(C)", "結果ｺﾋﾟｰ"},
        {"変更 （\x1E"
         "E\x1F"
         "ﾍ）",
         "変更 （&E）", "変更 （E）", "変更"},
        {"値:", "値:", "値:", "値"},
        {"名前：", "名前：", "名前：", "名前"},
        {"A & B", "A && B", "A & B", "A & B"},
        {"(\x1E&)", "(&&)", "(&)", ""}, // a marked '&' is no mnemonic
        {"(注) 一\r\n二\r三", "(注) 一\n二\n三", "(注) 一\n二\n三", "(注) 一 二 三"},
        {"  広い\xE3\x80\x80\t空白  ", "  広い\xE3\x80\x80\t空白  ", "  広い\xE3\x80\x80\t空白  ",
         "広い 空白"},
        {"((\x1E"
         "A))",
         "((&A))", "((A))", "()"}, // only the innermost bracket is the note
        {"終わり\x1F", "終わり", "終わり", "終わり"},
        {"\x1F\xE3", "", "", ""}, // a cut character after the kana mark
    };
    for (const Caption& c : aCases) {
        EXPECT_EQ(CaptionToMnemonic(c.pszCaption), c.pszMnemonic) << c.pszCaption;
        EXPECT_EQ(CaptionToPlain(c.pszCaption), c.pszPlain) << c.pszCaption;
        EXPECT_EQ(CaptionToName(c.pszCaption), c.pszName) << c.pszCaption;
    }
}

} // namespace
