#pragma once

#include <cstdint>
#include <vector>

// Our own images: XPMs of one character a pixel whose colours are "c #RRGGBB" or "c None".
// The toolkit's reader parses them with sscanf, and a start would page in the C library's
// scanf code for the icon and the cursor alone; this reads them without it.
struct XpmImage {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, row by row; none: the toolkit's reader
                                       // should have the XPM
};
XpmImage ReadXpm(const char* const* ppszXpm);

// The hot spot an XPM's first line may carry after its four sizes; false when it has none.
bool XpmHotSpot(const char* const* ppszXpm, int& x, int& y);
