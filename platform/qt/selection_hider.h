#pragma once
// An edit field without the no-hide-selection style shows its selection only while it has
// the focus: the selection is kept, and seen again when the focus comes back. Internal to
// the layer.

#include <QObject>
#include <QPalette>

class QLineEdit;

class SelectionHider : public QObject {
    Q_OBJECT
public:
    static void Apply(QLineEdit* pEdit);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    explicit SelectionHider(QLineEdit* pEdit);
    void Hide();
    void Show();

    QLineEdit* m_pEdit;
    QPalette m_paletteShown; // the field's own palette, to go back to
    bool m_bHidden = false;
};
