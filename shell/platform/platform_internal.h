#pragma once
// Shared inside the layer only.

#include "shell/platform/afx_types.h"

class QWidget;
class QString;
class QLineEdit;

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

} // namespace platform_internal

namespace platform_internal {

// Character (code point) positions to UTF-16 positions of a Qt string, and back.
int CharToUtf16(const QString& str, int nChar);
int Utf16ToChar(const QString& str, int nUtf16);
// The caret or selection of a line edit in characters: nEnd -1 is the end of the text,
// nStart -1 removes the selection.
void SelectInLineEdit(QLineEdit* pEdit, int nStart, int nEnd);

} // namespace platform_internal
