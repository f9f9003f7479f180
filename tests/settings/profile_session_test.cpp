// The edit session: one read, one replacement, under a lock; what it never replaces.

#include "settings/profile_session.h"
#include "settings/profile_store.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kKeys = 60; // about what one close of the calculator writes

// Gives each test a fresh folder and a settings path inside it. The file itself is not created, so
// a test that needs one writes it first. The mount members keep their defaults unless a test
// mounts something for TearDown to detach.
class ProfileSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer;
        // afterwards strTemplate holds the name of the folder really made.
        std::string strTemplate = ::testing::TempDir() + "profile_session_XXXXXX";
        ASSERT_NE(mkdtemp(&strTemplate[0]), nullptr);
        m_strFolder = strTemplate;
        m_strPath = m_strFolder + "/MIRVANE.INI";
    }
    void TearDown() override
    {
        // The mount has to go before the folder is deleted, since a mount point in use cannot be
        // removed. MNT_DETACH takes it out of the tree at once, even if a file on it is still
        // open.
        if (m_bMounted)
            umount2(m_strMount.c_str(), MNT_DETACH);
        // rm needs write permission on the folders it empties, so chmod restores that first.
        // Because of the semicolon only the status of rm is checked.
        std::string strCommand = "chmod -R u+w '" + m_strFolder + "'; rm -rf '" + m_strFolder + "'";
        ASSERT_EQ(std::system(strCommand.c_str()), 0);
    }

    // Looks for ".tmp" anywhere in the names of this one folder, not in its subfolders. A folder
    // that cannot be opened gives false, the same answer as one with no temporary file.
    static bool HasTemporary(const std::string& strFolder)
    {
        bool bFound = false;
        DIR* pDir = opendir(strFolder.c_str());
        while (dirent* pEntry = pDir ? readdir(pDir) : nullptr)
            bFound = bFound || std::string(pEntry->d_name).find(".tmp") != std::string::npos;
        if (pDir)
            closedir(pDir);
        return bFound;
    }
    // Writes every key K0... of section S with the value, in one session.
    static bool SaveAll(const std::string& strPath, const std::string& strSection,
                        const std::string& strValue)
    {
        // The results of the single writes are dropped; the caller learns only what Commit
        // returned for all of them together.
        CProfileSession session(strPath);
        for (int i = 0; i < kKeys; ++i)
            session.WriteString(strSection, "K" + std::to_string(i), strValue);
        return session.Commit();
    }
    // The one value all keys of the section share, or "mixed"/"missing".
    static std::string CommonValue(const std::string& strPath, const std::string& strSection)
    {
        // One Read supplies the image for all the lookups, so "mixed" means that the file itself
        // held values of two saves, not that a replacement fell between two reads.
        std::shared_ptr<const CProfileImage> pImage = CProfileStore(strPath).Read();
        const CProfileImage& image = *pImage;
        std::string strFirst;
        for (int i = 0; i < kKeys; ++i) {
            std::string strValue;
            if (!image.Find(strSection, "K" + std::to_string(i), strValue))
                return "missing";
            if (i == 0)
                strFirst = strValue;
            else if (strValue != strFirst)
                return "mixed";
        }
        return strFirst;
    }

    std::string m_strFolder;
    std::string m_strPath;
    std::string m_strMount;
    bool m_bMounted = false;
};

TEST_F(ProfileSessionTest, ManyKeysOneReadOneReplacement)
{
    WriteBytes(m_strPath, "; mine\n[S]\nK0=old\n");
    // The inode number tells a replaced file from a rewritten one. Rewriting in place keeps it,
    // while a new file that is built beside the old one must have another.
    struct stat before;
    ASSERT_EQ(stat(m_strPath.c_str(), &before), 0);
    {
        CProfileSession session(m_strPath);
        ASSERT_TRUE(session.IsOpen()) << session.GetError();
        EXPECT_EQ(session.GetImage().GetString("S", "K0", ""), "old");
        for (int i = 0; i < kKeys; ++i)
            ASSERT_TRUE(session.WriteString("S", "K" + std::to_string(i), "new"));
        // K59 is the last key the loop wrote, kKeys - 1, so a smaller kKeys would make this lookup
        // fail.
        EXPECT_EQ(session.GetImage().GetString("S", "K59", ""), "new");
        // Nothing reaches the disk before the commit.
        EXPECT_EQ(ReadBytes(m_strPath), "; mine\n[S]\nK0=old\n");
        ASSERT_TRUE(session.Commit());
        struct stat after;
        ASSERT_EQ(stat(m_strPath.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino); // replaced, not rewritten in place
        EXPECT_TRUE(session.Commit());          // nothing more to write
        struct stat again;
        ASSERT_EQ(stat(m_strPath.c_str(), &again), 0);
        EXPECT_EQ(again.st_ino, after.st_ino);
    }
    EXPECT_EQ(CommonValue(m_strPath, "S"), "new");
    // rfind with position 0 can match only at the start, so this asks whether the file begins with
    // the text. It also fixes the order: K0 is changed where it stood and K1 follows it.
    EXPECT_EQ(ReadBytes(m_strPath).rfind("; mine\n[S]\nK0=new\nK1=new\n", 0), 0u);
    EXPECT_FALSE(HasTemporary(m_strFolder));
}

TEST_F(ProfileSessionTest, AKillAtAnyInstantLeavesOneWholeFile)
{
    // A long comment makes each save take long enough to be hit in its middle.
    WriteBytes(m_strPath, "; " + std::string(200000, 'x') + "\n");
    // All the keys must be there before the first kill. If a child dies before its first
    // replacement, the check then finds "0" throughout and not "missing".
    ASSERT_TRUE(SaveAll(m_strPath, "S", "0"));
    unsigned int nSeed = static_cast<unsigned int>(time(nullptr));
    int nKilledWithTemporary = 0;
    for (int nRound = 0; nRound < 40; ++nRound) {
        pid_t pid = fork();
        if (pid == 0) {
            // The loop has no end, so the child never returns into the test framework or the
            // fixture's cleanup; the parent's SIGKILL is what stops it.
            for (int nGeneration = 1;; ++nGeneration)
                SaveAll(m_strPath, "S", std::to_string(nGeneration));
        }
        // The remainder gives a delay from 0 to just under 30 milliseconds. The seed comes from
        // the clock, so the kills fall at other instants in each run.
        struct timespec delay = {0, static_cast<long>(rand_r(&nSeed) % 30000000)};
        nanosleep(&delay, nullptr);
        // SIGKILL cannot be caught, so no destructor in the child gets to tidy up. Waiting for the
        // child ensures that it is gone before the file is examined.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        std::string strValue = CommonValue(m_strPath, "S");
        ASSERT_NE(strValue, "mixed") << "round " << nRound;
        ASSERT_NE(strValue, "missing") << "round " << nRound;
        EXPECT_EQ(ReadBytes(m_strPath).rfind("; " + std::string(200000, 'x') + "\n[S]\n", 0), 0u);
        // Where a kill lands depends on timing, so this count is printed and never required to
        // reach some number.
        nKilledWithTemporary += HasTemporary(m_strFolder);
    }
    std::cout << nKilledWithTemporary << " of 40 kills hit a save after its temporary file\n";
    // The killed children must leave neither a lock that holds up this save nor a temporary file
    // that outlives it.
    ASSERT_TRUE(SaveAll(m_strPath, "S", "last"));
    EXPECT_EQ(CommonValue(m_strPath, "S"), "last");
    EXPECT_FALSE(HasTemporary(m_strFolder)) << nKilledWithTemporary << " kills left one";
}

TEST_F(ProfileSessionTest, TwoProgramsSavingAtOnceLoseNoKey)
{
    int fdGo[2];
    ASSERT_EQ(pipe(fdGo), 0);
    // Each child owns one section, but every save replaces the whole file. If a save of Second
    // read the file before First wrote round 20 and replaced it afterwards, First would fall back
    // to 19 and the last checks would show it.
    const char* const apszSections[] = {"First", "Second"};
    std::vector<pid_t> pids;
    for (const char* pszSection : apszSections) {
        pid_t pid = fork();
        if (pid == 0) {
            // The read below ends when every write end of the pipe is closed. A child that kept
            // its own copy would wait for itself for ever.
            close(fdGo[1]);
            char ch;
            (void)!read(fdGo[0], &ch, 1);
            // SaveAll stands to the left of the &&, so all twenty rounds run even after one has
            // failed, and the failure is still remembered.
            bool bOk = true;
            for (int nRound = 1; nRound <= 20; ++nRound)
                bOk = SaveAll(m_strPath, pszSection, std::to_string(nRound)) && bOk;
            // _exit ends the child here. Returning would run TearDown in the child and delete the
            // folder that the parent and the other child still use.
            _exit(bOk ? 0 : 1);
        }
        pids.push_back(pid);
    }
    close(fdGo[0]);
    close(fdGo[1]); // both go at once
    for (pid_t pid : pids) {
        int nStatus = -1;
        waitpid(pid, &nStatus, 0);
        EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
    }
    EXPECT_EQ(CommonValue(m_strPath, "First"), "20");
    EXPECT_EQ(CommonValue(m_strPath, "Second"), "20");
}

// What is never replaced: the file stays byte for byte, and one line on standard error says so.
// Another program that rewrites the file in place, a line at a time, as a save or a read of
// ours comes along: none of its lines is lost, and the save's own keys are in the file after.
TEST_F(ProfileSessionTest, AnotherProgramsRewriteInPlaceLosesNoLine)
{
    constexpr int kForeign = 200;
    std::string strForeign;
    for (int i = 0; i < kForeign; ++i)
        strForeign += "Foreign" + std::to_string(i) + "=a line of another program\n";
    // The session may have read the file before the other program empties it, or be opened while
    // the rewrite is under way; the third case only reads during the rewrite. All three need the
    // foreign lines complete.
    enum class When { SessionOpenedBefore, SessionOpenedDuring, ReadDuring };
    for (When when : {When::SessionOpenedBefore, When::SessionOpenedDuring, When::ReadDuring}) {
        const int nCase = static_cast<int>(when);
        WriteBytes(m_strPath, "[Variable]\nA=0\n");
        {
            // A read lease is granted only while no one has the file open for writing, so getting
            // one here shows that the file system can answer that question. The lease is given
            // back at once, and the descriptor is closed before any skip or fork.
            int fd = open(m_strPath.c_str(), O_RDONLY);
            ASSERT_GE(fd, 0);
            bool bLeases = fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
            fcntl(fd, F_SETLEASE, F_UNLCK);
            close(fd);
            if (!bLeases)
                GTEST_SKIP() << "this file system cannot tell who has a file open for writing";
        }
        // Two pipes make a handshake: fdGo tells the child to start, and fdOpened reports that it
        // has the file open and emptied. Without the answer our save could finish before the
        // rewrite began, and the case would prove nothing.
        int fdGo[2], fdOpened[2];
        ASSERT_EQ(pipe(fdGo), 0);
        ASSERT_EQ(pipe(fdOpened), 0);
        pid_t pid = fork();
        if (pid == 0) {
            char ch;
            (void)!read(fdGo[0], &ch, 1);
            // O_TRUNC empties the same inode, and the child goes on writing to that inode. If a
            // save put a new file under the name meanwhile, the remaining lines would go to the
            // old inode and vanish with it.
            int fd = open(m_strPath.c_str(), O_WRONLY | O_TRUNC);
            (void)!write(fdOpened[1], "o", 1);
            std::string strLine;
            for (int i = 0; i < kForeign; ++i) {
                strLine = "Foreign" + std::to_string(i) + "=a line of another program\n";
                (void)!write(fd, strLine.data(), strLine.size());
                // 200 pauses of at least a millisecond keep the file open for at least 0.2
                // seconds, long enough for our save or read to begin with lines still to come.
                usleep(1000);
            }
            _exit(close(fd) == 0 ? 0 : 1);
        }
        auto startWriter = [&] {
            char ch;
            (void)!write(fdGo[1], "g", 1);
            (void)!read(fdOpened[0], &ch, 1); // it has the file open, truncated
        };
        std::string strRead;
        if (when == When::SessionOpenedBefore) {
            CProfileSession session(m_strPath);
            ASSERT_TRUE(session.WriteString("Variable", "A", "1"));
            startWriter();
            // The image read at opening holds A=0 and none of the foreign lines. Commit has to
            // apply the change to the file as the other program leaves it, not write out that
            // older image.
            EXPECT_TRUE(session.Commit());
        } else if (when == When::SessionOpenedDuring) {
            startWriter();
            EXPECT_TRUE(CProfileStore(m_strPath).WriteString("Variable", "A", "1"));
        } else {
            startWriter();
            // The bytes are copied into strRead within this statement, while the pointer returned
            // by Read is still alive.
            strRead = CProfileStore(m_strPath).Read()->GetBytes();
        }
        int nStatus = -1;
        waitpid(pid, &nStatus, 0);
        EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
        for (int fd : {fdGo[0], fdGo[1], fdOpened[0], fdOpened[1]})
            close(fd);
        if (when == When::ReadDuring) {
            EXPECT_EQ(strRead, strForeign) << nCase;
        } else {
            // The truncation removed [Variable] along with A=0, so the save has to add the section
            // again, behind the 200 foreign lines.
            EXPECT_EQ(ReadBytes(m_strPath), strForeign + "[Variable]\nA=1\n") << nCase;
        }
    }
}

// Replacing the file parts it from its other hard links: said once, and the save is made.
TEST_F(ProfileSessionTest, AHardLinkedFileIsReplacedWithAWord)
{
    const std::string strOther = m_strFolder + "/other name";
    WriteBytes(m_strPath, "[S]\nK=1\n");
    ASSERT_EQ(link(m_strPath.c_str(), strOther.c_str()), 0);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(CProfileStore(m_strPath).WriteString("S", "K", "2"));
    // Linking the old file back under the path gives the second save the same situation as the
    // first. A message for each save would make two lines, where one is expected.
    ASSERT_EQ(unlink(m_strPath.c_str()), 0);
    ASSERT_EQ(link(strOther.c_str(), m_strPath.c_str()), 0);
    EXPECT_TRUE(CProfileStore(m_strPath).WriteString("S", "K", "3"));
    std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(strErr.begin(), strErr.end(), '\n'), 1) << strErr;
    EXPECT_NE(strErr.find(m_strPath + " has other hard links"), std::string::npos) << strErr;
    EXPECT_EQ(ReadBytes(m_strPath), "[S]\nK=3\n");
    // Both saves put a new file under m_strPath, so the other name still leads to the first inode
    // with K=1.
    EXPECT_EQ(ReadBytes(strOther), "[S]\nK=1\n");
}

TEST_F(ProfileSessionTest, FilesThatAreNotOursToReplaceStayAsTheyAre)
{
    const std::string strBefore = "[S]\nK=1\n";
    struct Case {
        const char* pszWhat;
        bool bNeedsRoot;
    };
    const Case cases[] = {{"read-only", false}, {"other user", true}, {"link to other user", true}};
    for (const Case& c : cases) {
        std::string strWhat = c.pszWhat;
        // Only root can give a file to another user. Just these rows are passed over, so the
        // read-only row still runs for an ordinary user.
        if (c.bNeedsRoot && geteuid() != 0) {
            std::cout << "skipped without root: " << strWhat << "\n";
            continue;
        }
        unlink(m_strPath.c_str());
        // This "passwd" is a file in the test's own folder. The later checks look at strTarget,
        // which is the path itself except in the link row.
        std::string strTarget =
            strWhat == "link to other user" ? m_strFolder + "/passwd" : m_strPath;
        WriteBytes(strTarget, strBefore);
        // A lock file left by an earlier row would spoil the check below that none appears beside
        // another user's file.
        unlink((strTarget + ".lock").c_str());
        if (strTarget != m_strPath) {
            ASSERT_EQ(symlink(strTarget.c_str(), m_strPath.c_str()), 0);
        }
        if (strWhat == "read-only") {
            // Replacing a file by rename takes write permission on the folder, not on the file, so
            // mode 0444 would not prevent it. The refusal has to come from looking at the file's
            // mode.
            ASSERT_EQ(chmod(strTarget.c_str(), 0444), 0);
        } else {
            ASSERT_EQ(chown(strTarget.c_str(), 65534, 65534), 0); // a throw-away user
        }
        struct stat before;
        ASSERT_EQ(stat(strTarget.c_str(), &before), 0);
        testing::internal::CaptureStderr();
        // Another user's file is not read either: its variables and functions are not the user's.
        const bool bReadable = strWhat == "read-only";
        EXPECT_EQ(CProfileStore(m_strPath).GetString("S", "K", "none"), bReadable ? "1" : "none");
        CProfileSession session(m_strPath);
        if (bReadable) {
            EXPECT_EQ(session.GetImage().GetString("S", "K", ""), "1");
        }
        session.WriteString("S", "K", "2");
        EXPECT_FALSE(session.Commit()) << strWhat;
        EXPECT_FALSE(session.Commit()) << strWhat;
        std::string strErr = testing::internal::GetCapturedStderr();
        // The read-only file is read without a word, and its two refused commits share one line.
        // For another user's file there is one line for reading and one for saving, although each
        // is tried twice.
        EXPECT_EQ(std::count(strErr.begin(), strErr.end(), '\n'), bReadable ? 1 : 2) << strErr;
        EXPECT_NE(strErr.find(strTarget), std::string::npos) << strErr;
        EXPECT_EQ(ReadBytes(strTarget), strBefore) << strWhat;
        struct stat after;
        ASSERT_EQ(stat(strTarget.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << strWhat;
        EXPECT_EQ(after.st_uid, before.st_uid) << strWhat;
        EXPECT_FALSE(HasTemporary(m_strFolder)) << strWhat;
        if (strWhat != "read-only") { // nothing of ours made beside another user's file
            EXPECT_NE(access((strTarget + ".lock").c_str(), F_OK), 0) << strWhat;
        }
    }
    // Nor in another user's folder, even where the file does not exist yet.
    if (geteuid() == 0) {
        std::string strTheirs = m_strFolder + "/theirs";
        ASSERT_EQ(mkdir(strTheirs.c_str(), 0755), 0);
        // Root could create files here whatever the mode says, so the refusal has to rest on who
        // owns the folder.
        ASSERT_EQ(chown(strTheirs.c_str(), 65534, 65534), 0);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(CProfileStore(strTheirs + "/MIRVANE.INI").WriteString("S", "K", "1"));
        std::string strErr = testing::internal::GetCapturedStderr();
        EXPECT_NE(strErr.find(strTheirs + " belongs to another user"), std::string::npos) << strErr;
        DIR* pDir = opendir(strTheirs.c_str());
        // Names that begin with a dot are not counted, which leaves out "." and "..". The settings
        // file, its lock or a temporary file named after it would each count.
        int nEntries = 0;
        while (dirent* pEntry = pDir ? readdir(pDir) : nullptr)
            nEntries += pEntry->d_name[0] != '.';
        if (pDir)
            closedir(pDir);
        EXPECT_EQ(nEntries, 0);
    }
}

// A user made for the test (as root), removed again at its end.
class TestUser {
public:
    // An account that already has this name is used as it is and still deleted by the destructor,
    // so the name must belong to the test alone.
    explicit TestUser(const char* pszName) : m_strName(pszName)
    {
        std::string strAdd = "useradd --system --no-create-home --shell /usr/sbin/nologin "
                             "--user-group " +
                             m_strName + " 2>/dev/null";
        // Another program may hold the user database's lock for a moment.
        for (int nTry = 0; nTry < 50 && getpwnam(pszName) == nullptr; ++nTry) {
            // The loop asks getpwnam and not useradd whether the user exists. Fifty tries with a
            // tenth of a second between them give up after about five seconds, leaving both ids at
            // 0.
            if (std::system(strAdd.c_str()) != 0)
                usleep(100000);
        }
        if (const passwd* pPw = getpwnam(pszName)) {
            m_uid = pPw->pw_uid;
            m_gid = pPw->pw_gid;
        }
    }
    ~TestUser()
    {
        if (IsMade())
            (void)!std::system(("userdel " + m_strName + " 2>/dev/null").c_str());
    }
    // 0 is root's id and so can mark "no user". Check this before RunAs: with the ids still 0, the
    // child would run the function as root.
    bool IsMade() const { return m_uid != 0; }
    uid_t Uid() const { return m_uid; }
    gid_t Gid() const { return m_gid; }

    // Runs fn as the user in a child process: its result, and what it said on stderr.
    bool RunAs(const std::function<bool()>& fn, std::string& strErr) const
    {
        // The child works on a copy of the memory, so whatever fn assigns is lost to the caller.
        // Only its bool, sent as the exit status, and its standard error, sent through this pipe,
        // come back.
        int fdErr[2];
        if (pipe(fdErr) != 0)
            return false;
        pid_t pid = fork();
        if (pid == 0) {
            dup2(fdErr[1], 2);
            close(fdErr[0]);
            // The order matters: once setuid has given up root, the process may no longer change
            // its groups. Exit status 0 stands for true, 1 for false and 2 for a change of user
            // that failed, so that a failed change is not taken for a refusal by fn.
            bool bDropped = setgroups(0, nullptr) == 0 && setgid(m_gid) == 0 && setuid(m_uid) == 0;
            _exit(bDropped ? (fn() ? 0 : 1) : 2);
        }
        // While the parent held this write end, the read loop would never reach the end of the
        // pipe.
        close(fdErr[1]);
        strErr.clear();
        char buffer[4096];
        // The pipe is emptied before the wait. A child with more to say than the pipe holds would
        // block in its write, and a parent already waiting for it would never return.
        for (ssize_t n; (n = read(fdErr[0], buffer, sizeof buffer)) > 0;)
            strErr.append(buffer, static_cast<size_t>(n));
        close(fdErr[0]);
        int nStatus = -1;
        waitpid(pid, &nStatus, 0);
        EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) != 2) << "could not become the user";
        return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
    }

private:
    std::string m_strName;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

// Another user's link must not choose which of the user's files a save replaces.
TEST_F(ProfileSessionTest, ALinkIsFollowedOnlyWhereNoOneElseCouldHavePlantedIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to make a second user for the test";
    TestUser victim("mirvane-link-test");
    ASSERT_TRUE(victim.IsMade()) << "useradd failed";
    const uid_t kOther = 65534; // someone else: nobody
    // mkdtemp makes the folder with mode 0700 for root, and the test user could not get through it
    // to any of the folders below.
    ASSERT_EQ(chmod(m_strFolder.c_str(), 0755), 0);
    // The mode is set by chmod because the umask would take bits away from the one given to mkdir.
    // The checks are EXPECT since ASSERT cannot be used in a function that returns a value.
    auto makeFolder = [&](const std::string& strName, mode_t mode, uid_t uid, gid_t gid) {
        std::string strFolder = m_strFolder + "/" + strName;
        EXPECT_EQ(mkdir(strFolder.c_str(), 0700), 0);
        EXPECT_EQ(chown(strFolder.c_str(), uid, gid), 0);
        EXPECT_EQ(chmod(strFolder.c_str(), mode), 0);
        return strFolder;
    };
    const std::string strHome = makeFolder("home", 0700, victim.Uid(), victim.Gid());
    const std::string strOwn = makeFolder("home/config", 0700, victim.Uid(), victim.Gid());
    // Mode 01777 lets everyone create names in the folder, while the sticky bit lets only a name's
    // owner, the folder's owner or root remove them. Anyone could therefore put a link here under
    // the settings file's name.
    const std::string strSticky = makeFolder("x", 01777, victim.Uid(), victim.Gid());
    const std::string strTmp = makeFolder("tmp", 01777, 0, 0);
    const std::string strShared = makeFolder("shared", 0770, victim.Uid(), 65534);
    const std::string strRoots = makeFolder("etc", 0755, 0, 0);
    const std::string strTheirs = makeFolder("theirs", 0755, kOther, kOther);
    const std::string strTarget = strHome + "/.bashrc";
    const std::string strBefore = "echo mine\n";

    struct Case {
        const char* pszWhat;
        std::string strLink; // the settings file, a link to the target
        uid_t linkOwner;
        std::string strHop; // when not empty: a link of another user between the two
        bool bFollowed;
        std::string strFolderLink = ""; // when not empty: a link to the target's folder on the way
        uid_t folderLinkOwner = 0;
    };
    // In the rows that are followed, each link belongs to the user or to root and lies in a folder
    // that only its owner can write. Each refused row breaks one of these: a link belongs to
    // someone else, or it lies where others can write.
    const Case cases[] = {
        {"another user's link in the user's sticky folder", strSticky + "/MIRVANE.INI", kOther, "",
         false},
        {"another user's link in the shared sticky folder", strTmp + "/MIRVANE.INI", kOther, "",
         false},
        {"the user's own link in a folder all can write", strSticky + "/MIRVANE.INI", victim.Uid(),
         "", false},
        {"the user's own link in a folder a group can write", strShared + "/MIRVANE.INI",
         victim.Uid(), "", false},
        {"another user's link in the user's own folder", strOwn + "/MIRVANE.INI", kOther, "",
         false},
        {"the user's link to another user's link", strOwn + "/MIRVANE.INI", victim.Uid(),
         strTmp + "/hop", false},
        {"the user's own link in the user's own folder", strOwn + "/MIRVANE.INI", victim.Uid(), "",
         true},
        {"root's link in root's folder", strRoots + "/MIRVANE.INI", 0, "", true},
        // The other user can point their link anywhere, a folder of the user's own included.
        {"another user's folder link on the way", strOwn + "/MIRVANE.INI", victim.Uid(), "", false,
         strTheirs + "/x", kOther},
        {"the user's own folder link on the way", strOwn + "/MIRVANE.INI", victim.Uid(), "", true,
         strOwn + "/x", victim.Uid()},
    };
    for (const Case& c : cases) {
        // A row that was followed has changed the target, so each row puts back the same bytes and
        // owner.
        WriteBytes(strTarget, strBefore);
        ASSERT_EQ(chown(strTarget.c_str(), victim.Uid(), victim.Gid()), 0);
        // The chain is link to target, link to hop to target, or link to folder link and on to
        // .bashrc. No row sets both extras; if one did, the folder link would win.
        std::string strLinkTo = c.strHop.empty() ? strTarget : c.strHop;
        if (!c.strFolderLink.empty()) {
            ASSERT_EQ(symlink(strHome.c_str(), c.strFolderLink.c_str()), 0);
            // lchown changes the link itself. chown would follow it and give the user's home
            // folder away.
            ASSERT_EQ(lchown(c.strFolderLink.c_str(), c.folderLinkOwner, c.folderLinkOwner), 0);
            strLinkTo = c.strFolderLink + "/.bashrc";
        }
        if (!c.strHop.empty()) {
            ASSERT_EQ(symlink(strTarget.c_str(), c.strHop.c_str()), 0);
            ASSERT_EQ(lchown(c.strHop.c_str(), kOther, kOther), 0);
        }
        ASSERT_EQ(symlink(strLinkTo.c_str(), c.strLink.c_str()), 0);
        ASSERT_EQ(lchown(c.strLink.c_str(), c.linkOwner, c.linkOwner), 0);
        struct stat before;
        ASSERT_EQ(stat(strTarget.c_str(), &before), 0);

        std::string strErr;
        // What a reader sees through the link, and what a save does: both, or neither.
        bool bReadOrSaved = victim.RunAs(
            [&] {
                bool bReadThrough = !CProfileStore(c.strLink).Read()->GetBytes().empty();
                CProfileSession session(c.strLink);
                session.WriteString("Variable", "A", "1");
                bool bSaved = session.Commit();
                // The meaning turns with the row. For a followed link, true needs both the read
                // and the save; for a refused one, either makes it true, so the expected false
                // proves that neither happened.
                return c.bFollowed ? bReadThrough && bSaved : bReadThrough || bSaved;
            },
            strErr);
        EXPECT_EQ(bReadOrSaved, c.bFollowed) << c.pszWhat << ": " << strErr;
        if (c.bFollowed) {
            EXPECT_EQ(ReadBytes(strTarget), strBefore + "[Variable]\nA=1\n") << c.pszWhat;
            EXPECT_EQ(strErr, "") << c.pszWhat;
        } else {
            EXPECT_EQ(ReadBytes(strTarget), strBefore) << c.pszWhat;
            struct stat after;
            ASSERT_EQ(stat(strTarget.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << c.pszWhat;
            EXPECT_NE(access((strTarget + ".lock").c_str(), F_OK), 0) << c.pszWhat;
            EXPECT_NE(access((c.strLink + ".lock").c_str(), F_OK), 0) << c.pszWhat;
            EXPECT_FALSE(HasTemporary(strHome)) << c.pszWhat;
            EXPECT_EQ(std::count(strErr.begin(), strErr.end(), '\n'), 2) << strErr;
            EXPECT_NE(strErr.find("the settings were not read: "), std::string::npos) << strErr;
            EXPECT_NE(strErr.find("the settings were not saved: "), std::string::npos) << strErr;
            // The message must name the link that caused the refusal: the hop or the folder link
            // where the row has one, otherwise the settings link.
            std::string strBlamed = !c.strHop.empty()          ? c.strHop
                                    : !c.strFolderLink.empty() ? c.strFolderLink
                                                               : c.strLink;
            EXPECT_NE(strErr.find(strBlamed), std::string::npos) << strErr;
        }
        unlink(c.strLink.c_str());
        if (!c.strFolderLink.empty())
            unlink(c.strFolderLink.c_str());
        if (!c.strHop.empty())
            unlink(c.strHop.c_str());
        // Rows reuse the same link paths, and symlink fails on a name that exists, so the links
        // are removed. The lock goes too, or a refused row would find the one a followed row left.
        unlink((strTarget + ".lock").c_str());
    }
}

// A link into the process file system names whatever the program has open: its own lock,
// say. It is never followed, for reading or for saving.
TEST_F(ProfileSessionTest, ALinkToAnOpenFileOfTheProgramIsNeverFollowed)
{
    const std::string strLock = m_strFolder + "/held.lock";
    WriteBytes(strLock, "held\n");
    // If this descriptor is 5, /proc/self/fd/5 leads to held.lock, and a save that followed it
    // would put settings into the lock file.
    int fd = open(strLock.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    testing::internal::CaptureStderr(); // each reason is said once
    for (const std::string strVia : {"/proc/self/fd/", "/dev/fd/"}) {
        std::string strTarget = strVia + std::to_string(fd);
        if (access(strTarget.c_str(), F_OK) != 0) {
            std::cout << "skipped, not here: " << strTarget << "\n";
            continue;
        }
        unlink(m_strPath.c_str());
        ASSERT_EQ(symlink(strTarget.c_str(), m_strPath.c_str()), 0);
        EXPECT_EQ(CProfileStore(m_strPath).GetString("S", "K", "none"), "none") << strVia;
        EXPECT_FALSE(CProfileStore(m_strPath).WriteString("S", "K", "1")) << strVia;
        EXPECT_EQ(ReadBytes(strLock), "held\n") << strVia;
    }
    std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_NE(strErr.find("not read: /proc/self is a link of the process file system"),
              std::string::npos)
        << strErr;
    EXPECT_NE(strErr.find("not saved: /proc/self is a link of the process file system"),
              std::string::npos)
        << strErr;
    close(fd);
}

TEST_F(ProfileSessionTest, WhatIsNoRegularFileIsNeitherReadNorReplaced)
{
    const char* const apszKinds[] = {"fifo", "folder", "dangling link"};
    for (const char* pszKind : apszKinds) {
        std::string strKind = pszKind;
        // The kind before may have been a folder, which unlink cannot remove.
        std::system(("rm -rf '" + m_strPath + "'").c_str());
        if (strKind == "fifo")
            ASSERT_EQ(mkfifo(m_strPath.c_str(), 0600), 0);
        else if (strKind == "folder")
            ASSERT_EQ(mkdir(m_strPath.c_str(), 0700), 0);
        else
            ASSERT_EQ(symlink((m_strFolder + "/nowhere/x").c_str(), m_strPath.c_str()), 0);
        testing::internal::CaptureStderr();
        CProfileSession session(m_strPath); // must not block on the FIFO
        EXPECT_FALSE(session.IsOpen()) << strKind;
        session.WriteString("S", "K", "2");
        EXPECT_FALSE(session.Commit()) << strKind;
        std::string strErr = testing::internal::GetCapturedStderr();
        EXPECT_NE(strErr.find(m_strPath), std::string::npos) << strErr;
        struct stat st;
        // lstat describes the link itself; stat would fail on the dangling one.
        ASSERT_EQ(lstat(m_strPath.c_str(), &st), 0);
        EXPECT_EQ(strKind == "fifo", S_ISFIFO(st.st_mode));
        EXPECT_EQ(strKind == "folder", S_ISDIR(st.st_mode));
        // A save creates missing folders, so following the dangling link would show as a new
        // "nowhere".
        EXPECT_NE(access((m_strFolder + "/nowhere").c_str(), F_OK), 0);
    }
}

TEST_F(ProfileSessionTest, AFullDiskKeepsTheOldFile)
{
    m_strMount = m_strFolder + "/small";
    ASSERT_EQ(mkdir(m_strMount.c_str(), 0700), 0);
    if (mount("tmpfs", m_strMount.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    // Set straight after the mount, so that TearDown detaches it even when an assertion below ends
    // the test early.
    m_bMounted = true;
    std::string strPath = m_strMount + "/MIRVANE.INI";
    // The old file and its replacement each need about 40000 bytes, together more than the 65536
    // the mount holds. The old one fits, and the new one runs out of room while it is being
    // written.
    const std::string strBefore = "[S]\nK=" + std::string(40000, 'a') + "\n";
    WriteBytes(strPath, strBefore);
    ASSERT_EQ(ReadBytes(strPath), strBefore);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CProfileStore(strPath).WriteString("S", "K", std::string(40000, 'b')));
    std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_NE(strErr.find(std::strerror(ENOSPC)), std::string::npos) << strErr;
    EXPECT_EQ(ReadBytes(strPath), strBefore);
    EXPECT_FALSE(HasTemporary(m_strMount));
    // With room again the save goes through.
    EXPECT_TRUE(CProfileStore(strPath).WriteString("S", "K", "b"));
    EXPECT_EQ(ReadBytes(strPath), "[S]\nK=b\n");
}

} // namespace
