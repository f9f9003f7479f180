/*
 * Default behaviour for a window or control: the caption becomes the window title, and show
 * commands become the matching QWidget calls. Adapters override these hooks where their kind
 * differs.
 */
#include "platform/qt/widget_adapter.h"

#include <QWidget>

#include "platform/qt/caption_text.h"

WidgetAdapter::WidgetAdapter(QWidget* pWidget, const char* pszCaption)
    : QObject(pWidget), m_strCaption(pszCaption != nullptr ? pszCaption : "")
{
}

void WidgetAdapter::ShowText(const CString& strText)
{
    Widget()->setWindowTitle(CaptionToPlainText(strText));
}

void WidgetAdapter::ShowAs(int nCmdShow)
{
    QWidget* pWidget = Widget();
    switch (nCmdShow) {
    case SW_HIDE:
        pWidget->hide();
        break;
    case SW_SHOWMINNOACTIVE:
        // Set just for this call, so that later shows activate the window again.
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
