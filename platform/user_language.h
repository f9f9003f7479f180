#pragma once
// The language the program speaks to its user. Its own is Japanese: under a Japanese locale,
// and under C and POSIX, its texts show as they are written. Under any other language they
// show in English, the one translation it has. Plain C++, but for TranslateText.

#include "platform/afx_types.h"

enum class UserLanguage { Japanese, English };

// From the locale variables as gettext reads them (a null pointer or "" is unset): the first
// of LC_ALL, LC_MESSAGES and LANG names the locale. Under C or POSIX (C.UTF-8 too) nothing
// else counts; otherwise the entries of LANGUAGE (a colon-separated list) come before the
// locale, and the first in Japanese or English decides.
UserLanguage ChooseUserLanguage(const char* pszLcAll, const char* pszLcMessages,
                                const char* pszLang, const char* pszLanguage);
// The same from this process's environment.
UserLanguage GetUserLanguage();

// A text of the program (caption, name or message) in the user's language, once the
// application has started; a text with no translation comes back as it is.
CString TranslateText(const CString& strText);
