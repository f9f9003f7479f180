#pragma once
// The application object: one copy per desktop session, the three-dimensional look, and the
// resident frame as the main window, shown as an icon. Before the display is opened it reads
// the command line and, when a copy runs already, passes the request on to that one.

#include "shell/platform/win_app.h"

class CMirvaneApp : public CWinApp {
public:
    CMirvaneApp();
    ~CMirvaneApp() override;

    std::optional<int> PreInitInstance(int argc, char** argv) override;
    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    static std::optional<int> StartOrRestore();
    static int AskRunningCopy(UINT nCommand);
};
