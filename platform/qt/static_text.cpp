/*
 * Swaps a static control's icon handle, returning the previous one; null clears the QLabel's
 * picture.
 */
#include "platform/static_text.h"
#include "platform/qt/handles.h"

#include <QIcon>
#include <QLabel>

HICON CStatic::SetIcon(HICON hIcon)
{
    HICON hPrevious = m_hIcon;
    m_hIcon = hIcon;
    if (auto* pLabel = qobject_cast<QLabel*>(WidgetOf(GetSafeHwnd())))
        pLabel->setPixmap(hIcon != nullptr ? IconOf(hIcon)->pixmap(32, 32) : QPixmap());
    return hPrevious;
}
