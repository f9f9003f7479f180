#pragma once
// Qt's combo box rewrites its edit text when the current entry of its list moves or goes, and
// ours writes it back at once: a screen reader would hear the text deleted and typed again for
// nothing. While one of these lives, what a combo box, its edit field and its list tell a
// screen reader is held back; at the end the edit text is told once if it changed, and the
// list anew if it did. Internal to the layer.

#include <QAccessible>
#include <QPointer>
#include <QString>

class QComboBox;

class QuietComboEvents {
public:
    explicit QuietComboEvents(QComboBox* pCombo);
    ~QuietComboEvents();
    QuietComboEvents(const QuietComboEvents&) = delete;
    QuietComboEvents& operator=(const QuietComboEvents&) = delete;

private:
    static void Filter(QAccessibleEvent* pEvent);
    bool Holds(const QObject* pObject) const;

    QPointer<QComboBox> m_pCombo;
    QString m_strText;
    bool m_bListChanged = false;
    QAccessible::UpdateHandler m_pfnPrevious = nullptr;
};
