#pragma once
// The application object: one copy per desktop session, the three-dimensional look, and the
// resident frame as the main window, shown as an icon.

#include "shell/platform/win_app.h"

class CMirvaneApp : public CWinApp {
public:
    CMirvaneApp();
    ~CMirvaneApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
};
