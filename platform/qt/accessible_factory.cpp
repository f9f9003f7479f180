#include "platform/qt/accessible_factory.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "platform/qt/announcement_widget.h"
#include "platform/qt/dialog_widget.h"

namespace {

// The dialog: its radio groups stand in for their buttons, whose parent they are; the news,
// whose parent is the application, is none of its children.
class DialogAccessible : public QAccessibleWidget {
public:
    explicit DialogAccessible(QWidget* pWindow) : QAccessibleWidget(pWindow, QAccessible::Dialog) {}

    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int nIndex) const override
    {
        QList<QAccessibleInterface*> children = Children();
        return (nIndex >= 0 && nIndex < children.size()) ? children.at(nIndex) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* pChild) const override
    {
        return static_cast<int>(Children().indexOf(const_cast<QAccessibleInterface*>(pChild)));
    }

private:
    bool IsMine(const QAccessibleInterface* pChild) const
    {
        return pChild != nullptr && pChild->object() == object();
    }
    QList<QAccessibleInterface*> Children() const
    {
        QList<QAccessibleInterface*> children;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* pChild = QAccessibleWidget::child(i);
            QAccessibleInterface* pParent = pChild != nullptr ? pChild->parent() : nullptr;
            if (pParent != nullptr && pParent->object() != object())
                pChild = IsMine(pParent->parent()) ? pParent : nullptr;
            if (pChild != nullptr && !children.contains(pChild))
                children.append(pChild);
        }
        return children;
    }
};

// A radio group: no window of its own, the union of its buttons on the screen.
class RadioGroupAccessible : public QAccessibleObject {
public:
    explicit RadioGroupAccessible(QButtonGroup* pGroup) : QAccessibleObject(pGroup) {}

    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        for (QAbstractButton* pButton : Group()->buttons())
            state.invisible = state.invisible && !pButton->isVisible();
        return state;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name
                   ? Group()->property(DialogWidget::kGroupNameProperty).toString()
                   : QString();
    }
    QRect rect() const override
    {
        QRect rc;
        for (QAbstractButton* pButton : Group()->buttons())
            rc |= QRect(pButton->mapToGlobal(QPoint(0, 0)), pButton->size());
        return rc;
    }
    QWindow* window() const override
    {
        auto* pWindow = static_cast<QWidget*>(Group()->parent());
        return pWindow->windowHandle();
    }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(Group()->parent());
    }
    int childCount() const override { return static_cast<int>(Group()->buttons().size()); }
    QAccessibleInterface* child(int nIndex) const override
    {
        QList<QAbstractButton*> buttons = Group()->buttons();
        return (nIndex >= 0 && nIndex < buttons.size())
                   ? QAccessible::queryAccessibleInterface(buttons.at(nIndex))
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* pChild) const override
    {
        const QList<QAbstractButton*> buttons = Group()->buttons();
        auto it = std::find(buttons.begin(), buttons.end(), pChild->object());
        return it != buttons.end() ? static_cast<int>(it - buttons.begin()) : -1;
    }

private:
    QButtonGroup* Group() const { return static_cast<QButtonGroup*>(object()); }
};

// A radio button of a group: as Qt shows one, with the group as its parent.
class GroupedRadioAccessible : public QAccessibleWidget {
public:
    explicit GroupedRadioAccessible(QRadioButton* pButton)
        : QAccessibleWidget(pButton, QAccessible::RadioButton)
    {
    }

    QAccessibleInterface* parent() const override
    {
        QButtonGroup* pGroup = Button()->group();
        return pGroup != nullptr ? QAccessible::queryAccessibleInterface(pGroup)
                                 : QAccessibleWidget::parent();
    }
    QString text(QAccessible::Text t) const override
    {
        QString strText = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && strText.isEmpty())
            strText = Button()->text().remove(QLatin1Char('&'));
        return strText;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        return state;
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& strAction) override
    {
        if (strAction == pressAction())
            Button()->click();
        else
            QAccessibleWidget::doAction(strAction);
    }

private:
    QRadioButton* Button() const { return static_cast<QRadioButton*>(widget()); }
};

// The news of a dialog: a notification of the application's own, not one of the dialog's
// controls, so that a screen reader tells the text without the dialog's name before it.
class NotificationAccessible : public QAccessibleWidget {
public:
    explicit NotificationAccessible(QWidget* pWidget)
        : QAccessibleWidget(pWidget, QAccessible::Notification)
    {
    }

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(qApp);
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? widget()->accessibleName() : QString();
    }
};

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// A list box of a dialog: Qt's own list, which also tells the number of its rows ("setsize"),
// since a screen reader may count only the rows on the screen (Orca 48 says 12 of 26). Qt
// keeps both interfaces for the list, finds this one, the newer, for it, and deletes both
// with it.
bool g_bQtListWanted = false; // while Qt's own interface of a list is made

class ListBoxAccessible : public QAccessibleInterface, public QAccessibleAttributesInterface {
public:
    ListBoxAccessible(QListWidget* pList, QAccessibleInterface* pQt) : m_pList(pList), m_pQt(pQt) {}

    bool isValid() const override { return m_pList && m_pQt->isValid(); }
    QObject* object() const override { return m_pList; }
    QWindow* window() const override { return m_pQt->window(); }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        return m_pQt->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return m_pQt->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return m_pQt->childAt(x, y); }
    QAccessibleInterface* parent() const override { return m_pQt->parent(); }
    QAccessibleInterface* child(int nIndex) const override { return m_pQt->child(nIndex); }
    int childCount() const override { return m_pQt->childCount(); }
    int indexOfChild(const QAccessibleInterface* pChild) const override
    {
        return m_pQt->indexOfChild(pChild);
    }
    QString text(QAccessible::Text t) const override { return m_pQt->text(t); }
    void setText(QAccessible::Text t, const QString& strText) override
    {
        m_pQt->setText(t, strText);
    }
    QRect rect() const override { return m_pQt->rect(); }
    QAccessible::Role role() const override { return m_pQt->role(); }
    QAccessible::State state() const override { return m_pQt->state(); }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::AttributesInterface)
            return static_cast<QAccessibleAttributesInterface*>(this);
        return m_pQt->interface_cast(t);
    }

    QList<QAccessible::Attribute> attributeKeys() const override
    {
        return {QAccessible::Attribute::Custom};
    }
    QVariant attributeValue(QAccessible::Attribute key) const override
    {
        if (key != QAccessible::Attribute::Custom || !m_pList)
            return QVariant();
        QHash<QString, QString> attributes{
            {QStringLiteral("setsize"), QString::number(m_pList->count())}};
        return QVariant::fromValue(attributes);
    }

private:
    QPointer<QListWidget> m_pList;
    QAccessibleInterface* m_pQt; // Qt's, in Qt's cache
};

QAccessibleInterface* ListBoxInterface(QObject* pObject)
{
    auto* pList = static_cast<QListWidget*>(pObject);
    if (g_bQtListWanted)
        return nullptr;
    g_bQtListWanted = true;
    QAccessibleInterface* pQt = QAccessible::queryAccessibleInterface(pList);
    g_bQtListWanted = false;
    return pQt != nullptr ? new ListBoxAccessible(pList, pQt) : nullptr;
}
#else
// Before Qt 6.8 a screen reader (Orca 43) counts all the rows of Qt's own list.
QAccessibleInterface* ListBoxInterface(QObject* /*pObject*/)
{
    return nullptr;
}
#endif

template <class Accessible, class Object> QAccessibleInterface* Make(QObject* pObject)
{
    return new Accessible(static_cast<Object*>(pObject));
}

// Qt asks by class name, the object's own and then each base's in turn. The layer makes every
// radio button, radio group and list box of the program, each in a dialog.
QAccessibleInterface* DialogFactory(const QString& strClass, QObject* pObject)
{
    static const std::pair<const char*, QAccessibleInterface* (*)(QObject*)> interfaces[] = {
        {AnnouncementWidget::staticMetaObject.className(), Make<NotificationAccessible, QWidget>},
        {DialogWidget::staticMetaObject.className(), Make<DialogAccessible, QWidget>},
        {"QButtonGroup", Make<RadioGroupAccessible, QButtonGroup>},
        {"QRadioButton", Make<GroupedRadioAccessible, QRadioButton>},
        {"QListWidget", ListBoxInterface},
    };
    for (const auto& [pszClass, pfnMake] : interfaces) {
        if (strClass == QLatin1String(pszClass))
            return pfnMake(pObject);
    }
    return nullptr;
}

// The bridge to a screen reader comes up a few bus round trips after the start and tells only
// what happens from then on: a window that took the focus before it would stay unspoken until
// the next key. Its activation and its focus are told again once the bridge is there (the bridge
// is made right after this is called, hence the posting).
class LateBridgeObserver : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool bActive) override
    {
        if (bActive)
            QTimer::singleShot(0, qApp, &LateBridgeObserver::TellFocus);
    }

private:
    static void TellFocus()
    {
        QWidget* pWindow = QApplication::activeWindow();
        if (pWindow == nullptr || !QAccessible::isActive())
            return;
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(pWindow, &activate);
        if (QWidget* pFocus = QApplication::focusWidget()) {
            QAccessibleEvent focus(pFocus, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// A click takes the focus to the button while the mouse is down, and its command may give it
// straight back to the control that had it (the calculator's display buttons): Orca 43 would
// present that control anew before the news the click makes. So the focus a press gives is
// told only if it is still there once the click is over, and a round trip back to where the
// screen reader's focus was is not told at all. (Qt 6.8's bridge needs to have seen the round
// trip: Orca 48 would read the control again as the next dialog opens.)
QAccessible::UpdateHandler g_pfnNext = nullptr;
QPointer<QObject> g_pTold; // the focus the screen reader was told last
QPointer<QObject> g_pHeld; // the focus a press gave, not told yet

bool Within(const QObject* pObject, const QObject* pAncestor)
{
    while (pObject != nullptr && pObject != pAncestor)
        pObject = pObject->parent();
    return pObject != nullptr;
}

// What the control that lost the focus to a press says of its hidden selection is no news.
bool FromLeftControl(const QAccessibleEvent* pEvent)
{
    return g_pTold && Within(pEvent->object(), g_pTold) &&
           !Within(QApplication::focusWidget(), g_pTold);
}

void Filter(QAccessibleEvent* pEvent)
{
    bool bPress = QGuiApplication::mouseButtons() != Qt::NoButton;
    if (pEvent->type() == QAccessible::Focus) {
        bool bBack = g_pHeld && pEvent->object() == g_pTold;
        g_pHeld = bPress && pEvent->object() != g_pTold ? pEvent->object() : nullptr;
        if (g_pHeld || bBack)
            return;
        g_pTold = pEvent->object();
    } else if (bPress && FromLeftControl(pEvent)) {
        return;
    }
    QAccessible::installUpdateHandler(g_pfnNext);
    QAccessible::updateAccessibility(pEvent);
    QAccessible::installUpdateHandler(Filter);
}

// Once the click is over, a focus still on the pressed button is told.
class ReleaseWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* /*pWatched*/, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::MouseButtonRelease && g_pHeld)
            QTimer::singleShot(0, this, []() {
                if (!g_pHeld || g_pHeld.data() != QApplication::focusWidget())
                    return;
                QAccessibleEvent focus(g_pHeld.data(), QAccessible::Focus);
                Filter(&focus);
            });
        return false;
    }
};

void InstallClickFocus()
{
    g_pfnNext = QAccessible::installUpdateHandler(Filter);
    qApp->installEventFilter(new ReleaseWatch(qApp));
}
#else
void InstallClickFocus() {}
#endif

} // namespace

void InstallAccessibleFactory()
{
    static bool bInstalled = false;
    if (bInstalled)
        return;
    bInstalled = true;
    QAccessible::installFactory(DialogFactory);
    InstallClickFocus();
    static LateBridgeObserver observer;
    QAccessible::installActivationObserver(&observer);
}
