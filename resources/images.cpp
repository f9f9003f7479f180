#include "resources/images.h"

#include "platform/resource_lookup.h"
#include "resources/resource_ids.h"

// The XPM files are C arrays; each defines one static array in this file.
#include "resources/cursor_200.xpm"
#include "resources/icon_2.xpm"

void RegisterImages()
{
    RegisterIconResource(IDI_MIRVANE, icon_2_xpm);
    RegisterCursorResource(IDCUR_POINTING_HAND, cursor_200_xpm); // hot spot from the XPM
}
