/*
 * Runs a dialog's list box on a QListWidget: an adapter sets the widget up from the dialog
 * template and turns its signals into notifications, while the CListBox methods look the widget up
 * from the window handle at each call. A method that changes lines or selection blocks the
 * widget's signals, so the dialog hears of the user's choices and not of the program's own. The
 * same methods hold back screen reader events when the list lacks the focus. Without a widget the
 * methods fail with LB_ERR, FALSE or an empty string.
 */
#include "platform/list_box.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>

#include "platform/dialog_template.h"
#include "platform/qt/control_kinds.h"
#include "platform/qt/dialog_widget.h"
#include "platform/qt/handles.h"
#include "platform/qt/quiet_control_events.h"
#include "platform/qt/std_text.h"
#include "platform/qt/tab_stop_delegate.h"
#include "platform/qt/widget_adapter.h"
#include "platform/window_styles.h"

namespace {

QListWidget* List(const CWnd* pWnd)
{
    return WidgetOf<QListWidget>(pWnd->GetSafeHwnd());
}

bool InRange(const QListWidget* pList, int nIndex)
{
    return pList != nullptr && nIndex >= 0 && nIndex < pList->count();
}

// LISTBOX: a QListWidget of single selection.
class ListBoxAdapter : public WidgetAdapter {
public:
    ListBoxAdapter(const DialogItemTemplate& item, DialogWidget& window)
        : WidgetAdapter(new QListWidget(&window), item.pszText),
          m_bWholeRows(!(item.dwStyle & style::LBS_NOINTEGRALHEIGHT))
    {
        QListWidget* pList = List();
        pList->setSelectionMode(QAbstractItemView::SingleSelection);
        pList->setSortingEnabled(false);
        pList->setFrameShape((item.dwStyle & style::WS_BORDER) ? QFrame::StyledPanel
                                                               : QFrame::NoFrame);
        pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pList->setVerticalScrollBarPolicy(
            (item.dwStyle & style::WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // Starts with stops every 32 dialog units; SetTabStops later changes this same delegate
        // rather than adding another.
        if (item.dwStyle & style::LBS_USETABSTOPS)
            pList->setItemDelegate(
                new TabStopDelegate(pList, DialogUnitsToPixelsX(32, window.BaseUnits())));
        if (!(item.dwStyle & style::LBS_NOTIFY))
            return;
        // Once selected, not when current.
        int nID = item.nID;
        connect(pList, &QListWidget::itemSelectionChanged, this,
                [&window, nID]() { window.Notify(nID, LBN_SELCHANGE); });
        connect(pList, &QListWidget::itemDoubleClicked, this,
                [&window, nID]() { window.Notify(nID, LBN_DBLCLK); });
    }

    bool IsNamedByLabel() const override { return true; }
    void Place(const QRect& rcPlace) override
    {
        // FitWholeRows reads the height the list has at that moment, so the placing must come
        // before it.
        WidgetAdapter::Place(rcPlace);
        if (m_bWholeRows)
            FitWholeRows();
    }

private:
    QListWidget* List() const { return static_cast<QListWidget*>(Widget()); }

    // A list box shows whole lines: its height shrinks to the last line that fits in full.
    void FitWholeRows()
    {
        QListWidget* pList = List();
        QSignalBlocker quiet(pList); // the probe line is no selection the dialog hears of
        pList->ensurePolished();
        pList->addItem(QStringLiteral("Xg"));
        int nRow = std::max(1, pList->sizeHintForRow(0));
        // Removes every line, not just the probe, so fitting expects a list that has not been
        // filled yet.
        pList->clear();
        int nFrame = 2 * pList->frameWidth();
        // With a height of 100, a frame of 1 and rows of 16, (100 - 2) / 16 gives 6 rows and a
        // height of 2 + 96 = 98. At least one row is kept, even if the list must grow for it.
        int nRows = std::max(1, (pList->height() - nFrame) / nRow);
        pList->resize(pList->width(), nFrame + nRows * nRow);
    }

    bool m_bWholeRows;
};

// The current row of a list without the focus is no news of the focus, which Qt 6.4 tells a
// screen reader as if it were: the reader would leave the control that has it.
void QuietUnlessFocused(std::optional<QuietControlEvents>& quiet, QListWidget* pList)
{
    if (!pList->hasFocus())
        quiet.emplace(pList, nullptr, pList);
}

// A change of line nIndex, made with the list's signals held and, where it lacks the focus,
// unseen by a screen reader; LB_ERR beyond the list.
template <typename Change> int ChangeLine(CListBox* pBox, int nIndex, Change change)
{
    QListWidget* pList = List(pBox);
    if (!InRange(pList, nIndex))
        return LB_ERR;
    // Stays empty when the list has the focus. When filled it must outlive the change, as its
    // destructor is what tells a screen reader of the changed list.
    std::optional<QuietControlEvents> quiet;
    QuietUnlessFocused(quiet, pList);
    QSignalBlocker blocker(pList);
    return change(pList);
}

} // namespace

MadeControl MakeListBox(const DialogItemTemplate& item, DialogWidget& window)
{
    return {std::make_unique<CListBox>(), new ListBoxAdapter(item, window)};
}

int CListBox::InsertString(int nIndex, const CString& strItem)
{
    QListWidget* pList = List(this);
    // Unlike InRange this accepts nIndex equal to the count, which inserts after the last line; -1
    // means the same. With 3 lines, both 3 and -1 return 3.
    if (pList == nullptr || nIndex < -1 || nIndex > pList->count())
        return LB_ERR;
    if (nIndex == -1)
        nIndex = pList->count();
    std::optional<QuietControlEvents> quiet;
    QuietUnlessFocused(quiet, pList);
    QSignalBlocker blocker(pList);
    pList->insertItem(nIndex, QString::fromStdString(strItem));
    return nIndex;
}

int CListBox::DeleteString(int nIndex)
{
    return ChangeLine(this, nIndex, [nIndex](QListWidget* pList) {
        // Read before the removal, since takeItem can make Qt pick another current row.
        bool bWasSelected = pList->currentRow() == nIndex;
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete pList->takeItem(nIndex);
        if (bWasSelected) {
            // Qt would move the selection to a neighbour; the list has none now.
            pList->setCurrentRow(-1);
            pList->clearSelection();
        }
        return pList->count();
    });
}

int CListBox::ReplaceString(int nIndex, const CString& strItem)
{
    return ChangeLine(this, nIndex, [nIndex, &strItem](QListWidget* pList) {
        pList->item(nIndex)->setText(QString::fromStdString(strItem));
        return nIndex;
    });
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
    // A row can be current without being selected, and that counts as no selection, so both are
    // checked.
    return (nRow >= 0 && pList->item(nRow)->isSelected()) ? nRow : LB_ERR;
}

int CListBox::SetCurSel(int nSelect)
{
    QListWidget* pList = List(this);
    if (pList == nullptr || (nSelect != -1 && !InRange(pList, nSelect)))
        return LB_ERR;
    std::optional<QuietControlEvents> quiet;
    QuietUnlessFocused(quiet, pList);
    QSignalBlocker blocker(pList);
    // Clearing the selection returns LB_ERR even though it succeeds, so the result cannot tell it
    // from a bad index.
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
        // The 1 is only a placeholder, as SetStop below sets the real width in pixels.
        pDelegate = new TabStopDelegate(pList, 1);
        pList->setItemDelegate(pDelegate);
    }
    pDelegate->SetStop(
        DialogUnitsToPixelsX(cxEachStop, DialogWidget::Of(GetParent())->BaseUnits()));
    // The lines' data has not changed, so the list is asked to repaint with the new stops.
    pList->viewport()->update();
    return TRUE;
}
