#pragma once
// How much of a widget is painted as selected text: a selection shown or hidden is told apart
// by the pixels, whatever the style draws around it.

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>

// Pixels painted in one of the selection colours of the desktop's palette.
inline int SelectionPixels(QWidget* pWidget)
{
    QPalette palette = QApplication::palette();
    QList<QRgb> colours;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours << palette.color(group, QPalette::Highlight).rgb();
    QImage image = pWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int nCount = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            nCount += colours.contains(image.pixel(x, y)) ? 1 : 0;
    }
    return nCount;
}
