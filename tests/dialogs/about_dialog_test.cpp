// The About dialog from both of its openers (with the calculator as parent, and with no
// parent while the calculator is closed), and the help document opened through the
// application object with the desktop viewer replaced.
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "dialogs/about_dialog.h"
#include "platform/qt/handles.h"
#include "tests/dialogs/dialog_test_support.h"

using namespace dialog_test;

namespace {

constexpr int kOptionTemplate = 104; // any modeless window will do as the calculator

// Closes the next message box with its OK button, noting what it showed; a box that never
// came is forgotten with the object.
class MessageBoxCloser {
public:
    MessageBoxCloser()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (pBox == nullptr)
                return;
            bShown = true;
            strTitle = pBox->windowTitle();
            icon = pBox->icon();
            pBox->button(QMessageBox::Ok)->click();
        });
        m_timer.start(0);
    }

    bool bShown = false;
    QString strTitle;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

private:
    QTimer m_timer;
};

QString AboutText(const CAboutDialog& dlg)
{
    for (auto* pLabel : WidgetOf(dlg.GetSafeHwnd())->findChildren<QLabel*>()) {
        if (!pLabel->text().isEmpty())
            return pLabel->text();
    }
    return {};
}

bool ShowsIcon(const CAboutDialog& dlg)
{
    for (auto* pLabel : WidgetOf(dlg.GetSafeHwnd())->findChildren<QLabel*>()) {
        if (!pLabel->pixmap().isNull())
            return true;
    }
    return false;
}

} // namespace

class AboutDialogTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        CWinApp::SetHelpViewer({});
        AfxGetApp()->m_pMainWnd = nullptr;
    }

    void showsIconAndTextAndEndsEveryWay_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("result");
        QTest::newRow("OK button") << 0 << IDOK;
        QTest::newRow("Enter") << 1 << IDOK;
        QTest::newRow("Esc") << 2 << IDCANCEL;
        QTest::newRow("close box") << 3 << IDCANCEL;
    }

    void showsIconAndTextAndEndsEveryWay()
    {
        QFETCH(int, way);
        QFETCH(int, result);
        CAboutDialog dlg; // from the icon's menu while the calculator is closed: no parent
        int nResult = RunModal(dlg, [&] {
            QWidget* pWindow = WidgetOf(dlg.GetSafeHwnd());
            QCOMPARE(pWindow->windowTitle(), QString("このミルヴァンについて"));
            const QStringList lines = AboutText(dlg).split('\n');
            QCOMPARE(lines.size(), 5);
            QCOMPARE(lines[0], QString("ミルヴァン３号B for Windows 3.1"));
            QVERIFY(ShowsIcon(dlg));
            QWidget* pOK = Widget(dlg, IDOK);
            QCOMPARE(pOK->window()->focusWidget(), pOK);
            QVERIFY(IsPointingHand(pOK));
            if (way == 0)
                QTest::mouseClick(pOK, Qt::LeftButton);
            else if (way == 1)
                QTest::keyClick(pOK, Qt::Key_Return);
            else if (way == 2)
                QTest::keyClick(pOK, Qt::Key_Escape);
            else
                pWindow->close();
        });
        QCOMPARE(nResult, result);
        QVERIFY(WidgetOf(dlg.GetSafeHwnd()) == nullptr);
    }

    // With the calculator open, it is the parent; without it, the main window owns the box.
    // Either is disabled while the box is up and usable again afterwards.
    void disablesItsOwnerWhileUp_data()
    {
        QTest::addColumn<bool>("withParent");
        QTest::newRow("calculator as parent") << true;
        QTest::newRow("no parent, main window owns it") << false;
    }

    void disablesItsOwnerWhileUp()
    {
        QFETCH(bool, withParent);
        CDialog owner;
        QVERIFY(owner.Create(kOptionTemplate));
        if (!withParent)
            AfxGetApp()->m_pMainWnd = &owner;
        CAboutDialog dlg(withParent ? &owner : nullptr);
        bool bOwnerEnabledMeanwhile = true;
        CWnd* pOwnerOfBox = nullptr;
        int nResult = RunModal(dlg, [&] {
            bOwnerEnabledMeanwhile = owner.IsWindowEnabled() != FALSE;
            pOwnerOfBox = dlg.GetParent();
            QTest::mouseClick(Widget(dlg, IDOK), Qt::LeftButton);
        });
        QCOMPARE(nResult, IDOK);
        QVERIFY(!bOwnerEnabledMeanwhile);
        QVERIFY(pOwnerOfBox == &owner);
        QVERIFY(owner.IsWindowEnabled());
        AfxGetApp()->m_pMainWnd = nullptr; // destroying the main window would end the program
        owner.DestroyWindow();
    }

    void helpOpensTheHelpDocument()
    {
        CString strOpened;
        CWinApp::SetHelpViewer([&strOpened](const CString& strPath) {
            strOpened = strPath;
            return true;
        });
        MessageBoxCloser seen;
        AfxGetApp()->WinHelp(0, HELP_CONTENTS);

        QVERIFY(!seen.bShown);
        QCOMPARE(strOpened, CString(AfxGetApp()->m_pszHelpFilePath));
        const QFileInfo document(QString::fromStdString(strOpened));
        QCOMPARE(document.fileName(), QString("index.html"));
        QVERIFY2(document.isFile(), qPrintable(document.filePath()));
    }

    // A viewer that cannot show the document leaves it to the program's own window.
    void helpThatNoViewerShowsOpensInAWindowOfItsOwn()
    {
        int nCalls = 0;
        CWinApp::SetHelpViewer([&nCalls](const CString&) {
            ++nCalls;
            return false;
        });
        MessageBoxCloser seen;
        AfxGetApp()->WinHelp(0, HELP_CONTENTS);

        QCOMPARE(nCalls, 1);
        QVERIFY(!seen.bShown);
        QWidget* pHelpWindow = nullptr;
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            if (pWidget->objectName() == QLatin1String("helpWindow") && pWidget->isVisible())
                pHelpWindow = pWidget;
        }
        QVERIFY(pHelpWindow != nullptr);
        QCOMPARE(pHelpWindow->windowTitle(), QString("ミルヴァン３号 ヘルプ"));
        pHelpWindow->close();
    }

    void helpQuitOpensNothing()
    {
        int nCalls = 0;
        CWinApp::SetHelpViewer([&nCalls](const CString&) {
            ++nCalls;
            return false;
        });
        MessageBoxCloser seen;
        AfxGetApp()->WinHelp(0, HELP_QUIT);
        QCOMPARE(nCalls, 0);
        QVERIFY(!seen.bShown);
    }
};

int main(int argc, char** argv)
{
    AboutDialogTest test;
    return RunDialogTests(argc, argv, test);
}

#include "about_dialog_test.moc"
