#pragma once
// The raised look of the dialogs (Fusion), with the focus always in sight: Fusion shows it only
// after a Tab and draws the default push button with the same frame. Here the control with the
// focus has a dotted rectangle around its text or its current line, a framed control (a list)
// its frame in the selection colour, and the default push button a dark border of its own.
// Internal to the layer.

#include <QProxyStyle>

class Ctl3dStyle : public QProxyStyle {
public:
    Ctl3dStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* pOption, QPainter* pPainter,
                       const QWidget* pWidget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* pOption, QPainter* pPainter,
                     const QWidget* pWidget = nullptr) const override;

private:
    void DrawFocusRect(const QStyleOption* pOption, QPainter* pPainter) const;
    void DrawButtonPanel(const QStyleOption* pOption, QPainter* pPainter,
                         const QWidget* pWidget) const;
    void DrawFocusedFrame(const QStyleOption* pOption, QPainter* pPainter) const;
};
