#pragma once
// The program's icon 2 and cursor 200.

// Registers both with the platform layer; call once at start, before any window opens.
void RegisterImages();
