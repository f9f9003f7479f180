#include "platform/qt/widget_adapter.h"

#include <QWidget>

#include "platform/qt/caption_text.h"

WidgetAdapter::WidgetAdapter(QWidget* pWidget, const char* pszCaption)
    : QObject(pWidget), m_strCaption(pszCaption != nullptr ? pszCaption : "")
{
}

QWidget* WidgetAdapter::Widget() const
{
    return static_cast<QWidget*>(parent());
}

void WidgetAdapter::SetText(const CString& strText)
{
    m_strCaption = strText;
    ShowText(strText);
}

void WidgetAdapter::ShowText(const CString& strText)
{
    Widget()->setWindowTitle(CaptionToPlainText(strText));
}

void WidgetAdapter::SetAccessibleName(const QString& strName)
{
    Widget()->setAccessibleName(strName);
}

void WidgetAdapter::TakeFocus()
{
    Widget()->setFocus(Qt::OtherFocusReason);
}

void WidgetAdapter::Place(const QRect& rcPlace)
{
    Widget()->setGeometry(rcPlace);
}

void WidgetAdapter::ShowAs(int nCmdShow)
{
    ShowWidget(Widget(), nCmdShow);
}

void ShowWidget(QWidget* pWidget, int nCmdShow)
{
    switch (nCmdShow) {
    case SW_HIDE:
        pWidget->hide();
        break;
    case SW_SHOWMINNOACTIVE:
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
