// Help through the desktop's viewer command: the document's URL is handed to it, and where a
// viewer cannot be started or ends with a failure status the program shows the document in a
// window of its own, once the answer is known; a document that cannot be shown at all gets a
// message box that names it. The window: read-only, its links followed, Esc closes it, at the
// desktop font's size, named for assistive technology. Offscreen platform; the viewer is a
// small script.

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include "platform/win_app.h"
#include "tests/support/event_round_trip.h"

#include <csignal>
#include <sys/wait.h>

namespace {

// A help document in a folder of its own, beside a second page it links to; its path, or an
// empty string on failure.
const char kDocument[] =
    "<!DOCTYPE html><html><head><title>Help title</title>"
    "<style>body { color: red; } p.hidden-by-style { }</style></head><body>"
    "<h1>Help</h1><p><a href=\"#far\">Go far</a> <a href=\"other.html\">Other page</a> "
    "<a href=\"other.html#deep\">Deep in the other</a></p>"
    "<svg viewBox=\"0 0 10 10\"><text x=\"1\" y=\"5\">SKETCHWORD</text></svg>"
    "%1<h2 id=\"far\">Far section</h2><p>The end.</p></body></html>";
const char kOther[] = "<html><head><title>Other title</title></head><body><p>Other start</p>"
                      "%1<p id=\"deep\">Deep part</p></body></html>";

bool WriteFile(const QString& strPath, const QString& strText)
{
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(strText.toUtf8()) >= 0;
}

QString MakeHelpDocument(const QTemporaryDir& dir)
{
    if (!QDir(dir.path()).mkdir("help"))
        return QString();
    QString strFiller = QString("<p>Filler line.</p>").repeated(300);
    QString strDocument = dir.filePath("help/index.html");
    bool bWritten =
        WriteFile(strDocument, QString::fromUtf8(kDocument).arg(strFiller)) &&
        WriteFile(dir.filePath("help/other.html"), QString::fromUtf8(kOther).arg(strFiller));
    return bWritten ? strDocument : QString();
}

QWidget* HelpWindow()
{
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (pWidget->objectName() == QLatin1String("helpWindow") && pWidget->isVisible())
            return pWidget;
    }
    return nullptr;
}

QTextBrowser* HelpBrowser()
{
    QWidget* pWindow = HelpWindow();
    return pWindow != nullptr ? pWindow->findChild<QTextBrowser*>() : nullptr;
}

// Clicks the link whose text is strText, where the window shows it.
bool ClickLink(QTextBrowser* pBrowser, const QString& strText)
{
    QTextCursor cursor = pBrowser->document()->find(strText);
    if (cursor.isNull())
        return false;
    pBrowser->setTextCursor(cursor);
    pBrowser->ensureCursorVisible();
    QTextCursor inside = cursor;
    inside.setPosition(cursor.selectionStart() + 1);
    QPoint point = pBrowser->cursorRect(inside).center();
    QTest::mouseClick(pBrowser->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    return true;
}

// The next message box's text, answered with OK; empty when none came.
class BoxWatch {
public:
    BoxWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this]() {
            for (QWidget* pWidget : QApplication::topLevelWidgets()) {
                auto* pBox = qobject_cast<QMessageBox*>(pWidget);
                if (pBox != nullptr && pBox->isVisible()) {
                    ++nBoxes;
                    strTitle = pBox->windowTitle();
                    strText = pBox->text();
                    icon = pBox->icon();
                    pBox->accept();
                }
            }
        });
        m_timer.start(10);
    }

    int nBoxes = 0;
    QString strTitle;
    QString strText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

private:
    QTimer m_timer;
};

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
    CWinApp::SetHelpViewer(CWinApp::DesktopViewer(strViewer.toStdString()));
    pApp->WinHelp(0, HELP_CONTENTS);
    CWinApp::SetHelpViewer({});
    pApp->m_pszHelpFilePath = pszSaved;
}

} // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        while (QWidget* pWindow = HelpWindow())
            pWindow->close();
    }

    void theViewersExitStatusDecidesTheProgramsOwnWindow_data()
    {
        QTest::addColumn<QString>("viewer"); // the script's last line; empty: no such program
        QTest::addColumn<bool>("windowShown");
        QTest::newRow("shows the document") << "exit 0" << false;
        QTest::newRow("no method available") << "exit 3" << true;
        QTest::newRow("killed") << "kill -9 $$" << true;
        QTest::newRow("cannot be started") << "" << true;
    }
    void theViewersExitStatusDecidesTheProgramsOwnWindow()
    {
        QFETCH(QString, viewer);
        QFETCH(bool, windowShown);
        QTemporaryDir dir;
        QString strDocument = MakeHelpDocument(dir);
        QVERIFY(!strDocument.isEmpty());
        QString strViewer = dir.filePath("viewer");
        QString strSeenArgument = dir.filePath("argument");
        if (!viewer.isEmpty())
            QVERIFY(WriteViewer(
                strViewer,
                QString("printf '%s' \"$1\" > '%1'\n%2\n").arg(strSeenArgument, viewer)));

        BoxWatch boxes;
        OpenHelp(strDocument, strViewer);
        // The viewer runs on while the calculator goes on; its answer comes through the loop.
        QTRY_VERIFY_WITH_TIMEOUT(qApp->findChildren<QObject*>("helpViewer").isEmpty(), 20000);
        QVERIFY(RoundTripThroughEventLoop()); // a box still to come has been shown and answered

        QCOMPARE(boxes.nBoxes, 0);
        QCOMPARE(HelpWindow() != nullptr, windowShown);
        if (!viewer.isEmpty()) {
            QFile seen(strSeenArgument);
            QVERIFY(seen.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(seen.readAll()),
                     QUrl::fromLocalFile(strDocument).toString());
        }
    }

    // Where nothing can show it, the message says which it was and names the file.
    void aDocumentThatCannotBeShownIsNamed_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing") << false << "見つかりません";
        QTest::newRow("a folder") << true << "読み込めません";
    }
    void aDocumentThatCannotBeShownIsNamed()
    {
        QFETCH(bool, exists);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        QString strDocument = dir.filePath("index.html");
        if (exists)
            QVERIFY(QDir(dir.path()).mkdir("index.html"));
        BoxWatch boxes;
        OpenHelp(strDocument, dir.filePath("viewer-never-run"));
        QTRY_COMPARE(boxes.nBoxes, 1);
        QCOMPARE(boxes.strTitle, QString("ミルヴァン３号"));
        QCOMPARE(boxes.icon, QMessageBox::Warning);
        QVERIFY2(boxes.strText.contains(cause), qPrintable(boxes.strText));
        QVERIFY2(boxes.strText.contains(strDocument), qPrintable(boxes.strText));
        QVERIFY(HelpWindow() == nullptr);
    }

    // The program's own window: the document's text without its style or drawings' words,
    // read-only, its links followed inside, Esc closes it; one window for every request.
    void theOwnWindowShowsTheDocument()
    {
        QTemporaryDir dir;
        QString strDocument = MakeHelpDocument(dir);
        QVERIFY(!strDocument.isEmpty());
        OpenHelp(strDocument, dir.filePath("no-such-viewer"));
        QTRY_VERIFY(HelpBrowser() != nullptr);
        QWidget* pWindow = HelpWindow();
        QTextBrowser* pBrowser = HelpBrowser();
        QCOMPARE(pWindow->windowTitle(), QString("Help title"));
        QVERIFY(pBrowser->isReadOnly());
        QString strShown = pBrowser->toPlainText();
        QVERIFY(strShown.contains("Far section"));
        QVERIFY(!strShown.contains("SKETCHWORD"));
        QVERIFY(!strShown.contains("color: red"));
        // Readable as the dialogs are: the desktop's font, and room for a line of text.
        QVERIFY(pBrowser->font().pointSizeF() >= QApplication::font().pointSizeF());
        QVERIFY(pWindow->width() >= QFontMetrics(pBrowser->font()).averageCharWidth() * 40);
        // A screen reader is told what it reads.
        QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pBrowser);
        QVERIFY(pAccessible != nullptr);
        QCOMPARE(pAccessible->text(QAccessible::Name), QString("Help title"));
        QVERIFY(pAccessible->textInterface() != nullptr);
        QVERIFY(pAccessible->textInterface()->text(0, 40).contains("Help"));

        QCOMPARE(pBrowser->verticalScrollBar()->value(), 0);
        QVERIFY(ClickLink(pBrowser, "Go far"));
        QTRY_VERIFY(pBrowser->verticalScrollBar()->value() > 0);
        pBrowser->verticalScrollBar()->setValue(0);
        QVERIFY(ClickLink(pBrowser, "Deep in the other"));
        QTRY_COMPARE(pWindow->windowTitle(), QString("Other title"));
        QVERIFY(pBrowser->toPlainText().contains("Other start"));
        QVERIFY(pBrowser->verticalScrollBar()->value() > 0);

        // Asked again, the same window comes up with the document.
        OpenHelp(strDocument, dir.filePath("no-such-viewer"));
        QTRY_COMPARE(pWindow->windowTitle(), QString("Help title"));
        QCOMPARE(HelpWindow(), pWindow);
        // From the keyboard: Tab goes to the first link, Enter follows it.
        QCOMPARE(pBrowser->verticalScrollBar()->value(), 0);
        QTest::keyClick(pBrowser, Qt::Key_Tab);
        QTest::keyClick(pBrowser, Qt::Key_Return);
        QTRY_VERIFY(pBrowser->verticalScrollBar()->value() > 0);

        QTest::keyClick(pBrowser, Qt::Key_Escape);
        QTRY_VERIFY(HelpWindow() == nullptr);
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
