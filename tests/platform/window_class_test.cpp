// The single-copy lock: one holder at a time across processes, recovered from a dead holder.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "shell/platform/window_class.h"

namespace {

const char kClass[] = "LockTestClass";

class WindowClassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char szTemplate[] = "/tmp/lockXXXXXX";
        ASSERT_NE(mkdtemp(szTemplate), nullptr);
        m_strDir = szTemplate;
        setenv("XDG_RUNTIME_DIR", m_strDir.c_str(), 1);
    }
    void TearDown() override
    {
        UnregisterClass(kClass);
        unlink(GetClassLockPath(kClass).c_str());
        rmdir(m_strDir.c_str());
    }
    std::string m_strDir;
};

// Runs fn in a child process and returns its exit status.
template <class Fn>
int InChild(Fn fn)
{
    pid_t pid = fork();
    if (pid == 0)
        _exit(fn());
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

// Another program: forked before this process takes anything, so that it knows only what
// the lock file tells it. Run lets it go ahead and returns its exit status.
class OtherProgram {
public:
    template <class Fn>
    explicit OtherProgram(Fn fn)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[1]);
            char ch;
            (void)!read(fds[0], &ch, 1); // until the parent says go
            _exit(fn());
        }
        close(fds[0]);
        m_fdGo = fds[1];
    }
    int Run()
    {
        (void)!write(m_fdGo, "g", 1); // a byte, not the pipe's end: later children share the pipe
        close(m_fdGo);
        int nStatus = 0;
        waitpid(m_pid, &nStatus, 0);
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_fdGo = -1;
};

int FindsWindow()
{
    return FindWindow(kClass) ? 1 : 0;
}

TEST_F(WindowClassTest, AnotherProcessHoldingTheClassIsFound)
{
    OtherProgram whileHeld(FindsWindow);
    OtherProgram afterRelease(FindsWindow);
    EXPECT_FALSE(FindWindow(kClass)); // free: this process takes it
    EXPECT_EQ(whileHeld.Run(), 1);
    EXPECT_TRUE(UnregisterClass(kClass));
    EXPECT_EQ(afterRelease.Run(), 0);
}

TEST_F(WindowClassTest, RegisterTakesTheClassAndRemembersItsIcon)
{
    OtherProgram other([] { return RegisterClass(kClass, 2) ? 1 : 0; });
    EXPECT_TRUE(RegisterClass(kClass, 2));
    EXPECT_EQ(GetClassIconID(kClass), 2);
    EXPECT_TRUE(FindWindow(kClass)); // held by this process
    EXPECT_EQ(other.Run(), 0);
}

TEST_F(WindowClassTest, DeadHolderDoesNotBlock)
{
    // The child takes the class and dies without releasing it.
    EXPECT_EQ(InChild([] { return FindWindow(kClass) ? 1 : 0; }), 0);
    struct stat st;
    EXPECT_EQ(stat(GetClassLockPath(kClass).c_str(), &st), 0);
    EXPECT_FALSE(FindWindow(kClass));
}

TEST_F(WindowClassTest, TwoSimultaneousStartsGiveOneWinner)
{
    // Both children ask, report, then wait for the parent so neither gives the class up early.
    int fdResults[2];
    int fdRelease[2];
    ASSERT_EQ(pipe(fdResults), 0);
    ASSERT_EQ(pipe(fdRelease), 0);
    pid_t pids[2];
    for (pid_t& pid : pids) {
        pid = fork();
        if (pid == 0) {
            close(fdRelease[1]); // so that the parent's close is the end of the pipe
            char chFound = FindWindow(kClass) ? '1' : '0';
            (void)!write(fdResults[1], &chFound, 1);
            char ch;
            (void)!read(fdRelease[0], &ch, 1);
            _exit(0);
        }
    }
    char results[2] = {0, 0};
    for (char& ch : results)
        ASSERT_EQ(read(fdResults[0], &ch, 1), 1);
    close(fdRelease[1]);
    for (pid_t pid : pids)
        waitpid(pid, nullptr, 0);
    close(fdResults[0]);
    close(fdResults[1]);
    close(fdRelease[0]);
    EXPECT_EQ((results[0] == '0') + (results[1] == '0'), 1) << results[0] << results[1];
}

TEST_F(WindowClassTest, UnusableLockFolderLetsTheProgramStart)
{
    setenv("XDG_RUNTIME_DIR", "/dev/null/none", 1);
    EXPECT_FALSE(FindWindow(kClass));
    EXPECT_FALSE(RegisterClass(kClass));
    setenv("XDG_RUNTIME_DIR", m_strDir.c_str(), 1);
}

TEST(WindowClassPath, LockFolderFallsBackToTheSettingsFolder)
{
    struct Case {
        const char* pszRuntime;
        const char* pszConfig;
        const char* pszExpected;
    };
    const Case cases[] = {
        {"/run/user/7", "/home/u/.cfg", "/run/user/7/C.lock"},
        {nullptr, "/home/u/.cfg", "/home/u/.cfg/C.lock"},
        {"relative", "/home/u/.cfg", "/home/u/.cfg/C.lock"},
    };
    for (const Case& c : cases) {
        if (c.pszRuntime != nullptr)
            setenv("XDG_RUNTIME_DIR", c.pszRuntime, 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        setenv("XDG_CONFIG_HOME", c.pszConfig, 1);
        EXPECT_EQ(GetClassLockPath("C"), c.pszExpected);
    }
}

} // namespace
