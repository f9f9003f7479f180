// Help through the desktop's viewer command: the document's URL is handed to it, and a
// viewer that cannot be started or that ends with a failure status brings up the message
// box, once the answer is known. Offscreen platform; the viewer is a small script.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include "platform/win_app.h"
#include "tests/support/event_round_trip.h"

#include <csignal>
#include <sys/wait.h>

namespace {

// An empty help document in a folder of its own; its path, or an empty string on failure.
QString MakeHelpDocument(const QTemporaryDir& dir)
{
    if (!QDir(dir.path()).mkdir("help"))
        return QString();
    QString strDocument = dir.filePath("help/index.html");
    QFile document(strDocument);
    return document.open(QIODevice::WriteOnly) ? strDocument : QString();
}

// Alive, and no signal sent to it that it has yet to die of: a kill shows at once as
// pending, where its end would take a moment.
bool RunsWithNoSignalOnItsWay(pid_t pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    bool bAlive = false;
    bool bPending = false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("State:"))
            bAlive = !line.contains("zombie") && !line.contains("dead");
        else if (line.startsWith("SigPnd:") || line.startsWith("ShdPnd:"))
            bPending = bPending || line.mid(7).trimmed().toULongLong(nullptr, 16) != 0;
    }
    return bAlive && !bPending;
}

bool WriteViewer(const QString& strPath, const QString& strBody)
{
    QFile script(strPath);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write(("#!/bin/sh\n" + strBody).toUtf8());
    script.close();
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The Help command with this document and this viewer command; both are put back after.
void OpenHelp(const QString& strDocument, const QString& strViewer)
{
    CWinApp* pApp = AfxGetApp();
    QByteArray path = strDocument.toUtf8();
    const char* pszSaved = pApp->m_pszHelpFilePath;
    pApp->m_pszHelpFilePath = path.constData();
    CWinApp::SetHelpViewerCommand(strViewer.toStdString());
    pApp->WinHelp(0, HELP_CONTENTS);
    CWinApp::SetHelpViewerCommand("");
    pApp->m_pszHelpFilePath = pszSaved;
}

} // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT

private slots:
    void theViewersExitStatusDecidesTheMessageBox_data()
    {
        QTest::addColumn<QString>("viewer"); // the script's last line; empty: no such program
        QTest::addColumn<bool>("boxShown");
        QTest::newRow("shows the document") << "exit 0" << false;
        QTest::newRow("no method available") << "exit 3" << true;
        QTest::newRow("killed") << "kill -9 $$" << true;
        QTest::newRow("cannot be started") << "" << true;
    }
    void theViewersExitStatusDecidesTheMessageBox()
    {
        QFETCH(QString, viewer);
        QFETCH(bool, boxShown);
        QTemporaryDir dir;
        QString strDocument = MakeHelpDocument(dir);
        QVERIFY(!strDocument.isEmpty());
        QString strViewer = dir.filePath("viewer");
        QString strSeenArgument = dir.filePath("argument");
        if (!viewer.isEmpty())
            QVERIFY(WriteViewer(
                strViewer,
                QString("printf '%s' \"$1\" > '%1'\n%2\n").arg(strSeenArgument, viewer)));

        int nBoxes = 0;
        QString strTitle;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&]() {
            for (QWidget* pWidget : QApplication::topLevelWidgets()) {
                auto* pBox = qobject_cast<QMessageBox*>(pWidget);
                if (pBox != nullptr && pBox->isVisible()) {
                    ++nBoxes;
                    strTitle = pBox->windowTitle();
                    icon = pBox->icon();
                    pBox->accept();
                }
            }
        });
        answer.start(10);
        OpenHelp(strDocument, strViewer);
        // The viewer runs on while the calculator goes on; its answer comes through the loop.
        QTRY_VERIFY_WITH_TIMEOUT(qApp->findChildren<QObject*>("helpViewer").isEmpty(), 20000);
        QVERIFY(RoundTripThroughEventLoop()); // a box still to come has been shown and answered
        answer.stop();

        QCOMPARE(nBoxes, boxShown ? 1 : 0);
        if (boxShown) {
            QCOMPARE(strTitle, QString("ミルヴァン３号"));
            QCOMPARE(icon, QMessageBox::Warning);
        }
        if (!viewer.isEmpty()) {
            QFile seen(strSeenArgument);
            QVERIFY(seen.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(seen.readAll()),
                     QUrl::fromLocalFile(strDocument).toString());
        }
    }

    // A browser that xdg-open runs in the foreground is the user's: the calculator's end
    // must not take it down.
    void theViewerOutlivesTheWatch()
    {
        QTemporaryDir dir;
        QString strDocument = MakeHelpDocument(dir);
        QVERIFY(!strDocument.isEmpty());
        QString strViewer = dir.filePath("viewer");
        QString strPid = dir.filePath("pid");
        QVERIFY(WriteViewer(
            strViewer,
            QString("echo $$ > '%1.part' && mv '%1.part' '%1'\nexec sleep 30\n").arg(strPid)));

        QObjectList before = qApp->children();
        OpenHelp(strDocument, strViewer);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(strPid), 10000);
        QFile pidFile(strPid);
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        pid_t pid = pidFile.readAll().trimmed().toInt();
        QVERIFY(pid > 0);

        // The program's end deletes whatever it made for the viewer.
        for (QObject* pChild : qApp->children()) {
            if (!before.contains(pChild))
                delete pChild;
        }
        QVERIFY(RoundTripThroughEventLoop());
        QVERIFY(RunsWithNoSignalOnItsWay(pid));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    CWinApp app("ミルヴァン３号");
    app.InitApplication();
    HelpViewerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "help_viewer_test.moc"
