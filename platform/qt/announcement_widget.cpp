/*
 * Defers a text by one zero timer, then either hands Qt an announcement event or, before Qt 6.8,
 * shows it through a hidden child that the window gets on first use and keeps for later texts.
 */
#include "platform/qt/announcement_widget.h"

#include <QAccessible>
#include <QPointer>
#include <QTimer>

AnnouncementWidget::AnnouncementWidget(QWidget* pWindow) : QWidget(pWindow)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // It has to be really shown to be spoken, so it covers one pixel and lets clicks through.
    setGeometry(0, 0, 1, 1);
    hide();
}

void AnnouncementWidget::Announce(QWidget* pSource, const QString& strText)
{
    if (pSource == nullptr || !QAccessible::isActive())
        return;
    // The source may be deleted or its window hidden before the timer fires; the text is then
    // dropped.
    QPointer<QWidget> pGuard = pSource;
    QTimer::singleShot(0, pSource, [pGuard, strText]() {
        if (!pGuard || !pGuard->window()->isVisible())
            return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QAccessibleAnnouncementEvent event(pGuard.data(), strText);
        QAccessible::updateAccessibility(&event);
#else
        QWidget* pWindow = pGuard->window();
        auto* pNote = pWindow->findChild<AnnouncementWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (pNote == nullptr)
            pNote = new AnnouncementWidget(pWindow);
        pNote->Show(strText);
#endif
    });
}

// Shown anew each time, so the same text twice is told twice.
void AnnouncementWidget::Show(const QString& strText)
{
    hide();
    setAccessibleName(strText);
    show();
}
