// A StatusNotifierItem host for the desktop tests, on the session bus it is started on.
//   sni_host serve          watcher and host; prints "ready", then one line per registration
//   sni_host items          the registered items, one a line
//   sni_host menu           the first item's menu: id, enabled (1/0), type, label; tab-separated
//   sni_host click TEXT     sends "clicked" to the menu entry whose label contains TEXT
//   sni_host activate       calls Activate on the first item, as a left click does
//   sni_host names          the first item's Id, Title and tooltip title; tab-separated
//   sni_host ping PID       pings every connection of process PID: once the answers came, what
//                           the bus sent it before (a tray's coming or going) has been read
// Exit status: 0 done, 1 a bus error, 2 usage, 3 no item registered (ping: the process has no
// connection to the bus), 4 no such entry.

#include <cstdio>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

#include "tests/desktop/status_notifier_watcher.h"

namespace {

const char kWatcherService[] = "org.kde.StatusNotifierWatcher";
const char kWatcherPath[] = "/StatusNotifierWatcher";
const char kItemInterface[] = "org.kde.StatusNotifierItem";
const char kMenuInterface[] = "com.canonical.dbusmenu";
const int kReplyWaitMs = 2000;

struct MenuEntry {
    int nId = 0;
    bool bEnabled = true;
    QString strType;
    QString strLabel;
};

struct Item {
    QString strService;
    QString strPath;
};

int Fail(int nStatus, const QString& strWhy)
{
    QTextStream(stderr) << "sni_host: " << strWhy << Qt::endl;
    return nStatus;
}

bool FirstItem(const QDBusConnection& bus, Item& item)
{
    QDBusInterface watcher(kWatcherService, kWatcherPath, kWatcherService, bus);
    const QStringList items = watcher.property("RegisteredStatusNotifierItems").toStringList();
    if (items.isEmpty())
        return false;
    const QString& strItem = items.first();
    const qsizetype nSlash = strItem.indexOf('/');
    item.strService = strItem.left(nSlash);
    item.strPath = strItem.mid(nSlash);
    return true;
}

// One layout node is (id, properties, children); the children are variants of nodes.
void ReadChildren(const QDBusArgument& arg, QList<MenuEntry>& entries)
{
    int nId = 0;
    QVariantMap props;
    arg.beginStructure();
    arg >> nId >> props;
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        const QDBusArgument node = child.variant().value<QDBusArgument>();
        int nChildId = 0;
        QVariantMap childProps;
        node.beginStructure();
        node >> nChildId >> childProps;
        node.beginArray();
        while (!node.atEnd()) { // grandchildren are not shown
            QDBusVariant skipped;
            node >> skipped;
        }
        node.endArray();
        node.endStructure();
        MenuEntry entry;
        entry.nId = nChildId;
        entry.bEnabled = childProps.value("enabled", true).toBool();
        entry.strType = childProps.value("type", "standard").toString();
        entry.strLabel = childProps.value("label").toString();
        entries.append(entry);
    }
    arg.endArray();
    arg.endStructure();
}

bool ReadMenu(const QDBusConnection& bus, const Item& item, QString& strMenuPath,
              QList<MenuEntry>& entries, QString& strError)
{
    QDBusInterface sni(item.strService, item.strPath, kItemInterface, bus);
    strMenuPath = sni.property("Menu").value<QDBusObjectPath>().path();
    if (strMenuPath.isEmpty()) {
        strError = "the item exports no menu";
        return false;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(item.strService, strMenuPath, kMenuInterface, "GetLayout");
    call << 0 << -1 << QStringList();
    const QDBusMessage reply = bus.call(call, QDBus::Block, kReplyWaitMs * 5);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) {
        strError = "GetLayout: " + reply.errorMessage();
        return false;
    }
    ReadChildren(reply.arguments().at(1).value<QDBusArgument>(), entries);
    return true;
}

// A click is sent without waiting for the program to finish what it starts (a modal dialog
// may hold the reply); a short wait only lets the message leave.
void SendWithoutBlocking(const QDBusConnection& bus, const QDBusMessage& call)
{
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, kReplyWaitMs));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kReplyWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (watcher.isFinished() && watcher.isError())
        QTextStream(stderr) << "sni_host: " << watcher.error().message() << Qt::endl;
}

int Serve(const QDBusConnection& bus)
{
    StatusNotifierWatcher watcher(bus);
    if (!watcher.Start())
        return Fail(1, "cannot own the watcher's name: " + bus.lastError().message());
    QTextStream(stdout) << "ready" << Qt::endl;
    return QCoreApplication::exec();
}

int PrintMenu(const QDBusConnection& bus, const Item& item)
{
    QString strPath, strError;
    QList<MenuEntry> entries;
    if (!ReadMenu(bus, item, strPath, entries, strError))
        return Fail(1, strError);
    QTextStream out(stdout);
    for (const MenuEntry& entry : entries)
        out << entry.nId << '\t' << (entry.bEnabled ? 1 : 0) << '\t' << entry.strType << '\t'
            << entry.strLabel << '\n';
    return 0;
}

int Click(const QDBusConnection& bus, const Item& item, const QString& strText)
{
    QString strPath, strError;
    QList<MenuEntry> entries;
    if (!ReadMenu(bus, item, strPath, entries, strError))
        return Fail(1, strError);
    for (const MenuEntry& entry : entries) {
        if (QString(entry.strLabel).remove('_').contains(strText)) {
            QDBusMessage call =
                QDBusMessage::createMethodCall(item.strService, strPath, kMenuInterface, "Event");
            call << entry.nId << QString("clicked") << QVariant::fromValue(QDBusVariant(0))
                 << uint(0);
            SendWithoutBlocking(bus, call);
            return 0;
        }
    }
    return Fail(4, "no menu entry contains " + strText);
}

QVariant ItemProperty(const QDBusConnection& bus, const Item& item, const char* pszName)
{
    QDBusMessage call = QDBusMessage::createMethodCall(item.strService, item.strPath,
                                                       "org.freedesktop.DBus.Properties", "Get");
    call << QString(kItemInterface) << QString(pszName);
    QDBusMessage reply = bus.call(call, QDBus::Block, kReplyWaitMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    return reply.arguments().first().value<QDBusVariant>().variant();
}

// ToolTip is (icon name, icon pixmaps (iiay), title, text).
QString ToolTipTitle(const QVariant& value)
{
    const QDBusArgument arg = value.value<QDBusArgument>();
    QString strIcon, strTitle, strText;
    arg.beginStructure();
    arg >> strIcon;
    arg.beginArray();
    while (!arg.atEnd()) {
        int nWidth = 0, nHeight = 0;
        QByteArray bytes;
        arg.beginStructure();
        arg >> nWidth >> nHeight >> bytes;
        arg.endStructure();
    }
    arg.endArray();
    arg >> strTitle >> strText;
    arg.endStructure();
    return strTitle;
}

int PrintNames(const QDBusConnection& bus, const Item& item)
{
    QTextStream(stdout) << ItemProperty(bus, item, "Id").toString() << '\t'
                        << ItemProperty(bus, item, "Title").toString() << '\t'
                        << ToolTipTitle(ItemProperty(bus, item, "ToolTip")) << '\n';
    return 0;
}

int Activate(const QDBusConnection& bus, const Item& item)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(item.strService, item.strPath, kItemInterface, "Activate");
    call << 0 << 0;
    SendWithoutBlocking(bus, call);
    return 0;
}

// Connections are answered in the order the bus sent them messages, and libdbus answers a ping
// on the thread that reads them, which has by then handed on whatever came before.
int Ping(const QDBusConnection& bus, uint nPid)
{
    QDBusConnectionInterface* pBus = bus.interface();
    int nStatus = 3;
    for (const QString& strName : pBus->registeredServiceNames().value()) {
        if (!strName.startsWith(':') || pBus->servicePid(strName).value() != nPid)
            continue;
        const QDBusMessage reply = bus.call(
            QDBusMessage::createMethodCall(strName, "/", "org.freedesktop.DBus.Peer", "Ping"),
            QDBus::Block, kReplyWaitMs * 5);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            // A connection that closed since the list was read has nothing left to hand on.
            if (!pBus->isServiceRegistered(strName).value())
                continue;
            return Fail(1, reply.errorMessage());
        }
        nStatus = 0;
    }
    return nStatus == 0 ? 0 : Fail(3, "the process has no connection to the bus");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString strCommand = args.value(0);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Fail(1, "no session bus");
    if (strCommand == "serve")
        return Serve(bus);
    if (strCommand == "items") {
        QDBusInterface watcher(kWatcherService, kWatcherPath, kWatcherService, bus);
        for (const QString& strItem :
             watcher.property("RegisteredStatusNotifierItems").toStringList())
            QTextStream(stdout) << strItem << '\n';
        return 0;
    }
    if (strCommand == "ping" && args.size() == 2)
        return Ping(bus, args.at(1).toUInt());
    Item item;
    const bool bKnown = strCommand == "menu" || strCommand == "activate" || strCommand == "names" ||
                        (strCommand == "click" && args.size() == 2);
    if (!bKnown)
        return Fail(2, "usage: sni_host serve|items|menu|click TEXT|activate|names|ping PID");
    if (!FirstItem(bus, item))
        return Fail(3, "no item is registered");
    if (strCommand == "menu")
        return PrintMenu(bus, item);
    if (strCommand == "click")
        return Click(bus, item, args.at(1));
    if (strCommand == "names")
        return PrintNames(bus, item);
    return Activate(bus, item);
}
