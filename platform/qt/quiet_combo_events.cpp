#include "platform/qt/quiet_combo_events.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace {

QuietComboEvents* g_pActive = nullptr; // one at a time: the list operations do not nest

} // namespace

QuietComboEvents::QuietComboEvents(QComboBox* pCombo)
    : m_pCombo(pCombo), m_strText(pCombo->currentText())
{
    if (g_pActive != nullptr || !QAccessible::isActive())
        return;
    g_pActive = this;
    m_pfnPrevious = QAccessible::installUpdateHandler(Filter);
}

QuietComboEvents::~QuietComboEvents()
{
    if (g_pActive != this)
        return;
    QAccessible::installUpdateHandler(m_pfnPrevious);
    g_pActive = nullptr;
    if (!m_pCombo)
        return;
    QLineEdit* pEdit = m_pCombo->lineEdit();
    if (pEdit != nullptr && pEdit->text() != m_strText) {
        QAccessibleTextUpdateEvent update(pEdit, 0, m_strText, pEdit->text());
        update.setCursorPosition(pEdit->cursorPosition());
        QAccessible::updateAccessibility(&update);
    }
    if (m_bListChanged && m_pCombo->view() != nullptr) {
        QAccessibleTableModelChangeEvent reset(m_pCombo->view(),
                                               QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
    }
}

bool QuietComboEvents::Holds(const QObject* pObject) const
{
    return pObject != nullptr && m_pCombo &&
           (pObject == m_pCombo || pObject == m_pCombo->lineEdit() || pObject == m_pCombo->view());
}

// Qt has already brought its own bookkeeping (the list's rows) up to date when it calls the
// handler; what is passed on goes the usual way, through the handler found at the start.
void QuietComboEvents::Filter(QAccessibleEvent* pEvent)
{
    QuietComboEvents* pQuiet = g_pActive;
    if (pQuiet->Holds(pEvent->object())) {
        pQuiet->m_bListChanged =
            pQuiet->m_bListChanged || pEvent->type() == QAccessible::TableModelChanged;
        return;
    }
    QAccessible::installUpdateHandler(pQuiet->m_pfnPrevious);
    QAccessible::updateAccessibility(pEvent);
    QAccessible::installUpdateHandler(Filter);
}
