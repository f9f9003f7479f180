// Settings memory benchmark: the peak resident memory of the calculator's open and close (the
// option reads, the placement, the load and save sequences) over a long settings file of
// UTF-8 lines, of code page 932 lines and of one long code page 932 line, each read fresh and
// kept between reads, against the same run over the calculator's own sections alone.
//
// Usage: settings_memory [MEGABYTES]   (default 100; the file goes to $TMPDIR or /tmp)
//        settings_memory --write utf8|cp932|one-cp932 MEGABYTES FILE   (only writes the file,
//        for settings_memory_window.sh)

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/settings_pass.h"

using namespace settings_pass;

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--write") {
        std::string strKind = argv[2];
        LongLines kind = strKind == "utf8"    ? LongLines::Utf8
                         : strKind == "cp932" ? LongLines::Cp932
                                              : LongLines::OneCp932Line;
        WriteLongSettings(argv[4], kind, std::strtoul(argv[3], nullptr, 10) << 20);
        return 0;
    }
    const size_t nMegabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    const char* pszTmp = std::getenv("TMPDIR");
    std::string strFolder =
        std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/settings_memory_XXXXXX";
    if (mkdtemp(&strFolder[0]) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string strPath = strFolder + "/MIRVANE.INI";
    WriteLongSettings(strPath, LongLines::Utf8, 0);
    const long long nBase = PeakOfChild([&] { return OpenAndClose(strPath); });
    std::printf("the calculator's own sections alone: peak %.1f MB\n", double(nBase) / 1e6);
    std::printf("%-24s %-18s %10s %12s %8s\n", "lines", "read", "file MB", "peak MB", "ratio");
    for (LongLines kind : {LongLines::Utf8, LongLines::Cp932, LongLines::OneCp932Line}) {
        for (bool bOld : {false, true}) {
            WriteLongSettings(strPath, kind, nMegabytes << 20);
            if (bOld)
                MakeOld(strPath);
            struct stat st;
            stat(strPath.c_str(), &st);
            long long nPeak = PeakOfChild([&] { return OpenAndClose(strPath); });
            std::printf("%-24s %-18s %10.1f %12.1f %7.2fx\n", Name(kind),
                        bOld ? "kept between reads" : "fresh", double(st.st_size) / 1e6,
                        double(nPeak) / 1e6, double(nPeak - nBase) / double(st.st_size));
        }
    }
    std::system(("rm -rf '" + strFolder + "'").c_str());
    return 0;
}
