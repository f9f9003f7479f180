#include "platform/list_box.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "platform/qt/dialog_widget.h"
#include "platform/qt/handles.h"
#include "platform/qt/std_text.h"
#include "platform/qt/tab_stop_delegate.h"
#include "platform/qt/text_positions.h"

namespace {

QListWidget* List(const CWnd* pWnd)
{
    return WidgetOf<QListWidget>(pWnd->GetSafeHwnd());
}

bool InRange(const QListWidget* pList, int nIndex)
{
    return pList != nullptr && nIndex >= 0 && nIndex < pList->count();
}

} // namespace

int CListBox::AddString(const CString& strItem)
{
    return InsertString(-1, strItem);
}

int CListBox::InsertString(int nIndex, const CString& strItem)
{
    QListWidget* pList = List(this);
    if (pList == nullptr || nIndex < -1 || nIndex > pList->count())
        return LB_ERR;
    if (nIndex == -1)
        nIndex = pList->count();
    QSignalBlocker blocker(pList);
    pList->insertItem(nIndex, QString::fromStdString(strItem));
    return nIndex;
}

int CListBox::DeleteString(int nIndex)
{
    QListWidget* pList = List(this);
    if (!InRange(pList, nIndex))
        return LB_ERR;
    QSignalBlocker blocker(pList);
    bool bWasSelected = pList->currentRow() == nIndex;
    delete pList->takeItem(nIndex);
    if (bWasSelected) {
        // Qt would move the selection to a neighbour; the list has none now.
        pList->setCurrentRow(-1);
        pList->clearSelection();
    }
    return pList->count();
}

int CListBox::GetCount() const
{
    QListWidget* pList = List(this);
    return pList == nullptr ? LB_ERR : pList->count();
}

CString CListBox::GetText(int nIndex) const
{
    QListWidget* pList = List(this);
    return InRange(pList, nIndex) ? ToStdString(pList->item(nIndex)->text()) : CString();
}

int CListBox::GetCurSel() const
{
    QListWidget* pList = List(this);
    if (pList == nullptr)
        return LB_ERR;
    int nRow = pList->currentRow();
    return (nRow >= 0 && pList->item(nRow)->isSelected()) ? nRow : LB_ERR;
}

int CListBox::SetCurSel(int nSelect)
{
    QListWidget* pList = List(this);
    if (pList == nullptr || (nSelect != -1 && !InRange(pList, nSelect)))
        return LB_ERR;
    QSignalBlocker blocker(pList);
    if (nSelect == -1) {
        pList->setCurrentRow(-1);
        pList->clearSelection();
        return LB_ERR;
    }
    pList->setCurrentRow(nSelect);
    pList->scrollToItem(pList->item(nSelect));
    return nSelect;
}

BOOL CListBox::SetTabStops(int cxEachStop)
{
    QListWidget* pList = List(this);
    if (pList == nullptr || cxEachStop <= 0)
        return FALSE;
    auto* pDelegate = qobject_cast<TabStopDelegate*>(pList->itemDelegate());
    if (pDelegate == nullptr) {
        pDelegate = new TabStopDelegate(pList, 1);
        pList->setItemDelegate(pDelegate);
    }
    DialogBaseUnits units{4, 8}; // without a dialog, a unit is a pixel
    if (auto* pDialog = qobject_cast<DialogWidget*>(pList->window()))
        units = pDialog->BaseUnits();
    pDelegate->SetStop(DialogUnitsToPixelsX(cxEachStop, units));
    pList->viewport()->update();
    return TRUE;
}
