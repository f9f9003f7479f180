#pragma once
// The Qt side of a window the layer makes itself (a dialog, a frame): what differs per kind of
// window is a hook here, overridden by that kind, so that CWnd never asks which kind it has.
// Internal to the layer.

#include <QWidget>

class WindowWidget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The window object lets go: the window is being destroyed.
    virtual void Detach() {}
    // ShowWindow's nCmdShow, as ShowWidget applies it to any widget.
    virtual void ShowAs(int nCmdShow);
    // Whether IsIconic holds.
    virtual bool IsShownAsIcon() const { return isMinimized(); }
};

// SW_HIDE, SW_SHOWMINNOACTIVE, SW_SHOWMINIMIZED / SW_MINIMIZE, SW_SHOWNORMAL / SW_RESTORE, or
// shown as it was, for a widget of any kind (a control too).
void ShowWidget(QWidget* pWidget, int nCmdShow);
