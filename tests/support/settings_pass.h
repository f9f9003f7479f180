#pragma once
// Shared by the settings memory test and its benchmark: a long settings file of one kind of
// lines, the calculator's reads and writes of one opening and closing of its window, and the
// peak resident memory of a child process that runs them.

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <ctime>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "evaluator/evaluator.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"
#include "settings/settings_keys.h"

namespace settings_pass {

enum class LongLines { Utf8, Cp932, OneCp932Line };

inline const char* Name(LongLines kind)
{
    return kind == LongLines::Utf8    ? "UTF-8 lines"
           : kind == LongLines::Cp932 ? "code page 932 lines"
                                      : "one code page 932 line";
}

// The calculator's sections around about nBytes of lines that are not its own.
inline void WriteLongSettings(const std::string& strPath, LongLines kind, size_t nBytes)
{
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out << "[Window Position]\nX Position=100\nY Position=200\n[Variable]\nA=1\n[Other]\n";
    // "ミルヴァン" in code page 932, and in UTF-8.
    const std::string strCp932 = "\x83\x7E\x83\x8B\x83\x94\x83\x40\x83\x93";
    std::string strChunk;
    if (kind == LongLines::Utf8) {
        for (int i = 0; strChunk.size() < (1 << 20); ++i)
            strChunk +=
                "Key" + std::to_string(i) + "=ミルヴァン３号 comment text to fill the line\n";
    } else {
        while (strChunk.size() < (1 << 20))
            strChunk +=
                kind == LongLines::Cp932 ? "; " + strCp932 + strCp932 + strCp932 + "\n" : strCp932;
    }
    if (kind == LongLines::OneCp932Line)
        out << "; ";
    for (size_t nDone = 0; nDone < nBytes; nDone += strChunk.size())
        out << strChunk;
    if (kind == LongLines::OneCp932Line)
        out << "\n";
    out << "[Input History]\nHistory0=1+1\n[Option]\nResident=0\n";
}

// As the options dialog object reads them, at every opening and closing of the window.
inline void ReadOptions(CProfileStore& store)
{
    for (const SettingsKey::SRow* pRow :
         {&SettingsKey::kResident, &SettingsKey::kTopMost, &SettingsKey::kAutoCopy})
        store.GetInt(pRow->pszSection, pRow->Key(), pRow->nDefault);
}

// The frame's option read, the window's placement and load sequence, then its save sequence
// and the option read of its close; all through one store, the application's, as the
// calculator does.
inline bool OpenAndClose(const std::string& strPath)
{
    CProfileStore store(strPath);
    CEvaluator evaluator;
    std::vector<CString> history;
    ReadOptions(store);
    {
        CSettingsFile placement(store);
        placement.LoadYPosition(0);
        placement.LoadXPosition(0);
    }
    ReadOptions(store);
    {
        CSettingsFile settings(store);
        settings.LoadVariables(evaluator);
        settings.LoadUserFunctions(evaluator);
        history = settings.LoadHistory();
    }
    history.insert(history.begin(), "2*3");
    CEvaluator::SetVariable(1, 6.0);
    bool bSaved;
    {
        CSettingsFile settings(store);
        settings.SaveWindowPosition(101, 200);
        settings.SaveHistory(history);
        settings.SaveVariables(evaluator);
        settings.SaveUserFunctions(evaluator);
        bSaved = settings.Commit();
    }
    ReadOptions(store);
    return bSaved;
}

// The peak resident memory, in bytes, of a child process that runs fn; -1 when fn failed.
inline long long PeakOfChild(const std::function<bool()>& fn)
{
    pid_t pid = fork();
    if (pid == 0)
        _exit(fn() ? 0 : 1);
    int nStatus = -1;
    struct rusage usage = {};
    if (pid < 0 || wait4(pid, &nStatus, 0, &usage) != pid || !WIFEXITED(nStatus) ||
        WEXITSTATUS(nStatus) != 0)
        return -1;
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

// The file as last written an hour ago, as a file from an earlier session is; the store then
// keeps its image between reads.
inline void MakeOld(const std::string& strPath)
{
    struct timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    utimensat(AT_FDCWD, strPath.c_str(), anHourAgo, 0);
}

} // namespace settings_pass
