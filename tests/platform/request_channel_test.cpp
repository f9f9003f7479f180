// The listening side of the request channel under a client of the same user that opens far
// more idle connections than the program has descriptors: a real request still gets its
// answer, the loop does not spin, and descriptors stay free for the settings' save.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/request_channel.h"

namespace {

const char kClass[] = "ChannelProbeClass";
constexpr int kIdleConnections = 1200;
constexpr int kSaveDescriptors = 8; // the settings file, its lock, a temporary file, folders

// In a child with the descriptor limit raised back: kIdleConnections connections that never
// say a word, then 'F' on fdReport; after a byte from the other side, one real request while
// the idle ones are still held open, its reply written back as one byte. The child holds on
// until fdReport is closed on the other side.
pid_t FloodThenAsk(int fdReport, int fdOther)
{
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    close(fdOther);
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string strPath = CRequestChannel::GetSocketPath(kClass);
    std::memcpy(address.sun_path, strPath.c_str(), strPath.size() + 1);
    std::vector<int> idle;
    for (int i = 0; i < kIdleConnections; ++i) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A listener that never accepts again would leave connect waiting for ever.
        timeval timeout{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            break;
        }
        idle.push_back(fd);
    }
    char chGo = 'F';
    if (write(fdReport, &chGo, 1) != 1 || read(fdReport, &chGo, 1) != 1)
        _exit(1);
    char chReply = static_cast<char>(
        CRequestChannel::Send(kClass, CRequestChannel::FromEnvironment(SC_RESTORE)));
    if (write(fdReport, &chReply, 1) == 1)
        while (read(fdReport, &chReply, 1) > 0) {
        }
    _exit(0);
}

// Seconds of processor time this process has used.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int HighestOpenDescriptor()
{
    int nHighest = 2;
    for (int fd = 3; fd < 4096; ++fd) {
        if (fcntl(fd, F_GETFD) != -1)
            nHighest = fd;
    }
    return nHighest;
}

bool CanOpen(int nFiles)
{
    std::vector<int> fds;
    for (int i = 0; i < nFiles; ++i) {
        int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            break;
        fds.push_back(fd);
    }
    bool bAll = static_cast<int>(fds.size()) == nFiles;
    for (int fd : fds)
        close(fd);
    return bAll;
}

// Runs the event loop itself, as the program does, until a byte arrives on fd: a listener
// that spins shows in the processor time.
bool WaitForByte(int fd, char& chByte, int nTimeoutMs)
{
    QEventLoop loop;
    QSocketNotifier notifier(fd, QSocketNotifier::Read);
    bool bGot = false;
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&]() {
        if (read(fd, &chByte, 1) == 1) {
            bGot = true;
            loop.quit();
        }
    });
    QTimer::singleShot(nTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return bGot;
}

// A connection to the channel that has sent one request line for nCommand, with the deadline
// its sender gives; -1 when it cannot connect.
int SendRaw(UINT nCommand, long long nDeadlineMs)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string strPath = CRequestChannel::GetSocketPath(kClass);
    std::memcpy(address.sun_path, strPath.c_str(), strPath.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::string strLine =
        "MIRVANE1 " + std::to_string(nCommand) + " - - " + std::to_string(nDeadlineMs) + "\n";
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        write(fd, strLine.data(), strLine.size()) != static_cast<ssize_t>(strLine.size())) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

class RequestChannelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QDir().mkpath(qEnvironmentVariable("XDG_RUNTIME_DIR")); }

    // A request whose sender left, or gave up at its deadline, is dropped: not carried out,
    // also when the holder reads it only later; one whose sender waits is carried out. Another
    // request's answer, served after it, is the proof that the holder had its chance.
    void senderGoneIsDropped_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("carriedOut");
        QTest::newRow("waits") << "waits" << true;
        QTest::newRow("closed after sending") << "closed" << false;
        QTest::newRow("deadline passed") << "late" << false;
        QTest::newRow("reading shut at its deadline") << "shut" << false;
    }

    void senderGoneIsDropped()
    {
        QFETCH(QString, sender);
        QFETCH(bool, carriedOut);
        QList<UINT> taken;
        CRequestChannel channel;
        QVERIFY(channel.Listen(kClass, [&taken](const CRequestChannel::Request& request) {
            return CRequestChannel::Action([&taken, request]() { taken << request.nCommand; });
        }));
        long long nNow = CRequestChannel::GetClockMs();
        int fd = SendRaw(SC_RESTORE, sender == "late" ? nNow - 1 : nNow + 5000);
        QVERIFY(fd >= 0);
        if (sender == "closed")
            close(fd);
        if (sender == "shut")
            shutdown(fd, SHUT_RD);
        int fdProbe = SendRaw(SC_CLOSE, nNow + 5000);
        QVERIFY(fdProbe >= 0);
        char chByte = 0;
        bool bProbeAnswered = WaitForByte(fdProbe, chByte, 10000);
        close(fdProbe);
        if (sender != "closed")
            close(fd);
        QVERIFY2(bProbeAnswered, "the holder answered no request");
        QList<UINT> expected;
        if (carriedOut)
            expected << SC_RESTORE;
        expected << SC_CLOSE;
        QCOMPARE(taken, expected);
    }

    void floodOfIdleConnections_data()
    {
        // Descriptors the program may open beyond those it holds when the flood starts.
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("saveRoom"); // a save's descriptors stay free during the flood
        QTest::newRow("more than the cap") << 64 << true;
        // Not enough for the cap: the table fills, and the listener must not spin on it.
        QTest::newRow("fewer than the cap") << 4 << false;
    }

    void floodOfIdleConnections()
    {
        QFETCH(int, room);
        QFETCH(bool, saveRoom);
        rlimit saved{};
        getrlimit(RLIMIT_NOFILE, &saved);
        QList<UINT> taken;
        CRequestChannel channel;
        QVERIFY(channel.Listen(kClass, [&taken](const CRequestChannel::Request& request) {
            return CRequestChannel::Action([&taken, request]() { taken << request.nCommand; });
        }));
        rlimit limit = saved;
        limit.rlim_cur = static_cast<rlim_t>(HighestOpenDescriptor() + 1 + room);
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);

        int fds[2];
        QCOMPARE(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        QElapsedTimer wall;
        wall.start();
        double dCpuBefore = CpuSeconds();
        pid_t pid = FloodThenAsk(fds[1], fds[0]);
        close(fds[1]);
        QVERIFY(pid > 0);
        char chByte = 0;
        bool bFlooded = WaitForByte(fds[0], chByte, 60000) && chByte == 'F';
        double dCpu = CpuSeconds() - dCpuBefore;
        double dWall = static_cast<double>(wall.elapsed()) / 1000;
        bool bRoomLeft = CanOpen(kSaveDescriptors); // with the idle connections held
        bool bDone = bFlooded && write(fds[0], "G", 1) == 1 && WaitForByte(fds[0], chByte, 60000);
        close(fds[0]);
        setrlimit(RLIMIT_NOFILE, &saved);
        if (!bDone)
            kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        QVERIFY2(bFlooded, "the flood never ended");
        QVERIFY2(bRoomLeft || !saveRoom, "no descriptors left for a save");
        // The loop waited for connections instead of spinning on the pending one.
        QVERIFY2(dCpu < 0.5 * dWall + 0.5,
                 qPrintable(QString("%1 s of processor in %2 s").arg(dCpu).arg(dWall)));
        QVERIFY2(bDone, "the request never got an answer");
        QCOMPARE(int(chByte), int(CRequestChannel::Reply::Taken));
        QCOMPARE(taken, QList<UINT>{SC_RESTORE});
    }
};

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    RequestChannelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "request_channel_test.moc"
