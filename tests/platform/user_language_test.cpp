// Which language the program speaks, from the locale variables as gettext reads them.
#include <gtest/gtest.h>

#include "platform/user_language.h"

namespace {

struct LanguageCase {
    const char* pszLcAll;
    const char* pszLcMessages;
    const char* pszLang;
    const char* pszLanguage;
    UserLanguage language;
};

constexpr UserLanguage JA = UserLanguage::Japanese;
constexpr UserLanguage EN = UserLanguage::English;

const LanguageCase kCases[] = {
    // The program's own language: Japanese locales, C and POSIX, nothing set.
    {nullptr, nullptr, "ja_JP.UTF-8", nullptr, JA},
    {nullptr, nullptr, "ja_JP.eucJP", nullptr, JA},
    {nullptr, nullptr, "ja", nullptr, JA},
    {nullptr, nullptr, "C", nullptr, JA},
    {nullptr, nullptr, "C.UTF-8", nullptr, JA},
    {nullptr, nullptr, "POSIX", nullptr, JA},
    {nullptr, nullptr, nullptr, nullptr, JA},
    {"", "", "", "", JA},
    // English, and every language without a translation.
    {nullptr, nullptr, "en_US.UTF-8", nullptr, EN},
    {nullptr, nullptr, "en_GB", nullptr, EN},
    {nullptr, nullptr, "de_DE.UTF-8", nullptr, EN},
    {nullptr, nullptr, "pt_BR.UTF-8", nullptr, EN},
    {nullptr, nullptr, "sr_RS@latin", nullptr, EN},
    // LC_ALL before LC_MESSAGES before LANG; an empty one counts as unset.
    {"ja_JP.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", nullptr, JA},
    {"C.UTF-8", nullptr, "en_US.UTF-8", nullptr, JA},
    {"", "ja_JP.UTF-8", "en_US.UTF-8", nullptr, JA},
    {nullptr, "en_US.UTF-8", "ja_JP.UTF-8", nullptr, EN},
    // LANGUAGE comes first, its first Japanese or English entry decides; under C it is not read.
    {nullptr, nullptr, "de_DE.UTF-8", "ja:en", JA},
    {nullptr, nullptr, "ja_JP.UTF-8", "en_GB:ja", EN},
    {nullptr, nullptr, "ja_JP.UTF-8", "de:fr", JA},
    {nullptr, nullptr, "de_DE.UTF-8", "de:fr", EN},
    {nullptr, nullptr, "de_DE.UTF-8", "::ja_JP", JA},
    {nullptr, nullptr, "C.UTF-8", "en", JA},
};

TEST(UserLanguageTest, FromTheLocaleVariables)
{
    for (const LanguageCase& c : kCases) {
        auto show = [](const char* psz) { return psz != nullptr ? psz : "(unset)"; };
        EXPECT_EQ(ChooseUserLanguage(c.pszLcAll, c.pszLcMessages, c.pszLang, c.pszLanguage),
                  c.language)
            << "LC_ALL=" << show(c.pszLcAll) << " LC_MESSAGES=" << show(c.pszLcMessages)
            << " LANG=" << show(c.pszLang) << " LANGUAGE=" << show(c.pszLanguage);
    }
}

} // namespace
