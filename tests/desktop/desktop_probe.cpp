// Tells what Qt finds on the desktop it is started on, so a test knows its desktop is the one
// it asked for:
//   desktop_probe         prints "platform=NAME tray=0|1"
//   desktop_probe icon    shows a tray icon whose menu has "Open", a disabled "Locked", a
//                         separator and "Quit"; prints "activated", "menu" (shown) and
//                         "triggered TEXT"; Quit ends it

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTextStream>

namespace {

void Say(const QString& strLine)
{
    QTextStream(stdout) << strLine << Qt::endl;
}

int ShowIcon(QApplication& app)
{
    QMenu menu;
    QObject::connect(&menu, &QMenu::aboutToShow, [] { Say("menu"); });
    menu.addAction("Open");
    menu.addAction("Locked")->setEnabled(false);
    menu.addSeparator();
    QAction* pQuit = menu.addAction("Quit");
    QObject::connect(&menu, &QMenu::triggered,
                     [](QAction* pAction) { Say("triggered " + pAction->text()); });
    QObject::connect(pQuit, &QAction::triggered, &app, &QApplication::quit, Qt::QueuedConnection);

    QSystemTrayIcon icon(app.style()->standardIcon(QStyle::SP_ComputerIcon));
    icon.setContextMenu(&menu);
    QObject::connect(&icon, &QSystemTrayIcon::activated,
                     [](QSystemTrayIcon::ActivationReason) { Say("activated"); });
    icon.show();
    Say("shown");
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().value(1) == "icon")
        return ShowIcon(app);
    Say(QString("platform=%1 tray=%2")
            .arg(QGuiApplication::platformName())
            .arg(QSystemTrayIcon::isSystemTrayAvailable() ? 1 : 0));
    return 0;
}
