#include "platform/qt/quiet_control_events.h"

#include <QAbstractItemView>
#include <QLineEdit>

namespace {

QuietControlEvents* g_pActive = nullptr; // the outermost; one inside it adds nothing

} // namespace

QuietControlEvents::QuietControlEvents(QWidget* pControl, QLineEdit* pEdit,
                                       QAbstractItemView* pList)
    : m_pControl(pControl),
      m_pEdit(pEdit),
      m_pList(pList),
      m_strText(pEdit != nullptr ? pEdit->text() : QString())
{
    if (g_pActive != nullptr || !QAccessible::isActive())
        return;
    g_pActive = this;
    m_pfnPrevious = QAccessible::installUpdateHandler(Filter);
}

QuietControlEvents::~QuietControlEvents()
{
    if (g_pActive != this)
        return;
    QAccessible::installUpdateHandler(m_pfnPrevious);
    g_pActive = nullptr;
    if (m_pEdit && m_pEdit->text() != m_strText) {
        QAccessibleTextUpdateEvent update(m_pEdit.data(), 0, m_strText, m_pEdit->text());
        update.setCursorPosition(m_pEdit->cursorPosition());
        QAccessible::updateAccessibility(&update);
    }
    if (m_bListChanged && m_pList) {
        QAccessibleTableModelChangeEvent reset(m_pList.data(),
                                               QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
    }
}

bool QuietControlEvents::Holds(const QObject* pObject) const
{
    return pObject != nullptr &&
           (pObject == m_pControl || pObject == m_pEdit || pObject == m_pList);
}

// Qt has already brought its own bookkeeping (the list's rows) up to date when it calls the
// handler; what is passed on goes the usual way, through the handler found at the start.
void QuietControlEvents::Filter(QAccessibleEvent* pEvent)
{
    QuietControlEvents* pQuiet = g_pActive;
    if (pQuiet->Holds(pEvent->object())) {
        pQuiet->m_bListChanged =
            pQuiet->m_bListChanged || pEvent->type() == QAccessible::TableModelChanged;
        return;
    }
    QAccessible::installUpdateHandler(pQuiet->m_pfnPrevious);
    QAccessible::updateAccessibility(pEvent);
    QAccessible::installUpdateHandler(Filter);
}
