/*
 * Hides a line edit's selection while it lacks the focus by swapping palettes; the selection
 * itself is untouched. An event filter on the field calls Show and Hide as the focus comes and
 * goes.
 */
#include "platform/qt/selection_hider.h"

#include <QEvent>
#include <QLineEdit>

void SelectionHider::Apply(QLineEdit* pEdit)
{
    // The field is the parent and deletes the hider with itself.
    new SelectionHider(pEdit);
}

SelectionHider::SelectionHider(QLineEdit* pEdit) : QObject(pEdit), m_pEdit(pEdit)
{
    pEdit->installEventFilter(this);
    if (!pEdit->hasFocus())
        Hide();
}

bool SelectionHider::eventFilter(QObject* /*pWatched*/, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::FocusIn)
        Show();
    else if (pEvent->type() == QEvent::FocusOut)
        Hide();
    // The field must still handle the focus event itself.
    return false;
}

// The selected text is drawn as the rest of the text is.
void SelectionHider::Hide()
{
    // A second Hide would save the hidden palette as the one to go back to.
    if (m_bHidden)
        return;
    m_paletteShown = m_pEdit->palette();
    QPalette palette = m_paletteShown;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Highlight, palette.color(group, QPalette::Base));
        palette.setColor(group, QPalette::HighlightedText, palette.color(group, QPalette::Text));
    }
    m_pEdit->setPalette(palette);
    m_bHidden = true;
}

void SelectionHider::Show()
{
    if (!m_bHidden)
        return;
    m_pEdit->setPalette(m_paletteShown);
    m_bHidden = false;
}
