// The calculator's window library: the program loads it once it holds the single-copy lock.
#include "shell/mirvane_app.h"

// The one application object; AfxWinMain finds it through AfxGetApp.
CMirvaneApp theApp;

extern "C" __attribute__((visibility("default"))) int MirvaneRunCalculator(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
