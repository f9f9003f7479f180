/*
 * Keeps a list of tray items for a D-Bus session and reports each change twice, as a line on
 * standard output and as a signal. Start() has to succeed before calls can arrive under the
 * watcher's name. A registration adds an entry and puts its owner under watch; the bus reporting
 * that owner gone leads to OnServiceGone, which drops the entry.
 */
#include "tests/desktop/status_notifier_watcher.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QTextStream>

namespace {

const char kWatcherService[] = "org.kde.StatusNotifierWatcher";
const char kWatcherPath[] = "/StatusNotifierWatcher";
const char kItemPath[] = "/StatusNotifierItem";

void Log(const QString& strLine)
{
    // Qt::endl flushes, so a reader on a pipe gets the line at once.
    QTextStream(stdout) << strLine << Qt::endl;
}

} // namespace

StatusNotifierWatcher::StatusNotifierWatcher(const QDBusConnection& connection)
    : m_connection(connection)
{
    m_owners.setConnection(m_connection);
    m_owners.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&m_owners, &QDBusServiceWatcher::serviceUnregistered, this,
            &StatusNotifierWatcher::OnServiceGone);
}

bool StatusNotifierWatcher::Start()
{
    const QString strHost =
        QStringLiteral("org.kde.StatusNotifierHost-%1").arg(QCoreApplication::applicationPid());
    // The && chain stops at the first refusal, so later steps are not tried.
    return m_connection.registerService(kWatcherService) &&
           m_connection.registerObject(kWatcherPath, this,
                                       QDBusConnection::ExportAllSlots |
                                           QDBusConnection::ExportAllSignals |
                                           QDBusConnection::ExportAllProperties) &&
           m_connection.registerService(strHost);
}

// An item names either its service (its object then is at the usual path) or its path on the
// caller's own connection; the entry kept is always "service/path".
void StatusNotifierWatcher::RegisterStatusNotifierItem(const QString& service)
{
    const QString strSender = message().service();
    const bool bPath = service.startsWith('/');
    const QString strService = bPath ? strSender : service;
    // From ":1.42", "/tray/a" becomes ":1.42/tray/a"; "org.x.App" becomes
    // "org.x.App/StatusNotifierItem".
    const QString strItem = strService + (bPath ? service : QString(kItemPath));
    // A repeated registration adds no second entry, but is still logged and signalled.
    if (!m_items.contains(strItem)) {
        m_items.append(strItem);
        m_owners.addWatchedService(strService);
        if (strService != strSender)
            m_owners.addWatchedService(strSender);
    }
    Log("registered " + strItem + " by " + strSender);
    emit StatusNotifierItemRegistered(strItem);
}

void StatusNotifierWatcher::RegisterStatusNotifierHost(const QString& service)
{
    Log("host " + service);
    emit StatusNotifierHostRegistered();
}

void StatusNotifierWatcher::OnServiceGone(const QString& service)
{
    // Counting down keeps the indexes still to be visited valid after removeAt.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        const QString strItem = m_items[i];
        // The slash keeps ":1.4" from matching ":1.42/tray/a".
        if (strItem.startsWith(service + '/')) {
            m_items.removeAt(i);
            Log("unregistered " + strItem);
            emit StatusNotifierItemUnregistered(strItem);
        }
    }
}
