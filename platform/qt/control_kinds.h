#pragma once
// The kinds of control a dialog template names. Each kind is made, its window object with its
// widget and its adapter, where that object's class is carried out (button.cpp, edit.cpp, ...);
// the dialog builder picks the kind by the template's class. Internal to the layer.

#include <memory>

class CWnd;
class DialogWidget;
class WidgetAdapter;
struct DialogItemTemplate;

struct MadeControl {
    std::unique_ptr<CWnd> pWnd;
    WidgetAdapter* pAdapter; // a child of the control's widget
};

using MakeControlFn = MadeControl (*)(const DialogItemTemplate& item, DialogWidget& window);

MadeControl MakeButton(const DialogItemTemplate& item, DialogWidget& window);
MadeControl MakeEdit(const DialogItemTemplate& item, DialogWidget& window);
MadeControl MakeComboBox(const DialogItemTemplate& item, DialogWidget& window);
MadeControl MakeListBox(const DialogItemTemplate& item, DialogWidget& window);
// A static text or icon; also any class the layer does not know.
MadeControl MakeStatic(const DialogItemTemplate& item, DialogWidget& window);
