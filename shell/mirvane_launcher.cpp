#include "shell/mirvane_launcher.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

#include "shell/platform/request_channel.h"
#include "shell/platform/window_class.h"
#include "shell/resident_frame.h"
#include "shell/start_options.h"

namespace {

const char kLibraryFolder[] = "/../lib/mirvane/";
const char kLibraryName[] = "libmirvane_gui.so";

const char kNotRunning[] = "mirvane: no copy of the calculator is running";
const char kBusy[] =
    "mirvane: the running calculator has a dialog open and cannot take the request now";
const char kNoAnswer[] = "mirvane: the running calculator does not answer";

std::string GetExePath()
{
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

} // namespace

std::optional<int> CMirvaneLauncher::PreInitInstance(int argc, char** argv)
{
    CStartOptions options;
    if (!options.Parse(argc, argv)) {
        std::fprintf(stderr, "mirvane: %s; mirvane --help lists the options\n",
                     options.GetError().c_str());
        return CStartOptions::EXIT_USAGE;
    }
    switch (options.GetAction()) {
    case CStartOptions::HELP:
        std::fputs(CStartOptions::Usage().c_str(), stdout);
        return 0;
    case CStartOptions::VERSION:
        std::printf("%s\n", CStartOptions::VersionLine().c_str());
        return 0;
    case CStartOptions::ABOUT:
        return AskRunningCopy(CResidentFrame::IDM_ABOUT);
    case CStartOptions::QUIT:
        return AskRunningCopy(SC_CLOSE);
    default:
        return StartOrRestore();
    }
}

// A second copy asks the running one to do what the icon's restore entry does (without a
// tray, starting again is how a resident copy is reached), then ends with -1 whatever the
// answer.
std::optional<int> CMirvaneLauncher::StartOrRestore()
{
    if (!FindWindow(CResidentFrame::CLASS_NAME, nullptr))
        return std::nullopt;
    CRequestChannel::Send(CResidentFrame::CLASS_NAME, CRequestChannel::FromEnvironment(SC_RESTORE));
    return -1;
}

int CMirvaneLauncher::AskRunningCopy(UINT nCommand)
{
    if (!FindWindow(CResidentFrame::CLASS_NAME, nullptr)) {
        UnregisterClass(CResidentFrame::CLASS_NAME); // taken by asking; this copy does not run
        std::fprintf(stderr, "%s\n", kNotRunning);
        return 1;
    }
    switch (CRequestChannel::Send(CResidentFrame::CLASS_NAME,
                                  CRequestChannel::FromEnvironment(nCommand))) {
    case CRequestChannel::Reply::Taken:
        return 0;
    case CRequestChannel::Reply::Ignored:
        std::fprintf(stderr, "%s\n", kBusy);
        return 1;
    default:
        std::fprintf(stderr, "%s\n", kNoAnswer);
        return 1;
    }
}

std::string CMirvaneLauncher::GetLibraryPath(const std::string& strExePath)
{
    std::string::size_type nSlash = strExePath.rfind('/');
    if (nSlash == std::string::npos)
        return std::string();
    return strExePath.substr(0, nSlash) + kLibraryFolder + kLibraryName;
}

int CMirvaneLauncher::RunCalculator(int argc, char** argv)
{
    std::string strPath = GetLibraryPath(GetExePath());
    if (strPath.empty() || strPath[0] != '/') {
        std::fprintf(stderr, "mirvane: cannot find the calculator's window library\n");
        return 1;
    }
    // An absolute path: dlopen searches no folder for it. Bound and shared as if the program
    // had linked it: Qt's plugins then meet the libraries as they always did.
    void* pLibrary = dlopen(strPath.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    if (pLibrary == nullptr) {
        std::fprintf(stderr, "mirvane: cannot load the calculator's window library: %s\n",
                     dlerror());
        return 1;
    }
    using Entry = int (*)(int, char**);
    auto pEntry = reinterpret_cast<Entry>(dlsym(pLibrary, ENTRY_NAME));
    if (pEntry == nullptr) {
        std::fprintf(stderr, "mirvane: %s: no %s\n", strPath.c_str(), ENTRY_NAME);
        return 1;
    }
    return pEntry(argc, argv);
}
