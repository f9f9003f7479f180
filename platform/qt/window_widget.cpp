/*
 * Gives a window the adapter its window object works through; the adapter's calls go on to the
 * WindowWidget's virtual methods, so that a derived window's override takes effect.
 */
#include "platform/qt/window_widget.h"

#include "platform/afx_types.h"
#include "platform/qt/widget_adapter.h"

namespace {

class WindowAdapter : public WidgetAdapter {
public:
    explicit WindowAdapter(WindowWidget* pWindow) : WidgetAdapter(pWindow, nullptr) {}
    void ShowAs(int nCmdShow) override { Window()->ShowAs(nCmdShow); }
    void Detach() override { Window()->Detach(); }
    bool RunsRequestFromOutside() const override { return Window()->RunsRequestFromOutside(); }

private:
    WindowWidget* Window() const { return static_cast<WindowWidget*>(Widget()); }
};

} // namespace

WindowWidget::WindowWidget(Qt::WindowFlags flags)
    : QWidget(nullptr, flags), m_pAdapter(new WindowAdapter(this))
{
}

void WindowWidget::ShowAs(int nCmdShow)
{
    // Not through the adapter, whose ShowAs would call back here without end.
    ShowWidget(this, nCmdShow);
}
