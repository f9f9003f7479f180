/*
 * Builds the QListWidget for a list box from its dialog template and keeps its height to whole
 * rows. The style bits are read once, in the constructor; only the whole-row choice is kept, for
 * use at each Place. Selection changes and double clicks reach the dialog through the notify
 * callback, which each connection captures by value.
 */
#include "platform/qt/list_box_adapter.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

#include "platform/dialog_template.h"
#include "platform/qt/dialog_widget.h"
#include "platform/qt/tab_stop_delegate.h"
#include "platform/window_styles.h"

ListBoxAdapter::ListBoxAdapter(const DialogItemTemplate& item, DialogWidget& window,
                               const NotifyDialog& notify)
    : WidgetAdapter(new QListWidget(&window), item.pszText),
      m_bWholeRows(!(item.dwStyle & style::LBS_NOINTEGRALHEIGHT))
{
    QListWidget* pList = List();
    pList->setSelectionMode(QAbstractItemView::SingleSelection);
    pList->setSortingEnabled(false);
    pList->setFrameShape((item.dwStyle & style::WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
    pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pList->setVerticalScrollBarPolicy((item.dwStyle & style::WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                         : Qt::ScrollBarAlwaysOff);
    if (item.dwStyle & style::LBS_USETABSTOPS)
        pList->setItemDelegate(
            new TabStopDelegate(pList, DialogUnitsToPixelsX(32, window.BaseUnits())));
    if (!(item.dwStyle & style::LBS_NOTIFY))
        return;
    // Once selected, not when current.
    QObject::connect(pList, &QListWidget::itemSelectionChanged, this,
                     [notify]() { notify(LBN_SELCHANGE); });
    QObject::connect(pList, &QListWidget::itemDoubleClicked, this,
                     [notify]() { notify(LBN_DBLCLK); });
}

QListWidget* ListBoxAdapter::List() const
{
    return static_cast<QListWidget*>(Widget());
}

void ListBoxAdapter::Place(const QRect& rcPlace)
{
    // Fitting starts from the height in force, so the rectangle must be applied first.
    WidgetAdapter::Place(rcPlace);
    if (m_bWholeRows)
        FitWholeRows();
}

// A list box shows whole lines: its height shrinks to the last line that fits in full.
void ListBoxAdapter::FitWholeRows()
{
    QListWidget* pList = List();
    QSignalBlocker quiet(pList); // the probe line is no selection the dialog hears of
    pList->ensurePolished();
    pList->addItem(QStringLiteral("Xg"));
    int nRow = std::max(1, pList->sizeHintForRow(0));
    // Empties the whole list along with the probe, so Place belongs before the lines are added.
    pList->clear();
    int nFrame = 2 * pList->frameWidth();
    // A height of 50, a frame of 2 and rows of 15: (50 - 4) / 15 gives 3 rows, and the list
    // becomes 4 + 45 = 49 high.
    int nRows = std::max(1, (pList->height() - nFrame) / nRow);
    pList->resize(pList->width(), nFrame + nRows * nRow);
}
