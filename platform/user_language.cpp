/*
 * Chooses between Japanese and English from locale settings. ChooseUserLanguage works only on its
 * arguments, so any combination can be tried without touching the environment; GetUserLanguage
 * feeds it the real variables.
 */
#include "platform/user_language.h"

#include <cstdlib>
#include <string>

namespace {

bool IsSet(const char* psz)
{
    return psz != nullptr && *psz != '\0';
}

bool IsPortableLocale(const std::string& strLocale)
{
    return strLocale == "C" || strLocale == "POSIX" || strLocale.rfind("C.", 0) == 0;
}

// "ja_JP.UTF-8", "ja-JP", "ja@x" and "ja" are all in Japanese.
std::string LanguageOf(const std::string& strEntry)
{
    return strEntry.substr(0, strEntry.find_first_of("_-.@"));
}

} // namespace

UserLanguage ChooseUserLanguage(const char* pszLcAll, const char* pszLcMessages,
                                const char* pszLang, const char* pszLanguage)
{
    const char* pszLocale = IsSet(pszLcAll)        ? pszLcAll
                            : IsSet(pszLcMessages) ? pszLcMessages
                            : IsSet(pszLang)       ? pszLang
                                                   : "C";
    std::string strLocale = pszLocale;
    if (IsPortableLocale(strLocale))
        return UserLanguage::Japanese;
    // The locale goes last, as the fallback: LANGUAGE "fr:ja" with "de_DE.UTF-8" makes
    // "fr:ja:de_DE.UTF-8", where "fr" is passed over and "ja" decides.
    std::string strList = IsSet(pszLanguage) ? std::string(pszLanguage) + ":" : std::string();
    strList += strLocale;
    size_t nStart = 0;
    // The last entry has no colon, so nEnd becomes the size and nStart one more, which ends the
    // loop. An empty entry, as in "fr::en", matches neither language and is skipped.
    while (nStart <= strList.size()) {
        size_t nEnd = strList.find(':', nStart);
        if (nEnd == std::string::npos)
            nEnd = strList.size();
        std::string strLanguage = LanguageOf(strList.substr(nStart, nEnd - nStart));
        if (strLanguage == "ja")
            return UserLanguage::Japanese;
        if (strLanguage == "en")
            return UserLanguage::English;
        nStart = nEnd + 1;
    }
    return UserLanguage::English; // no translation of its own: English stands in
}

UserLanguage GetUserLanguage()
{
    return ChooseUserLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                              std::getenv("LANG"), std::getenv("LANGUAGE"));
}
