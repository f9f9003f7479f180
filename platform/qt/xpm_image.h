#pragma once

#include <QImage>

// Our own images: XPMs of one character a pixel whose colours are "c #RRGGBB" or "c None".
// Qt's reader parses them with sscanf, and a start would page in the C library's scanf code
// for the icon and the cursor alone; this reads them without it. A null image means the XPM
// is not of that kind, and Qt's reader should have it.
QImage XpmImage(const char* const* ppszXpm);

// The hot spot an XPM's first line may carry after its four sizes; false when it has none.
bool XpmHotSpot(const char* const* ppszXpm, int& x, int& y);
