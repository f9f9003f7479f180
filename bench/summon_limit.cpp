// The summon's limit on a desktop: a resident Qt dialog made once and only shown at each
// request, which the calculator may not do (it makes its window at each opening and destroys
// it at each close). Its controls are about the calculator's, with Japanese captions; Esc hides
// it again.
//
//   summon_limit SOCKET   listens on SOCKET (a path); each connection shows the dialog
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>

namespace {

int Listen(const char* pszPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(pszPath) >= sizeof address.sun_path)
        return -1;
    std::strcpy(address.sun_path, pszPath);
    unlink(pszPath);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 8) != 0)
        return -1;
    return fd;
}

void AddControls(QDialog& dialog, QComboBox* pCombo)
{
    auto* pGrid = new QGridLayout(&dialog);
    const char* bases[] = {"DEC", "BIN", "OCT", "HEX", "度分秒"};
    for (int i = 0; i < 5; ++i)
        pGrid->addWidget(new QRadioButton(QString::fromUtf8(bases[i])), 0, i);
    pGrid->addWidget(new QLineEdit(QStringLiteral("0")), 1, 0, 1, 5);
    const char* units[] = {"DEG", "RAD", "GRAD"};
    for (int i = 0; i < 3; ++i)
        pGrid->addWidget(new QRadioButton(QString::fromUtf8(units[i])), 2, i);
    pCombo->setEditable(true);
    pGrid->addWidget(pCombo, 3, 0, 1, 5);
    const char* keys[] = {"計算",   "コピー", "変数", "関数", "設定",
                          "ヘルプ", "閉じる", "情報", "AC",   "C"};
    for (int i = 0; i < 10; ++i)
        pGrid->addWidget(new QPushButton(QString::fromUtf8(keys[i])), 4 + i / 5, i % 5);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: summon_limit SOCKET\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    int fd = Listen(argv[1]);
    if (fd < 0) {
        std::perror("summon_limit");
        return 2;
    }
    QDialog dialog;
    dialog.setWindowTitle(QString::fromUtf8("ミルヴァン３号"));
    auto* pCombo = new QComboBox;
    AddControls(dialog, pCombo);
    // Made, mapped and painted once: what a later show finds ready.
    dialog.show();
    QCoreApplication::processEvents();
    dialog.hide();
    QSocketNotifier notifier(fd, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0)
            close(client);
        dialog.show();
        dialog.raise();
        dialog.activateWindow();
        pCombo->setFocus();
    });
    return QApplication::exec();
}
