// Shows one of the dialogs as a real window with sample contents, to look at:
//   dialog_showcase 102   the variables, some of them changed
//   dialog_showcase 103   the user-defined functions, one of them longer than its field
//   dialog_showcase 100   the About box
//   dialog_showcase 104   the options
//   dialog_showcase 0     a message box: the help document is missing
// Under LC_ALL=en_US.UTF-8 (with the locale there) they show in English.
#include <cfloat>
#include <cstdlib>

#include <QApplication>

#include "dialogs/about_dialog.h"
#include "dialogs/option_dialog.h"
#include "dialogs/user_function_dialog.h"
#include "dialogs/variable_dialog.h"
#include "platform/win_app.h"
#include "resources/dialog_templates.h"
#include "resources/images.h"

namespace {

void FillVariables(CVariableDialog& dlg)
{
    const double adSample[] = {0, 1e20, 0.1, 1.0 / 3, -2.5, DBL_MAX, 42, 1e-5, 3.14159265358979};
    for (int i = 0; i < 26; ++i)
        dlg.m_adValue[i] = i < 9 ? adSample[i] : i * 11.5;
}

void FillFunctions(CUserFunctionDialog& dlg)
{
    const char* const apszRows[][2] = {
        {"fnSq", "@0*@0"},
        {"fnHyp", "sqrt(@0*@0+@1*@1)"},
        {"fnAvg", "(@0+@1+@2+@3+@4+@5+@6+@7+@8+@9)/10 + a long tail"},
        {"", ""},
        {"fnDeg", "@0*180/pi()"}};
    for (int i = 0; i < 5; ++i) {
        dlg.m_astrName[i] = apszRows[i][0];
        dlg.m_astrExpr[i] = apszRows[i][1];
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    CWinApp app("ミルヴァン３号");
    app.InitApplication();
    RegisterDialogTemplates();
    RegisterImages();

    int nTemplate = argc > 1 ? std::atoi(argv[1]) : 102;
    if (nTemplate == 100) {
        CAboutDialog dlg;
        return dlg.DoModal() == IDOK ? 0 : 1;
    }
    if (nTemplate == 104) {
        COptionDialog dlg;
        return dlg.DoModal() == IDOK ? 0 : 1;
    }
    if (nTemplate == 0) {
        app.m_pszHelpFilePath = "/nonexistent/help.html";
        app.WinHelp(0, HELP_CONTENTS);
        return 0;
    }
    if (nTemplate == 103) {
        CUserFunctionDialog dlg;
        FillFunctions(dlg);
        return dlg.DoModal() == IDOK ? 0 : 1;
    }
    CVariableDialog dlg;
    FillVariables(dlg);
    return dlg.DoModal() == IDOK ? 0 : 1;
}
