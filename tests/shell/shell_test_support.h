#pragma once
// Shared by the shell tests: starts the program inside the test (the application object's
// InitInstance, as the real start does), finds the calculator's Qt widgets, drives them as a
// user does, and reads and writes the settings file.

#include <cstdlib>
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/qt/handles.h"
#include "resources/resource_ids.h"
#include "settings/profile_store.h"
#include "shell/calculator_dialog.h"
#include "shell/mirvane_app.h"
#include "shell/resident_frame.h"

namespace shell_test {

inline CMirvaneApp& App()
{
    return *static_cast<CMirvaneApp*>(AfxGetApp());
}

inline CResidentFrame* Frame()
{
    return static_cast<CResidentFrame*>(App().m_pMainWnd);
}

inline CCalculatorDialog* Calculator()
{
    return Frame() != nullptr ? Frame()->m_pDialog : nullptr;
}

inline QWidget* CalculatorWindow()
{
    return Calculator() != nullptr ? WidgetOf(Calculator()->GetSafeHwnd()) : nullptr;
}

inline CProfileStore Settings()
{
    return CProfileStore(App().m_pszProfileName);
}

inline void WriteSetting(const char* pszSection, const char* pszKey, const char* pszValue)
{
    Settings().WriteString(pszSection, pszKey, pszValue);
}

// "<absent>" when the key is not there.
inline QString ReadSetting(const char* pszSection, const char* pszKey)
{
    return QString::fromStdString(Settings().GetString(pszSection, pszKey, "<absent>"));
}

inline void RemoveSettings()
{
    QFile::remove(QString::fromUtf8(App().m_pszProfileName));
}

// Starts the program as main does and lets the posted start-up command run.
inline bool StartProgram()
{
    if (!App().InitInstance())
        return false;
    QCoreApplication::processEvents();
    return true;
}

// Ends what a test left running, as closing the icon does.
inline void EndProgram()
{
    if (App().m_pMainWnd != nullptr)
        App().m_pMainWnd->DestroyWindow();
    // The program's end asked the application to quit, which would make every later event
    // loop (a modal dialog's) return at once; a short run of the application's own loop
    // clears that, and deletes the windows that went with deleteLater.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

inline QWidget* Control(int nID)
{
    CWnd* pWnd = Calculator()->GetDlgItem(nID);
    return pWnd != nullptr ? WidgetOf(pWnd->GetSafeHwnd()) : nullptr;
}

inline QComboBox* ExpressionBox()
{
    return qobject_cast<QComboBox*>(Control(IDC_EXPRESSION));
}

inline QLineEdit* ExpressionEdit()
{
    return ExpressionBox()->lineEdit();
}

inline QString ResultText()
{
    return qobject_cast<QLineEdit*>(Control(IDC_RESULT))->text();
}

inline void Click(int nID)
{
    QTest::mouseClick(qobject_cast<QAbstractButton*>(Control(nID)), Qt::LeftButton);
}

// Types as the user does: ASCII on the keys, anything else committed by the input method.
inline void Type(QWidget* pWidget, const QString& strText)
{
    for (QChar ch : strText) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(pWidget, ch.toLatin1());
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(QString(ch));
        QApplication::sendEvent(pWidget, &commit);
    }
}

// Replaces the expression as the user does (select all, type) and presses Enter.
inline void Calculate(const QString& strText)
{
    QLineEdit* pEdit = ExpressionEdit();
    pEdit->setFocus();
    QTest::keyClick(pEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pEdit, Qt::Key_Delete);
    Type(pEdit, strText);
    QTest::keyClick(pEdit, Qt::Key_Return);
}

// Alt+letter as the user presses it in the window in front.
inline void PressAccessKey(QWidget* pWindow, Qt::Key key)
{
    pWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(pWindow));
    QWidget* pFocus = pWindow->focusWidget() != nullptr ? pWindow->focusWidget() : pWindow;
    QTest::keyClick(pFocus, key, Qt::AltModifier);
}

inline QStringList History()
{
    QStringList list;
    for (int i = 0; i < ExpressionBox()->count(); ++i)
        list << ExpressionBox()->itemText(i);
    return list;
}

// The shown dialog window that is neither the calculator nor the frame, or nullptr.
inline QWidget* OtherDialogWindow()
{
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        CWnd* pWnd = WndOfWidget(pWidget);
        if (pWidget->isVisible() && dynamic_cast<CDialog*>(pWnd) != nullptr && pWnd != Calculator())
            return pWidget;
    }
    return nullptr;
}

// Runs steps inside the next modal dialog's own message loop, once it is up; a step that
// does not end the dialog leaves it to be cancelled here, so no test hangs on it.
// Commands from the icon's menu are posted, so the dialog may come up a little later.
inline void WhenModalOpens(std::function<void(QWidget* pModal)> steps)
{
    auto* pTimer = new QTimer;
    auto nTries = std::make_shared<int>(0);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, nTries, steps] {
        QWidget* pModal = OtherDialogWindow();
        if (pModal == nullptr && ++*nTries < 500)
            return;
        pTimer->stop();
        pTimer->deleteLater();
        QVERIFY(pModal != nullptr);
        steps(pModal);
        if (OtherDialogWindow() == pModal)
            QTest::keyClick(pModal, Qt::Key_Escape);
    });
    pTimer->start(10);
}

// The test's own settings and lock folders, made before the application starts.
inline int RunShellTests(int argc, char** argv, QObject& test)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath("config");
    QDir(home.path()).mkpath("runtime");
    QFile::setPermissions(QDir(home.path()).filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath("config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", QDir(home.path()).filePath("runtime").toLocal8Bit());
    QApplication qapp(argc, argv);
    CMirvaneApp app;
    app.InitApplication();
    return QTest::qExec(&test, argc, argv);
}

} // namespace shell_test
