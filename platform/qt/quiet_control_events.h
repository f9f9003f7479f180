#pragma once
// What a screen reader is not told while the layer works a control over: Qt's combo box
// rewrites its edit text when the current entry of its list moves or goes, and ours writes it
// back at once, which would be heard as the text deleted and typed again; and the selection
// that moving the focus to a control makes is no news where the focus was already. While one
// of these lives, what the control, its edit field and its list tell a screen reader is held
// back; at the end the edit text is told once if it changed, and the list anew if it did.
// Internal to the layer.

#include <QAccessible>
#include <QPointer>
#include <QString>

class QAbstractItemView;
class QLineEdit;
class QWidget;

class QuietControlEvents {
public:
    QuietControlEvents(QWidget* pControl, QLineEdit* pEdit, QAbstractItemView* pList = nullptr);
    ~QuietControlEvents();
    QuietControlEvents(const QuietControlEvents&) = delete;
    QuietControlEvents& operator=(const QuietControlEvents&) = delete;

private:
    static void Filter(QAccessibleEvent* pEvent);
    bool Holds(const QObject* pObject) const;

    QPointer<QWidget> m_pControl;
    QPointer<QLineEdit> m_pEdit;
    QPointer<QAbstractItemView> m_pList;
    QString m_strText;
    bool m_bListChanged = false;
    QAccessible::UpdateHandler m_pfnPrevious = nullptr;
};
