// mirvane-calc: the calculator's evaluator and result texts at the terminal.

#include <fstream>
#include <iostream>
#include <string>

#include "cli/command_line.h"
#include "evaluator/eval_context.h"
#include "presentation/number_text.h"
#include "resources/version.h"
#include "shell/platform/profile_store.h"
#include "shell/settings_file.h"

namespace {

// What the calculator shows when 計算 is pressed with nothing typed.
const char kEnterExpression[] = "数式を入力してください";

enum { EXIT_ALL_SUCCEEDED = 0, EXIT_SOME_FAILED = 1, EXIT_USAGE = 2 };

// Prints the one line of the expression; true when it evaluated.
bool PrintResult(CEvalContext& context, const std::string& strText, const CCommandLine& cmd) {
    if (strText.empty()) {
        std::cout << kEnterExpression << '\n';
        return false;
    }
    if (context.Evaluate(strText.c_str(), cmd.GetAngle()) == 0) {
        std::cout << context.GetError() << '\t' << context.GetErrorPos() << '\n';
        return false;
    }
    std::cout << CNumberText::FormatForBase(context.GetValue(), cmd.GetBase()) << '\n';
    return true;
}

bool LoadSettings(CEvalContext& context, const std::string& strPath) {
    if (!std::ifstream(strPath)) {
        std::cerr << "mirvane-calc: cannot read " << strPath << '\n';
        return false;
    }
    CProfileStore store(strPath);
    CSettingsFile settings(store);
    settings.LoadVariables(context);
    settings.LoadUserFunctions(context);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    CCommandLine cmd;
    if (!cmd.Parse(argc, argv)) {
        std::cerr << "mirvane-calc: " << cmd.GetError() << '\n' << CCommandLine::Usage();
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
    for (const std::string& strText : cmd.GetExpressions())
        bAllSucceeded = PrintResult(context, strText, cmd) && bAllSucceeded;
    if (cmd.GetExpressions().empty()) {
        std::string strLine;
        while (std::getline(std::cin, strLine)) {
            if (!strLine.empty() && strLine.back() == '\r')
                strLine.pop_back();
            bAllSucceeded = PrintResult(context, strLine, cmd) && bAllSucceeded;
        }
    }
    return bAllSucceeded ? EXIT_ALL_SUCCEEDED : EXIT_SOME_FAILED;
}
