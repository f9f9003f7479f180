/*
 * Paints item text whose tabs jump to fixed pixel stops. Layout splits a line into pieces with
 * their x offsets, and both paint and sizeHint use it with the same m_nStop, so the measured width
 * matches what is drawn.
 */
#include "platform/qt/tab_stop_delegate.h"

#include <QApplication>
#include <QPainter>

TabStopDelegate::TabStopDelegate(QObject* pParent, int nStopPixels) : QStyledItemDelegate(pParent)
{
    // SetStop raises a stop below 1 to 1, since Layout divides by it.
    SetStop(nStopPixels);
}

std::vector<std::pair<int, QString>> TabStopDelegate::Layout(const QString& strText,
                                                             const QFontMetrics& metrics, int nStop)
{
    std::vector<std::pair<int, QString>> pieces;
    int x = 0;
    const QStringList parts = strText.split(QLatin1Char('\t'));
    for (int i = 0; i < parts.size(); ++i) {
        // With stops of 40, text ending at 25 goes on at 40; text ending exactly at 40 goes on at
        // 80, so a tab always advances.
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
    // The style draws the item without its text; otherwise the text would show twice, once with
    // its tabs unexpanded.
    opt.text.clear();
    QStyle* pStyle = opt.widget != nullptr ? opt.widget->style() : QApplication::style();
    pStyle->drawControl(QStyle::CE_ItemViewItem, &opt, pPainter, opt.widget);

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
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QString strText = index.data(Qt::DisplayRole).toString();
    auto pieces = Layout(strText, option.fontMetrics, m_nStop);
    // Splitting yields at least one piece, even for empty text, so back() is valid. The last piece
    // ends furthest right.
    int nWidth = pieces.back().first + option.fontMetrics.horizontalAdvance(pieces.back().second);
    return QSize(std::max(size.width(), nWidth + 8), size.height());
}
