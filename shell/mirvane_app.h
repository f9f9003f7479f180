#pragma once
// The application object: one copy per desktop session, the three-dimensional look, and the
// resident frame as the main window, shown as an icon. The command line and a copy that runs
// already are the launcher's (mirvane_launcher.h): this object is made only in the copy that
// holds the single-copy lock.

#include "platform/win_app.h"

class CMirvaneApp : public CWinApp {
public:
    CMirvaneApp();
    ~CMirvaneApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
};
