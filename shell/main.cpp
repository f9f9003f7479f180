#include "shell/mirvane_app.h"

#include <malloc.h>

// The one application object; AfxWinMain finds it through AfxGetApp.
CMirvaneApp theApp;

int main(int argc, char** argv)
{
#ifdef M_ARENA_MAX
    // One heap for every thread: each of the toolkit's helper threads would add one of its own.
    mallopt(M_ARENA_MAX, 1);
#endif
    return AfxWinMain(argc, argv);
}
