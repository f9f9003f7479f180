#pragma once
// A locale whose decimal point is a comma, for tests that the number texts ignore the
// process locale. Restores the previous numeric locale when it goes.

#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <string>

class CNumericLocale {
public:
    CNumericLocale() : m_strSaved(std::setlocale(LC_NUMERIC, nullptr)) {}
    ~CNumericLocale() { std::setlocale(LC_NUMERIC, m_strSaved.c_str()); }

    bool UseComma()
    {
        for (const char* psz :
             {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
            if (std::setlocale(LC_NUMERIC, psz))
                return true;
        }
        return UseBuiltGerman();
    }

private:
    // Machines often lack a German locale; ctest builds one into the build folder once per run
    // (tests/support/build_locale.cmake) and names the folder in MIRVANE_TEST_LOCPATH.
    bool UseBuiltGerman()
    {
        const char* pszDir = std::getenv("MIRVANE_TEST_LOCPATH");
        if (!pszDir || !*pszDir)
            return false;
        setenv("LOCPATH", pszDir, 1);
        return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }

    std::string m_strSaved;
};
