// Settings benchmark: the calculator's open (the options, the window position, then the load
// sequence) and close (the save sequence, then the options) over a full settings file, over one
// with a million extra lines, and over a full one that another program wrote just before a
// start of the calculator, in alternating rounds. Counts the reads of the settings file and the
// fsyncs and renames of each, by wrapping those calls of the C library.
//
// Usage: settings_close_bench [ROUNDS]   (in a fresh folder under $TMPDIR or /tmp)

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "evaluator/evaluator.h"
#include "settings/profile_cache.h"
#include "settings/settings_file.h"
#include "settings/settings_keys.h"

namespace {

struct Counts {
    int nReads = 0;
    int nFsyncs = 0;
    int nRenames = 0;
};
Counts g_counts;

std::set<int> g_settingsFds; // opened on the settings file and not read yet

bool IsSettingsRead(const char* pszPath, int nFlags)
{
    size_t n = std::strlen(pszPath);
    return (nFlags & O_ACCMODE) == O_RDONLY && n >= 11 &&
           std::strcmp(pszPath + n - 11, "MIRVANE.INI") == 0;
}

template <class Fn> Fn Next(const char* pszName)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, pszName));
}

} // namespace

extern "C" int open(const char* pszPath, int nFlags, ...)
{
    va_list args;
    va_start(args, nFlags);
    mode_t mode = (nFlags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
    va_end(args);
    static auto pfn = Next<int (*)(const char*, int, ...)>("open");
    int fd = pfn(pszPath, nFlags, mode);
    if (fd >= 0 && IsSettingsRead(pszPath, nFlags))
        g_settingsFds.insert(fd);
    return fd;
}

extern "C" int openat(int fdDir, const char* pszPath, int nFlags, ...)
{
    va_list args;
    va_start(args, nFlags);
    mode_t mode = (nFlags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
    va_end(args);
    static auto pfn = Next<int (*)(int, const char*, int, ...)>("openat");
    int fd = pfn(fdDir, pszPath, nFlags, mode);
    if (fd >= 0 && IsSettingsRead(pszPath, nFlags))
        g_settingsFds.insert(fd);
    return fd;
}

// A read of the settings file: the first read() on a descriptor opened on it.
extern "C" ssize_t read(int fd, void* pBuffer, size_t nSize)
{
    g_counts.nReads += g_settingsFds.erase(fd) != 0;
    static auto pfn = Next<ssize_t (*)(int, void*, size_t)>("read");
    return pfn(fd, pBuffer, nSize);
}

extern "C" int close(int fd)
{
    g_settingsFds.erase(fd);
    static auto pfn = Next<int (*)(int)>("close");
    return pfn(fd);
}

extern "C" int fsync(int fd)
{
    ++g_counts.nFsyncs;
    static auto pfn = Next<int (*)(int)>("fsync");
    return pfn(fd);
}

extern "C" int renameat(int fdOld, const char* pszOld, int fdNew, const char* pszNew)
{
    ++g_counts.nRenames;
    static auto pfn = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return pfn(fdOld, pszOld, fdNew, pszNew);
}

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Every key the calculator keeps, at its longest, plus nExtraLines comment lines.
void WriteSettings(const std::string& strPath, long nExtraLines)
{
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out << "[Window Position]\nX Position=100\nY Position=200\n[Input History]\n";
    for (int i = 0; i < CSettingsFile::HISTORY_COUNT; ++i)
        out << "History" << i << "=" << std::string(250, '1') << "+" << i << "\n";
    out << "[Variable]\n";
    for (int i = 0; i < CSettingsFile::VARIABLE_COUNT; ++i)
        out << char('A' + i) << "=0.333333333333333\n";
    out << "[User Function]\n";
    for (int i = 1; i <= CSettingsFile::FUNCTION_COUNT; ++i)
        out << "Name" << i << "=fn" << std::string(29, char('a' + i)) << "\nExpr" << i << "="
            << std::string(253, '1') << "+@0\n";
    out << "[Option]\nResident=0\nTop Most Window=0\nAuto Copy=0\n";
    for (long i = 0; i < nExtraLines; ++i)
        out << "; comment line " << i << "\n";
}

// As the options dialog object reads them, at every opening and closing of the window.
void ReadOptions(const CProfileStore& store)
{
    for (const SettingsKey::SRow* pRow :
         {&SettingsKey::kResident, &SettingsKey::kTopMost, &SettingsKey::kAutoCopy})
        store.GetInt(pRow->pszSection, pRow->Key(), pRow->nDefault);
}

struct Round {
    double dOpenMs, dCloseMs;
    Counts open, close;
};

Round OpenAndClose(const std::string& strPath, int nRound)
{
    CProfileStore store(strPath);
    CEvaluator evaluator;
    std::vector<CString> history;
    Round round{};
    g_counts = Counts();
    Clock::time_point start = Clock::now();
    ReadOptions(store);
    {
        CSettingsFile placement(store);
        placement.LoadYPosition(0);
        placement.LoadXPosition(0);
    }
    {
        CSettingsFile settings(store);
        settings.LoadVariables(evaluator);
        settings.LoadUserFunctions(evaluator);
        history = settings.LoadHistory();
    }
    round.dOpenMs = MsSince(start);
    round.open = g_counts;
    CEvaluator::SetVariable(0, nRound); // something to save
    g_counts = Counts();
    start = Clock::now();
    {
        CSettingsFile settings(store);
        settings.SaveWindowPosition(100 + nRound % 2, 200);
        settings.SaveHistory(history);
        settings.SaveVariables(evaluator);
        settings.SaveUserFunctions(evaluator);
    }
    ReadOptions(store);
    round.dCloseMs = MsSince(start);
    round.close = g_counts;
    return round;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void Print(const char* pszName, const std::vector<Round>& rounds)
{
    std::vector<double> open, close;
    for (const Round& r : rounds) {
        open.push_back(r.dOpenMs);
        close.push_back(r.dCloseMs);
    }
    // The first open reads the file; later ones find it as the last close left it.
    const Round& first = rounds.front();
    const Round& r = rounds.back();
    std::printf(
        "%s, %zu rounds:\n  first open %9.3f ms (%d reads)\n  open       %9.3f ms (%d reads)\n"
        "  close      %9.3f ms (%d reads, %d fsyncs, %d renames)\n",
        pszName, rounds.size(), first.dOpenMs, first.open.nReads, Median(open), r.open.nReads,
        Median(close), r.close.nReads, r.close.nFsyncs, r.close.nRenames);
}

} // namespace

int main(int argc, char** argv)
{
    int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const char* pszTmp = std::getenv("TMPDIR");
    std::string strFolder = std::string(pszTmp ? pszTmp : "/tmp") + "/settings_bench_XXXXXX";
    if (mkdtemp(&strFolder[0]) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string strNormal = strFolder + "/normal/MIRVANE.INI";
    const std::string strHuge = strFolder + "/huge/MIRVANE.INI";
    const std::string strFresh = strFolder + "/fresh/MIRVANE.INI";
    mkdir((strFolder + "/normal").c_str(), 0700);
    mkdir((strFolder + "/huge").c_str(), 0700);
    mkdir((strFolder + "/fresh").c_str(), 0700);
    WriteSettings(strNormal, 0);
    WriteSettings(strHuge, 1000000);
    // As a settings file stands at the start of a day: last written an hour ago.
    struct timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    utimensat(AT_FDCWD, strNormal.c_str(), times, 0);
    utimensat(AT_FDCWD, strHuge.c_str(), times, 0);
    sleep(2); // and its change time, which no one can set back, behind it too
    std::vector<Round> normal, huge, fresh;
    // Alternating, so that all see the same state of a shared machine; the huge file only
    // every fifth round, as it takes far longer.
    for (int i = 0; i < nRounds; ++i) {
        normal.push_back(OpenAndClose(strNormal, i));
        if (i % 5 == 0)
            huge.push_back(OpenAndClose(strHuge, i));
        // Written by another program a moment before a start: nothing of it kept yet.
        WriteSettings(strFresh, 0);
        CProfileCache::Forget(strFresh);
        fresh.push_back(OpenAndClose(strFresh, i));
    }
    Print("full settings file", normal);
    Print("with 10^6 more lines", huge);
    Print("full, just written by another program (every open a first one)", fresh);
    double dClose = Median([&] {
        std::vector<double> v;
        for (const Round& r : normal)
            v.push_back(r.dCloseMs);
        return v;
    }());
    std::printf("close with the full settings file: %.3f ms, %s the 5 ms target\n", dClose,
                dClose < 5.0 ? "within" : "over");
    std::system(("rm -rf '" + strFolder + "'").c_str());
    return 0;
}
