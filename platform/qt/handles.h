#pragma once
// The Qt side of the face's handles: a window handle holds a guarded pointer to its widget;
// a cursor or icon handle is the QCursor or QIcon itself. Internal to the layer.

#include "platform/afx_types.h"

class CWnd;
class QCursor;
class QIcon;
class QWidget;

HWND HandleOf(QWidget* pWidget);
QWidget* WidgetOf(const HWND& hWnd); // nullptr once the widget is deleted

HCURSOR HandleOf(QCursor* pCursor);
QCursor* CursorOf(HCURSOR hCursor);
HICON HandleOf(const QIcon* pIcon);
const QIcon* IconOf(HICON hIcon);

// The window object whose widget this is, or nullptr; CWnd::FromHandle for the layer's own
// widgets.
CWnd* WndOfWidget(const QWidget* pWidget);
