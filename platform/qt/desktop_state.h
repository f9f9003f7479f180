#pragma once
// What the layer knows of the desktop and its own state there: the cursor being answered
// for, whether windows can be placed, who asked for an activation, which window was last active.
// Shared inside the layer.

class QWidget;

namespace platform_internal {

// The widget an OnSetCursor handler is answering for; SetCursor applies to it.
void SetCursorTarget(QWidget* pWidget);
QWidget* GetCursorTarget();
// Default processing: the widget's own cursor again.
void RestoreOwnCursor(QWidget* pWidget);
// FALSE where the windowing system neither tells nor takes a window's position (Wayland).
bool CanPlaceWindows();
// While a command asked for by another copy runs: an activation then is the user's wish to
// have the window in front, not the program's own.
void SetActivationFromOutside(bool bFromOutside);
bool IsActivationFromOutside();
// The program's window that has, or last had, the focus, while it is shown: what a message box
// belongs to. Followed from the application's start on.
void FollowActiveWindow();
QWidget* GetLastActiveWindow();

} // namespace platform_internal
