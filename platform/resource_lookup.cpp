// The registry of the program's pictures. Loading them is the Qt side's
// (qt/resource_lookup.cpp).
#include "platform/resource_lookup.h"

#include <map>

#include "platform/xpm_image.h"

namespace {

struct CursorResource {
    const char* const* ppszXpm;
    int xHotSpot;
    int yHotSpot;
};

// The map is built on the first call, so a registration made from another file's static
// initializer finds it ready whatever the initialization order.
std::map<int, const char* const*>& IconXpms()
{
    static std::map<int, const char* const*> icons;
    return icons;
}

std::map<int, CursorResource>& Cursors()
{
    static std::map<int, CursorResource> cursors;
    return cursors;
}

} // namespace

// Only the pointer is kept, so the XPM array must outlive the registry. Registering a number again
// replaces its picture.
void RegisterIconResource(int nID, const char* const* ppszXpm)
{
    IconXpms()[nID] = ppszXpm;
}

void RegisterCursorResource(int nID, const char* const* ppszXpm, int xHotSpot, int yHotSpot)
{
    // One negative coordinate discards both: (5, -1) takes the XPM's own pair, or (0, 0) when
    // XpmHotSpot returns false.
    if (xHotSpot < 0 || yHotSpot < 0) {
        if (!XpmHotSpot(ppszXpm, xHotSpot, yHotSpot))
            xHotSpot = yHotSpot = 0;
    }
    Cursors()[nID] = {ppszXpm, xHotSpot, yHotSpot};
}

const char* const* FindIconXpm(int nID)
{
    auto it = IconXpms().find(nID);
    return it != IconXpms().end() ? it->second : nullptr;
}

const char* const* FindCursorXpm(int nID, int& xHotSpot, int& yHotSpot)
{
    auto it = Cursors().find(nID);
    // An unknown number leaves the caller's xHotSpot and yHotSpot untouched.
    if (it == Cursors().end())
        return nullptr;
    xHotSpot = it->second.xHotSpot;
    yHotSpot = it->second.yHotSpot;
    return it->second.ppszXpm;
}
