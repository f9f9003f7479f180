/*
 * Paints list rows in two steps: the style draws the row without its text, then the text is drawn
 * piece by piece at the tab stops. Layout computes the pieces for both paint and sizeHint, so the
 * width asked for matches what is drawn.
 */
#include "platform/qt/tab_stop_delegate.h"

#include <QApplication>
#include <QPainter>

TabStopDelegate::TabStopDelegate(QObject* pParent, int nStopPixels) : QStyledItemDelegate(pParent)
{
    // Goes through SetStop, which raises anything below 1 to 1: Layout divides by the stop.
    SetStop(nStopPixels);
}

// The result has at least one piece, since splitting keeps empty parts; sizeHint relies on this
// when it takes the last one.
std::vector<std::pair<int, QString>> TabStopDelegate::Layout(const QString& strText,
                                                             const QFontMetrics& metrics, int nStop)
{
    std::vector<std::pair<int, QString>> pieces;
    int x = 0;
    const QStringList parts = strText.split(QLatin1Char('\t'));
    for (int i = 0; i < parts.size(); ++i) {
        // With stops every 40 pixels, text ending at 50 continues at 80; text ending exactly at 40
        // also moves on to 80, so a tab is never without width.
        if (i > 0)
            x = (x / nStop + 1) * nStop; // the next stop beyond where the text got to
        pieces.emplace_back(x, parts[i]);
        x += metrics.horizontalAdvance(parts[i]);
    }
    return pieces;
}

void TabStopDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QString strText = opt.text;
    // Without this the style would draw the text too, under the pieces drawn below.
    opt.text.clear();
    // The selection of a list without the focus in a paler colour, as the focus is elsewhere;
    // the focus's own row with a dotted line.
    bool bFocused = opt.widget != nullptr && opt.widget->hasFocus();
    if (!bFocused) {
        // One part highlight to two parts base: a channel of 0 over a base of 255 becomes 170.
        QColor highlight = opt.palette.color(QPalette::Highlight);
        QColor base = opt.palette.color(QPalette::Base);
        opt.palette.setColor(QPalette::Highlight, QColor((highlight.red() + 2 * base.red()) / 3,
                                                         (highlight.green() + 2 * base.green()) / 3,
                                                         (highlight.blue() + 2 * base.blue()) / 3));
        // The highlighted text colour is meant for the full highlight and could be hard to read on
        // the paler one.
        opt.palette.setColor(QPalette::HighlightedText, opt.palette.color(QPalette::Text));
    }
    QStyle* pStyle = opt.widget != nullptr ? opt.widget->style() : QApplication::style();
    pStyle->drawControl(QStyle::CE_ItemViewItem, &opt, pPainter, opt.widget);
    if (bFocused && (opt.state & QStyle::State_HasFocus)) {
        pPainter->save();
        bool bOnSelection = opt.state & QStyle::State_Selected;
        pPainter->setPen(
            QPen(opt.palette.color(bOnSelection ? QPalette::HighlightedText : QPalette::Text), 1,
                 Qt::DotLine));
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so both
        // are reduced to stay inside the row.
        pPainter->drawRect(opt.rect.adjusted(0, 0, -1, -1));
        pPainter->restore();
    }

    QRect rcText = pStyle->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    bool bSelected = opt.state & QStyle::State_Selected;
    pPainter->save();
    pPainter->setFont(opt.font);
    pPainter->setPen(
        opt.palette.color(opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                          bSelected ? QPalette::HighlightedText : QPalette::Text));
    for (const auto& piece : Layout(strText, opt.fontMetrics, m_nStop)) {
        QRect rcPiece(rcText.left() + piece.first, rcText.top(), rcText.width() - piece.first,
                      rcText.height());
        pPainter->drawText(rcPiece, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                           piece.second);
    }
    pPainter->restore();
}

QSize TabStopDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The base class gives the height and a minimum width; the tabbed text may need more, with 8
    // pixels to spare.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QString strText = index.data(Qt::DisplayRole).toString();
    auto pieces = Layout(strText, option.fontMetrics, m_nStop);
    int nWidth = pieces.back().first + option.fontMetrics.horizontalAdvance(pieces.back().second);
    return QSize(std::max(size.width(), nWidth + 8), size.height());
}
