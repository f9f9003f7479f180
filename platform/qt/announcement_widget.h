#pragma once
// How a window tells a screen reader news without taking the focus. Qt 6.8 and later send an
// announcement; before it, a screen reader (Orca) speaks only a notification that is shown,
// so the window holds this invisible one and shows it anew with each text. Internal to the
// layer.

#include <QString>
#include <QWidget>

class AnnouncementWidget : public QWidget {
    Q_OBJECT
public:
    // Tells the text once as news from pSource, after whatever the current handler still
    // changes on the screen, so that the news comes last.
    static void Announce(QWidget* pSource, const QString& strText);

private:
    explicit AnnouncementWidget(QWidget* pWindow);
    void Show(const QString& strText);
};
