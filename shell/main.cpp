#include "shell/mirvane_app.h"

// The one application object; AfxWinMain finds it through AfxGetApp.
CMirvaneApp theApp;

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
