#pragma once
// Draws list lines with their tabs expanded to tab stops, every stop pixels across the line.
// Internal to the layer.

#include <QStyledItemDelegate>

#include <utility>
#include <vector>

class TabStopDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TabStopDelegate(QObject* pParent, int nStopPixels);
    void SetStop(int nStopPixels) { m_nStop = nStopPixels > 0 ? nStopPixels : 1; }
    int Stop() const { return m_nStop; }

    // Each piece of text between tabs with the x at which it starts.
    static std::vector<std::pair<int, QString>> Layout(const QString& strText,
                                                       const QFontMetrics& metrics, int nStop);

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_nStop;
};
