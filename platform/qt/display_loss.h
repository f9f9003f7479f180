#pragma once
// The display going away under the program: its X server or its Wayland compositor ended (a
// crash, a restart, a logout that ends the display). Qt then says so and ends the process at
// once with 1; the layer hears it first and ends the session its own way. Shared inside the
// layer.

#include <functional>

namespace platform_internal {

// Runs onLost on the main thread when Qt reports the display connection broken, from
// whichever thread it does, before Qt's own exit; onLost ends the process itself. Qt's other
// messages go where they went before. Call it once the application object exists.
void WatchForDisplayLoss(std::function<void()> onLost);

} // namespace platform_internal
