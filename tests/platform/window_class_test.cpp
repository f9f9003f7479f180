// The single-copy lock: one holder at a time across processes, recovered from a dead holder.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/user_dirs.h"
#include "platform/window_class.h"
#include "settings/profile_store.h"

namespace {

const char kClass[] = "LockTestClass";

class WindowClassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char szTemplate[] = "/tmp/lockXXXXXX";
        ASSERT_NE(mkdtemp(szTemplate), nullptr);
        m_strTop = szTemplate;
        m_strDir = m_strTop + "/runtime";
        m_strConfig = m_strTop + "/config";
        ASSERT_EQ(mkdir(m_strDir.c_str(), 0700), 0);
        setenv("XDG_RUNTIME_DIR", m_strDir.c_str(), 1);
        setenv("XDG_CONFIG_HOME", m_strConfig.c_str(), 1);
    }
    void TearDown() override
    {
        UnregisterClass(kClass);
        std::string strCommand = "rm -rf '" + m_strTop + "'";
        ASSERT_EQ(std::system(strCommand.c_str()), 0);
    }
    std::string m_strTop;
    std::string m_strDir;    // the runtime folder
    std::string m_strConfig; // the settings folder
};

// Runs fn in a child process and returns its exit status.
template <class Fn> int InChild(Fn fn)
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
    template <class Fn> explicit OtherProgram(Fn fn)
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
    EXPECT_TRUE(LockWindowClass(kClass)); // free: this process takes it
    EXPECT_EQ(whileHeld.Run(), 1);
    EXPECT_TRUE(UnregisterClass(kClass));
    EXPECT_EQ(afterRelease.Run(), 0);
}

// Asking takes nothing: another copy can take the class after this one asked.
TEST_F(WindowClassTest, FindingTheClassLeavesItFree)
{
    OtherProgram taker([] { return LockWindowClass(kClass) ? 0 : 1; });
    EXPECT_FALSE(FindWindow(kClass));
    EXPECT_EQ(taker.Run(), 0);
    EXPECT_FALSE(UnregisterClass(kClass));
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
    EXPECT_EQ(InChild([] { return LockWindowClass(kClass) ? 0 : 1; }), 0);
    struct stat st;
    EXPECT_EQ(stat(GetClassLockPath(kClass).c_str(), &st), 0);
    EXPECT_TRUE(LockWindowClass(kClass));
    EXPECT_TRUE(UnregisterClass(kClass));

    // Killed while it holds the class.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        char ch = LockWindowClass(kClass) ? '1' : '0';
        (void)!write(fds[1], &ch, 1);
        pause();
        _exit(0);
    }
    char ch = 0;
    ASSERT_EQ(read(fds[0], &ch, 1), 1);
    EXPECT_EQ(ch, '1');
    EXPECT_TRUE(FindWindow(kClass)); // held by the child
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(fds[0]);
    close(fds[1]);
    EXPECT_TRUE(LockWindowClass(kClass));
}

// Two copies with different runtime folders (or none) that share one settings file.
TEST_F(WindowClassTest, OneSettingsFileMeansOneCopy)
{
    std::string strOther = m_strTop + "/other-runtime";
    ASSERT_EQ(mkdir(strOther.c_str(), 0700), 0);
    OtherProgram elsewhere([strOther] {
        setenv("XDG_RUNTIME_DIR", strOther.c_str(), 1);
        return FindsWindow();
    });
    OtherProgram without([] {
        unsetenv("XDG_RUNTIME_DIR");
        return FindsWindow();
    });
    EXPECT_TRUE(LockWindowClass(kClass));
    EXPECT_EQ(elsewhere.Run(), 1);
    EXPECT_EQ(without.Run(), 1);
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
            char chTaken = LockWindowClass(kClass) ? '1' : '0';
            (void)!write(fdResults[1], &chTaken, 1);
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
    EXPECT_EQ((results[0] == '1') + (results[1] == '1'), 1) << results[0] << results[1];
}

// A runtime folder that is not the user's own with mode 0700 is not used: the lock goes to
// the private folder beside the settings instead.
TEST_F(WindowClassTest, RuntimeFolderOthersCanReachIsNotUsed)
{
    std::string strShared = m_strTop + "/shared";
    ASSERT_EQ(mkdir(strShared.c_str(), 0700), 0);
    ASSERT_EQ(chmod(strShared.c_str(), 01777), 0);
    // Another user's lock there (as root the file can belong to someone else).
    std::string strPlanted = strShared + "/" + kClass + ".lock";
    int fd = open(strPlanted.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(strPlanted.c_str(), 65534, 65534), 0);
    }
    const char* const apszRuntime[] = {strShared.c_str(), "/dev/null/none", "relative", nullptr};
    const std::string strPrivate = m_strConfig + "/mirvane-runtime";
    for (const char* pszRuntime : apszRuntime) {
        if (pszRuntime != nullptr)
            setenv("XDG_RUNTIME_DIR", pszRuntime, 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        const char* pszShown = pszRuntime != nullptr ? pszRuntime : "(unset)";
        EXPECT_EQ(GetClassLockPath(kClass), strPrivate + "/" + kClass + ".lock") << pszShown;
        EXPECT_TRUE(LockWindowClass(kClass)) << pszShown;
        EXPECT_TRUE(UnregisterClass(kClass));
        struct stat st;
        ASSERT_EQ(lstat(strPrivate.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

// What stands at a lock path and is no file of the user's refuses the start, with the path
// in the reason: no silent second copy, and nothing made where a link points.
TEST_F(WindowClassTest, LockPathThatIsNoFileOfTheUsersIsAnError)
{
    const std::string strVictim = m_strTop + "/victim";
    ASSERT_EQ(mkdir(strVictim.c_str(), 0700), 0);
    struct Case {
        const char* pszWhat;
        bool bGuard;
    };
    const Case cases[] = {
        {"link", false}, {"folder", false}, {"fifo", false},     {"hard link", false},
        {"link", true},  {"folder", true},  {"hard link", true},
    };
    ASSERT_EQ(mkdir(m_strConfig.c_str(), 0700), 0);
    for (const Case& c : cases) {
        std::string strPath = c.bGuard ? GetClassGuardPath() : m_strDir + "/" + kClass + ".lock";
        std::string strWhat = c.pszWhat;
        if (strWhat == "link")
            ASSERT_EQ(symlink((strVictim + "/made").c_str(), strPath.c_str()), 0);
        else if (strWhat == "folder")
            ASSERT_EQ(mkdir(strPath.c_str(), 0700), 0);
        else if (strWhat == "hard link")
            ASSERT_EQ(std::system(("touch '" + strVictim + "/file' && ln '" + strVictim +
                                   "/file' '" + strPath + "'")
                                      .c_str()),
                      0);
        else
            ASSERT_EQ(mkfifo(strPath.c_str(), 0600), 0);
        EXPECT_FALSE(LockWindowClass(kClass)) << strPath << " " << strWhat;
        EXPECT_FALSE(RegisterClass(kClass)) << strPath << " " << strWhat;
        std::string strWhy;
        EXPECT_EQ(GetClassRefusal(kClass, &strWhy),
                  c.bGuard ? ClassRefusal::GuardUnusable : ClassRefusal::LockUnusable)
            << strPath << " " << strWhat;
        EXPECT_NE(strWhy.find(strPath), std::string::npos) << strWhy;
        struct stat st;
        EXPECT_NE(lstat((strVictim + "/made").c_str(), &st), 0);
        EXPECT_FALSE(UnregisterClass(kClass));
        ASSERT_EQ(std::system(("rm -rf '" + strPath + "' '" + strVictim + "/file'").c_str()), 0);
    }
    // A runtime folder that cannot be had at all.
    unsetenv("XDG_RUNTIME_DIR");
    std::string strPrivate = m_strConfig + "/mirvane-runtime";
    ASSERT_EQ(symlink(strVictim.c_str(), strPrivate.c_str()), 0);
    EXPECT_FALSE(LockWindowClass(kClass));
    std::string strWhy;
    EXPECT_EQ(GetClassRefusal(kClass, &strWhy), ClassRefusal::LockUnusable);
    EXPECT_NE(strWhy.find(strPrivate), std::string::npos) << strWhy;
    EXPECT_EQ(GetClassLockPath(kClass), "");
}

// The guard stands beside the file the settings file resolves to: two settings folders whose
// files are one through a link mean one copy, and the refused one learns where the running
// one listens.
TEST_F(WindowClassTest, SettingsFileSharedThroughALinkMeansOneCopy)
{
    std::string strOtherConfig = m_strTop + "/other-config";
    std::string strOtherRuntime = m_strTop + "/other-runtime";
    ASSERT_EQ(mkdir(m_strConfig.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(strOtherConfig.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(strOtherRuntime.c_str(), 0700), 0);
    std::string strFile = GetSettingsFilePath();
    ASSERT_EQ(std::system(("touch '" + strFile + "'").c_str()), 0);
    std::string strLink = strOtherConfig + strFile.substr(strFile.rfind('/'));
    ASSERT_EQ(symlink(strFile.c_str(), strLink.c_str()), 0);
    OtherProgram linked([&] {
        setenv("XDG_CONFIG_HOME", strOtherConfig.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", strOtherRuntime.c_str(), 1);
        if (LockWindowClass(kClass))
            return 1;
        std::string strWhy;
        if (GetClassRefusal(kClass, &strWhy) != ClassRefusal::SharedFile)
            return 2;
        return GetClassChannelFolder(kClass) == m_strDir ? 0 : 3;
    });
    EXPECT_TRUE(LockWindowClass(kClass));
    EXPECT_EQ(GetClassGuardPath(), strFile + ".guard");
    EXPECT_EQ(linked.Run(), 0);
}

// A link that someone else could have planted picks no place for the guard: it stays beside
// the link, in the settings folder. The guard follows a link exactly where a save writes
// through it, so that the guard stands beside the file that is saved; a folder only the user's
// own group can write follows whatever the system's groups make of it, as long as both agree.
TEST_F(WindowClassTest, GuardFollowsOnlyLinksNobodyElseCouldPlant)
{
    struct Case {
        mode_t nFolderMode;
        uid_t nLinkOwner; // 0: this user
        int nFollowed;    // -1: as a save finds
    };
    std::vector<Case> cases = {{0700, 0, 1}, {01777, 0, 0}, {0777, 0, 0}, {0770, 0, -1}};
    if (geteuid() == 0)
        cases.push_back({0755, 65534, false});
    std::string strVictim = m_strTop + "/victim";
    ASSERT_EQ(mkdir(strVictim.c_str(), 0700), 0);
    for (const Case& c : cases) {
        ASSERT_EQ(std::system(("rm -rf '" + m_strConfig + "'").c_str()), 0);
        ASSERT_EQ(std::system((": > '" + strVictim + "/file'").c_str()), 0);
        ASSERT_EQ(mkdir(m_strConfig.c_str(), 0700), 0);
        ASSERT_EQ(chown(m_strConfig.c_str(), geteuid(), getegid()), 0);
        ASSERT_EQ(chmod(m_strConfig.c_str(), c.nFolderMode), 0);
        std::string strFile = GetSettingsFilePath();
        ASSERT_EQ(symlink((strVictim + "/file").c_str(), strFile.c_str()), 0);
        if (c.nLinkOwner != 0) {
            ASSERT_EQ(lchown(strFile.c_str(), c.nLinkOwner, c.nLinkOwner), 0);
        }
        CProfileStore(strFile).WriteString("Link", "Through", "1");
        struct stat st = {};
        ASSERT_EQ(stat((strVictim + "/file").c_str(), &st), 0);
        const bool bSavedThrough = st.st_size > 0;
        if (c.nFollowed >= 0) {
            EXPECT_EQ(bSavedThrough, c.nFollowed == 1) << std::oct << c.nFolderMode;
        }
        std::string strExpected = (bSavedThrough ? strVictim + "/file" : strFile) + ".guard";
        EXPECT_EQ(GetClassGuardPath(), strExpected) << std::oct << c.nFolderMode;
    }
}

// Root with a user's environment makes nothing in that user's folders, which would keep the
// user's own copy from starting afterwards.
TEST_F(WindowClassTest, NothingIsMadeInAnotherUsersSettingsFolder)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to own a folder as another user";
    ASSERT_EQ(mkdir(m_strConfig.c_str(), 0755), 0);
    ASSERT_EQ(chown(m_strConfig.c_str(), 65534, 65534), 0);
    EXPECT_TRUE(LockWindowClass(kClass)); // the runtime folder is root's own
    EXPECT_TRUE(UnregisterClass(kClass));
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_FALSE(LockWindowClass(kClass)); // no private folder can be had
    std::string strWhy;
    EXPECT_EQ(GetClassRefusal(kClass, &strWhy), ClassRefusal::LockUnusable);
    EXPECT_NE(strWhy.find(m_strConfig + " belongs to another user"), std::string::npos) << strWhy;
    EXPECT_EQ(std::system(("test -z \"$(ls -A '" + m_strConfig + "')\"").c_str()), 0);
}

// Without a usable HOME the home folder is the user's entry in the password database, never
// the current folder.
TEST(UserDirs, HomeComesFromThePasswordDatabaseWhenHomeIsUnset)
{
    const char* pszHome = std::getenv("HOME");
    std::string strSavedHome = pszHome != nullptr ? pszHome : "";
    const char* pszConfig = std::getenv("XDG_CONFIG_HOME");
    std::string strSavedConfig = pszConfig != nullptr ? pszConfig : "";
    unsetenv("XDG_CONFIG_HOME");
    struct passwd* pEntry = getpwuid(geteuid());
    ASSERT_NE(pEntry, nullptr);
    const std::string strExpected = std::string(pEntry->pw_dir) + "/.config";
    for (const char* pszValue : {static_cast<const char*>(nullptr), "", ".", "relative/home"}) {
        if (pszValue != nullptr)
            setenv("HOME", pszValue, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(GetSettingsDirectory(), strExpected) << (pszValue ? pszValue : "(unset)");
    }
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(GetSettingsDirectory(), "/home/someone/.config");
    if (pszHome != nullptr)
        setenv("HOME", strSavedHome.c_str(), 1);
    if (pszConfig != nullptr)
        setenv("XDG_CONFIG_HOME", strSavedConfig.c_str(), 1);
}

} // namespace
