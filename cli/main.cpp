// mirvane-calc: the calculator's evaluator and result texts at the terminal.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/command_line.h"
#include "evaluator/eval_context.h"
#include "evaluator/messages.h"
#include "presentation/number_text.h"
#include "resources/version.h"
#include "settings/profile_file.h"
#include "settings/profile_store.h"
#include "settings/settings_file.h"

namespace {

constexpr int EXIT_ALL_SUCCEEDED = CCommandLine::EXIT_ALL_SUCCEEDED;
constexpr int EXIT_SOME_FAILED = CCommandLine::EXIT_SOME_FAILED;
constexpr int EXIT_USAGE = CCommandLine::EXIT_USAGE;

// Prints the one line of the expression; true when it evaluated.
bool PrintResult(CEvalContext& context, const std::string& strText, const CCommandLine& cmd)
{
    if (strText.empty()) {
        std::cout << EvaluatorMessage::kEnterExpression << '\n';
        return false;
    }
    // The evaluator reads up to the first NUL; what stands after it must not vanish unseen.
    std::string::size_type nNul = strText.find('\0');
    if (nNul != std::string::npos) {
        // The evaluator's message for a character it cannot read.
        std::cout << EvaluatorMessage::kSyntaxError << '\t' << nNul << '\n';
        return false;
    }
    if (context.Evaluate(strText.c_str(), cmd.GetAngle()) == 0) {
        std::cout << context.GetError() << '\t' << context.GetErrorPos() << '\n';
        return false;
    }
    std::cout << CNumberText::FormatForBase(context.GetValue(), cmd.GetBase()) << '\n';
    return true;
}

// Only a regular file: opened without blocking, so that a FIFO cannot hang the run.
bool IsReadableFile(const std::string& strPath)
{
    int fd = open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        std::cerr << "mirvane-calc: cannot read " << strPath << ": " << std::strerror(errno)
                  << '\n';
        return false;
    }
    struct stat st;
    bool bRegular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    if (!bRegular)
        std::cerr << "mirvane-calc: " << strPath << " is not a regular file\n";
    return bRegular;
}

bool LoadSettings(CEvalContext& context, const std::string& strPath)
{
    if (!IsReadableFile(strPath))
        return false;
    // The calculator's rule: no file of another user, through no link another user could have
    // put on the way; their functions would run here.
    CProfileFile file;
    if (!file.Locate(strPath, false) || !file.Open()) {
        std::cerr << "mirvane-calc: cannot read " << strPath << ": " << file.GetError() << '\n';
        return false;
    }
    CProfileStore store(strPath);
    CSettingsFile settings(store);
    settings.LoadVariables(context);
    settings.LoadUserFunctions(context);
    return true;
}

// A result that never reached its reader is no success.
int WriteFailed()
{
    int nErrno = errno;
    std::cerr << "mirvane-calc: cannot write the results";
    if (nErrno != 0)
        std::cerr << ": " << std::strerror(nErrno);
    std::cerr << '\n';
    return EXIT_SOME_FAILED;
}

} // namespace

int main(int argc, char* argv[])
{
    // A reader that went away is a write that failed (status 1), not a death by signal.
    std::signal(SIGPIPE, SIG_IGN);
    CCommandLine cmd;
    if (!cmd.Parse(argc, argv)) {
        std::cerr << "mirvane-calc: " << cmd.GetError() << '\n' << CCommandLine::UsageHint();
        return EXIT_USAGE;
    }
    if (cmd.WantsHelp()) {
        std::cout << CCommandLine::Usage();
        return EXIT_ALL_SUCCEEDED;
    }
    if (cmd.WantsVersion()) {
        std::cout << "mirvane-calc " << MIRVANE_VERSION << '\n';
        return EXIT_ALL_SUCCEEDED;
    }
    CEvalContext context;
    if (cmd.HasSettings() && !LoadSettings(context, cmd.GetSettings()))
        return EXIT_USAGE;
    int nSlot = 0;
    for (const auto& define : cmd.GetDefines())
        context.SetUserFunction(nSlot++, define.first, define.second);

    bool bAllSucceeded = true;
    for (const std::string& strText : cmd.GetExpressions()) {
        bAllSucceeded = PrintResult(context, strText, cmd) && bAllSucceeded;
        if (!std::cout)
            return WriteFailed();
    }
    if (cmd.GetExpressions().empty()) {
        std::string strLine;
        while (std::getline(std::cin, strLine)) {
            if (!strLine.empty() && strLine.back() == '\r')
                strLine.pop_back();
            bAllSucceeded = PrintResult(context, strLine, cmd) && bAllSucceeded;
            if (!std::cout)
                return WriteFailed();
        }
    }
    if (!std::cout.flush() || std::fflush(stdout) != 0 || std::ferror(stdout))
        return WriteFailed();
    return bAllSucceeded ? EXIT_ALL_SUCCEEDED : EXIT_SOME_FAILED;
}
