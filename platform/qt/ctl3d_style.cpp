#include "platform/qt/ctl3d_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Black or white, whichever stands out from the colour under the rectangle.
QColor Contrasting(const QColor& background)
{
    return background.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

constexpr int kDefaultBorder = 2; // pixels

} // namespace

Ctl3dStyle::Ctl3dStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void Ctl3dStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* pOption,
                               QPainter* pPainter, const QWidget* pWidget) const
{
    switch (element) {
    case PE_FrameFocusRect:
        DrawFocusRect(pOption, pPainter);
        return;
    case PE_PanelButtonCommand:
        DrawButtonPanel(pOption, pPainter, pWidget);
        return;
    case PE_Frame:
        QProxyStyle::drawPrimitive(element, pOption, pPainter, pWidget);
        if (pOption->state & State_HasFocus)
            DrawFocusedFrame(pOption, pPainter);
        return;
    default:
        QProxyStyle::drawPrimitive(element, pOption, pPainter, pWidget);
    }
}

// Fusion marks a push button's focus only in its outline, which the default button has too.
void Ctl3dStyle::drawControl(ControlElement element, const QStyleOption* pOption,
                             QPainter* pPainter, const QWidget* pWidget) const
{
    QProxyStyle::drawControl(element, pOption, pPainter, pWidget);
    if (element != CE_PushButton || !(pOption->state & State_HasFocus))
        return;
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(*pOption);
    // Inside the default button's border, around the caption.
    const int nInset = 2 * kDefaultBorder;
    focus.rect = pOption->rect.adjusted(nInset, nInset, -nInset, -nInset);
    DrawFocusRect(&focus, pPainter);
}

// Whether the focus came by the mouse, a key or the program, it is shown.
void Ctl3dStyle::DrawFocusRect(const QStyleOption* pOption, QPainter* pPainter) const
{
    const auto* pFocus = qstyleoption_cast<const QStyleOptionFocusRect*>(pOption);
    QColor colour = pFocus != nullptr && pFocus->backgroundColor.isValid()
                        ? Contrasting(pFocus->backgroundColor)
                        : pOption->palette.color(QPalette::WindowText);
    pPainter->save();
    pPainter->setRenderHint(QPainter::Antialiasing, false);
    pPainter->setPen(QPen(colour, 1, Qt::DotLine));
    pPainter->setBrush(Qt::NoBrush);
    pPainter->drawRect(pOption->rect.adjusted(0, 0, -1, -1));
    pPainter->restore();
}

// Fusion gives the focused and the default button one highlighted outline; the focus has its
// rectangle, so the panel shows only whether the button is the default.
void Ctl3dStyle::DrawButtonPanel(const QStyleOption* pOption, QPainter* pPainter,
                                 const QWidget* pWidget) const
{
    const auto* pButton = qstyleoption_cast<const QStyleOptionButton*>(pOption);
    if (pButton == nullptr) {
        QProxyStyle::drawPrimitive(PE_PanelButtonCommand, pOption, pPainter, pWidget);
        return;
    }
    QStyleOptionButton plain = *pButton;
    plain.state &= ~State_HasFocus;
    plain.features &= ~QStyleOptionButton::DefaultButton;
    QProxyStyle::drawPrimitive(PE_PanelButtonCommand, &plain, pPainter, pWidget);
    if (!(pButton->features & QStyleOptionButton::DefaultButton))
        return;
    pPainter->save();
    pPainter->setRenderHint(QPainter::Antialiasing, true);
    pPainter->setPen(QPen(pOption->palette.color(QPalette::ButtonText), kDefaultBorder));
    pPainter->setBrush(Qt::NoBrush);
    const qreal dHalf = kDefaultBorder / 2.0;
    pPainter->drawRoundedRect(QRectF(pOption->rect).adjusted(dHalf, dHalf, -dHalf, -dHalf), 2, 2);
    pPainter->restore();
}

// A framed control with the focus (a list) has its frame in the selection colour, as Fusion
// draws a focused edit field's.
void Ctl3dStyle::DrawFocusedFrame(const QStyleOption* pOption, QPainter* pPainter) const
{
    pPainter->save();
    pPainter->setRenderHint(QPainter::Antialiasing, false);
    pPainter->setPen(QPen(pOption->palette.color(QPalette::Highlight), 1));
    pPainter->setBrush(Qt::NoBrush);
    pPainter->drawRect(pOption->rect.adjusted(0, 0, -1, -1));
    pPainter->restore();
}
