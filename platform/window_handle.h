#pragma once
// What the window objects ask of the window behind a handle, as the system's calls that take
// a window handle, and which window system shows it: carried out by the Qt side, which knows
// nothing of the objects but their address. For the layer's own classes.

#include <functional>
#include <string>

#include "platform/afx_types.h"

class CWnd;

// The object the window belongs to, found again from the window.
void BindWindow(const HWND& hWnd, CWnd* pWnd);
// Lets the window go: it forgets its object, hides, and is deleted once control is back in
// the event loop (this may run inside one of its own signals).
void ReleaseWindow(const HWND& hWnd);
// Runs fn with the window's object once the event loop runs again, and only if the same
// window still exists then.
void PostToWindow(const HWND& hWnd, std::function<void(CWnd* pWnd)> fn);
// SC_RESTORE, SC_MINIMIZE or SC_MAXIMIZE on the window; nothing for the others.
void ShowForCommand(const HWND& hWnd, UINT nCommand);
// hCursor over the window and its parts; nullptr gives them their own cursors again.
void SetWindowCursor(const HWND& hWnd, HCURSOR hCursor);
// The platform plugin the windows are shown with ("xcb", "wayland", ...).
std::string GetWindowSystemName();
