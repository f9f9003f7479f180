#pragma once
// The Qt side of a window the layer makes itself (a dialog, a frame): what differs per kind of
// window is a hook here, overridden by that kind, and reached through the window's adapter, so
// that CWnd never asks which kind it has. Internal to the layer.

#include <QWidget>

class WidgetAdapter;

class WindowWidget : public QWidget {
    Q_OBJECT
public:
    explicit WindowWidget(Qt::WindowFlags flags = {});

    // What its window object holds it by.
    WidgetAdapter* Adapter() const { return m_pAdapter; }
    // The window object lets go: the window is being destroyed.
    virtual void Detach() {}
    // ShowWindow's nCmdShow, as ShowWidget (widget_adapter.h) applies it to any widget.
    virtual void ShowAs(int nCmdShow);
    // WidgetAdapter::RunsRequestFromOutside.
    virtual bool RunsRequestFromOutside() const { return false; }

private:
    WidgetAdapter* m_pAdapter;
};
