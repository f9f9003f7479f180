#include "platform/qt/focus_style.h"

#include <QPainter>
#include <QStyleOption>

namespace {

// Fusion draws the focus only with the keyboard's flag, which Qt sets after a Tab key alone;
// the flag is lent to the option for one drawing.
class ShownFocus {
public:
    explicit ShownFocus(const QStyleOption* pOption)
        : m_pOption(const_cast<QStyleOption*>(pOption)), m_state(pOption->state)
    {
        if (m_state & QStyle::State_HasFocus)
            m_pOption->state |= QStyle::State_KeyboardFocusChange;
    }
    ~ShownFocus() { m_pOption->state = m_state; }
    ShownFocus(const ShownFocus&) = delete;
    ShownFocus& operator=(const ShownFocus&) = delete;

private:
    QStyleOption* m_pOption;
    QStyle::State m_state;
};

// A dotted line inside a push button with the focus.
void DrawFocusLine(const QStyle& style, const QStyleOptionButton& button, QPainter* pPainter,
                   const QWidget* pWidget)
{
    QRect rc = style.subElementRect(QStyle::SE_PushButtonFocusRect, &button, pWidget);
    pPainter->save();
    pPainter->setPen(QPen(button.palette.color(QPalette::ButtonText), 1, Qt::DotLine));
    pPainter->setBrush(Qt::NoBrush);
    pPainter->drawRect(rc.adjusted(1, 1, -2, -2));
    pPainter->restore();
}

} // namespace

FocusStyle::FocusStyle(QStyle* pBase) : QProxyStyle(pBase) {}

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* pOption,
                               QPainter* pPainter, const QWidget* pWidget) const
{
    if (element == PE_Frame && (pOption->state & State_HasFocus)) {
        // A framed view with the focus (a list box): its whole frame in the selection's colour.
        pPainter->save();
        pPainter->setPen(QPen(pOption->palette.color(QPalette::Highlight), 1));
        pPainter->setBrush(Qt::NoBrush);
        pPainter->drawRect(pOption->rect.adjusted(0, 0, -1, -1));
        pPainter->drawRect(pOption->rect.adjusted(1, 1, -2, -2));
        pPainter->restore();
        return;
    }
    ShownFocus shown(pOption);
    QProxyStyle::drawPrimitive(element, pOption, pPainter, pWidget);
}

void FocusStyle::drawControl(ControlElement element, const QStyleOption* pOption,
                             QPainter* pPainter, const QWidget* pWidget) const
{
    auto* pButton = element == CE_PushButtonBevel
                        ? qstyleoption_cast<const QStyleOptionButton*>(pOption)
                        : nullptr;
    if (pButton == nullptr) {
        ShownFocus shown(pOption);
        QProxyStyle::drawControl(element, pOption, pPainter, pWidget);
        return;
    }
    // The default button in a frame of the text's colour; the focus in its own outline and a
    // dotted line inside.
    QStyleOptionButton button = *pButton;
    bool bDefault = button.features & QStyleOptionButton::DefaultButton;
    button.features &= ~QStyleOptionButton::DefaultButton;
    if (button.state & State_HasFocus)
        button.state |= State_KeyboardFocusChange;
    QProxyStyle::drawControl(element, &button, pPainter, pWidget);
    if (bDefault) {
        pPainter->save();
        pPainter->setPen(QPen(button.palette.color(QPalette::WindowText), 1));
        pPainter->setBrush(Qt::NoBrush);
        pPainter->drawRect(button.rect.adjusted(0, 0, -1, -1));
        pPainter->restore();
    }
    if (button.state & State_HasFocus)
        DrawFocusLine(*this, button, pPainter, pWidget);
}

void FocusStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* pOption,
                                    QPainter* pPainter, const QWidget* pWidget) const
{
    ShownFocus shown(pOption);
    QProxyStyle::drawComplexControl(control, pOption, pPainter, pWidget);
}
