#pragma once
// A locale whose decimal point is a comma, for tests that the number texts ignore the
// process locale. Restores the previous numeric locale when it goes.

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

class CNumericLocale {
public:
    CNumericLocale() : m_strSaved(std::setlocale(LC_NUMERIC, nullptr)) {}
    ~CNumericLocale() { std::setlocale(LC_NUMERIC, m_strSaved.c_str()); }

    bool UseComma()
    {
        for (const char* psz : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
            if (std::setlocale(LC_NUMERIC, psz))
                return true;
        }
        return BuildGerman();
    }

private:
    // Machines often lack a German locale; one built into a temporary folder serves as well.
    bool BuildGerman()
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        // Per process: ctest runs test cases side by side.
        const fs::path dir =
            fs::temp_directory_path(ec) / ("mirvane-test-locale-" + std::to_string(getpid()));
        fs::create_directories(dir, ec);
        const std::string strCommand = "localedef -i de_DE -f UTF-8 \"" +
                                       (dir / "de_DE.UTF-8").string() + "\" >/dev/null 2>&1";
        if (std::system(strCommand.c_str()) != 0)
            return false;
        setenv("LOCPATH", dir.c_str(), 1);
        return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }

    std::string m_strSaved;
};
