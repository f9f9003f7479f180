#pragma once
// The Qt side of the face's handles: a window handle holds a guarded pointer to its widget's
// adapter, which knows its kind; a cursor or icon handle is the QCursor or QIcon itself.
// Internal to the layer.

#include "platform/afx_types.h"

class CWnd;
class QCursor;
class QIcon;
class QWidget;
class WidgetAdapter;

HWND HandleOf(WidgetAdapter* pAdapter);
QWidget* WidgetOf(const HWND& hWnd);        // nullptr once the widget is deleted
WidgetAdapter* AdapterOf(const HWND& hWnd); // likewise
// The widget as the kind it was made: a control's class tells it, as the dialog builder makes
// a control's object and its widget together.
template <class T> T* WidgetOf(const HWND& hWnd)
{
    return static_cast<T*>(WidgetOf(hWnd));
}

HCURSOR HandleOf(QCursor* pCursor);
QCursor* CursorOf(HCURSOR hCursor);
HICON HandleOf(const QIcon* pIcon);
const QIcon* IconOf(HICON hIcon);

// The window object whose widget this is, or nullptr.
CWnd* WndOfWidget(const QWidget* pWidget);
