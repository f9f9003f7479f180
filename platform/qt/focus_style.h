#pragma once
// Fusion, the raised look the dialogs take, with the focus always in sight: Fusion shows the
// focus of a button or a box only after a Tab key, draws the default push button as it draws
// the focus, and frames a list with the focus as one without. Internal to the layer.

#include <QProxyStyle>

class FocusStyle : public QProxyStyle {
public:
    explicit FocusStyle(QStyle* pBase);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* pOption, QPainter* pPainter,
                       const QWidget* pWidget) const override;
    void drawControl(ControlElement element, const QStyleOption* pOption, QPainter* pPainter,
                     const QWidget* pWidget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* pOption,
                            QPainter* pPainter, const QWidget* pWidget) const override;
};
