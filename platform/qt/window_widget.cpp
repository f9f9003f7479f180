/*
 * Maps a ShowWindow command to Qt calls in one free function, to which the virtual hook passes its
 * own widget.
 */
#include "platform/qt/window_widget.h"

#include "platform/afx_types.h"

void WindowWidget::ShowAs(int nCmdShow)
{
    ShowWidget(this, nCmdShow);
}

void ShowWidget(QWidget* pWidget, int nCmdShow)
{
    switch (nCmdShow) {
    case SW_HIDE:
        pWidget->hide();
        break;
    case SW_SHOWMINNOACTIVE:
        // Qt reads this attribute while showing; cleared again afterwards, so that a later show
        // can activate the window.
        pWidget->setAttribute(Qt::WA_ShowWithoutActivating, true);
        pWidget->showMinimized();
        pWidget->setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        pWidget->showMinimized();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        pWidget->showNormal();
        break;
    default:
        pWidget->show();
        break;
    }
}
