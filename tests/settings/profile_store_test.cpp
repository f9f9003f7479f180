/*
 * Checks CProfileStore against real files in a temporary folder: how a value is found in the text,
 * which bytes a write may change, and when an image in memory may stand in for the file. The tests
 * put exact bytes on disk, call the store, and compare the value it returns or the whole file
 * afterwards. Tests of parsing and writing use tables with a new store for each row, while tests
 * of kept images hold on to one store as the file changes beneath it. CProfileSession comes in
 * where pending changes must be told from committed ones.
 */
#include "settings/profile_file.h"
#include "settings/profile_session.h"
#include "settings/profile_store.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string strTemplate = ::testing::TempDir() + "profile_store_XXXXXX";
        ASSERT_NE(mkdtemp(&strTemplate[0]), nullptr);
        m_strFolder = strTemplate;
        m_strPath = m_strFolder + "/MIRVANE.INI";
    }
    void TearDown() override
    {
        std::string strCommand = "rm -rf '" + m_strFolder + "'";
        ASSERT_EQ(std::system(strCommand.c_str()), 0);
    }

    // Lists every name except "." and "..", hidden ones included. readdir promises no order, so a
    // caller that compares the whole list has to sort it first.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> entries;
        DIR* pDir = opendir(m_strFolder.c_str());
        while (dirent* pEntry = pDir ? readdir(pDir) : nullptr)
            if (std::string(pEntry->d_name) != "." && std::string(pEntry->d_name) != "..")
                entries.push_back(pEntry->d_name);
        if (pDir)
            closedir(pDir);
        return entries;
    }

    std::string m_strFolder;
    std::string m_strPath;
};

struct StringCase {
    const char* pszFile;
    const char* pszSection;
    const char* pszKey;
    const char* pszExpected; // with the default "dflt"
};

TEST_F(ProfileStoreTest, GetStringFollowsTheInitialisationFileRules)
{
    // Names match without regard to case, with the blanks around them ignored. The first of two
    // equal keys wins, yet a section without the key does not end the search: [S] with only A,
    // then [s] with K=2, gives 2. Quotes are removed only as a matching pair, so "x' keeps both
    // marks. A semicolon starts a comment at the head of a line but is plain text inside a value.
    // K alone is no key, while K= is a key with an empty value.
    const StringCase cases[] = {
        {"[Sec]\nKey=Value\n", "Sec", "Key", "Value"},
        {"[sEC]\nkEY=v\n", "Sec", "Key", "v"},
        {"  [ Sec ]  \n  Key  =  v w  \n", "Sec", "Key", "v w"},
        {"[S]\nK=\"  q  \"\n", "S", "K", "  q  "},
        {"[S]\nK='x'\n", "S", "K", "x"},
        {"[S]\nK=\"x'\n", "S", "K", "\"x'"},
        {"[S]\nK=\"\n", "S", "K", "\""},
        {"[S]\nK=\"\"\n", "S", "K", ""},
        {"[S]\r\nK=v\r\n", "S", "K", "v"},
        {"[S]\nK=1\nK=2\n", "S", "K", "1"},
        {"[S]\nA=1\n[T]\nK=9\n[s]\nK=2\n", "S", "K", "2"},
        {"[T]\nK=1\n[S]\nJ=2\n", "S", "K", "dflt"},
        {"[S]\n;K=1\n", "S", "K", "dflt"},
        {"K=1\n[S]\n", "S", "K", "dflt"},
        {"[S]\nK\n", "S", "K", "dflt"},
        {"[S]\nK=\n", "S", "K", ""},
        {"[S]\nK=v", "S", "K", "v"},
        {"[S]\nK=v\r", "S", "K", "v"},
        {"[S]\nK=a=b\n", "S", "K", "a=b"},
        {"[S]\nK=1 ; not a comment\n", "S", "K", "1 ; not a comment"},
        {"\xEF\xBB\xBF[S]\nK=v\n", "S", "K", "v"},
        {"[Window Position]\nX Position=5\n", " Window Position ", " X Position ", "5"},
        {"[S]\nK=v\n", "S", "K=v", "dflt"},
    };
    for (const StringCase& c : cases) {
        WriteBytes(m_strPath, c.pszFile);
        EXPECT_EQ(CProfileStore(m_strPath).GetString(c.pszSection, c.pszKey, "dflt"), c.pszExpected)
            << "file: " << c.pszFile;
    }
}

TEST_F(ProfileStoreTest, MissingFileGivesDefaults)
{
    CProfileStore store(m_strPath);
    EXPECT_EQ(store.GetString("S", "K", "dflt"), "dflt");
    EXPECT_EQ(store.GetInt("S", "K", -3), -3);
}

struct IntCase {
    const char* pszValueLine; // the line of key K in section S, or nullptr for no such line
    int nExpected;            // with the default 77
};

TEST_F(ProfileStoreTest, GetIntReadsLeadingSignedDecimal)
{
    // A value that is there but starts with no number gives 0, while an empty or absent one gives
    // the default 77. Blanks and a pair of quotes are passed over first, so ' 8' gives 8. Reading
    // stops at the first character that does not fit: 0x10 gives 0 and 1.9 gives 1. Numbers beyond
    // the range of int stop at INT_MAX or INT_MIN.
    const IntCase cases[] = {
        {"K=12", 12},
        {"K=12abc", 12},
        {"K=abc", 0},
        {"K=-7", -7},
        {"K=+5", 5},
        {"K=  42 ", 42},
        {"K=\"3\"", 3},
        {"K=' 8'", 8},
        {"K=0x10", 0},
        {"K=2", 2},
        {"K=- 1", 0},
        {"K=1.9", 1},
        {"K=99999999999", INT_MAX},
        {"K=-99999999999", INT_MIN},
        {"K=-2147483648", INT_MIN},
        {"K=", 77},
        {nullptr, 77},
    };
    for (const IntCase& c : cases) {
        // The row without K still writes J=1, so the section exists and only the key is missing.
        WriteBytes(m_strPath,
                   std::string("[S]\n") + (c.pszValueLine ? c.pszValueLine : "J=1") + "\n");
        EXPECT_EQ(CProfileStore(m_strPath).GetInt("S", "K", 77), c.nExpected)
            << "line: " << (c.pszValueLine ? c.pszValueLine : "(absent)");
    }
}

struct WriteCase {
    const char* pszBefore; // nullptr: no file
    const char* pszSection;
    const char* pszKey;
    const char* pszValue;
    const char* pszAfter;
};

// Each row compares the whole file, so a comment, blank line or line end disturbed elsewhere fails
// it just as a wrong value does.
TEST_F(ProfileStoreTest, WriteStringChangesOnlyItsOwnLine)
{
    // A changed line keeps the file's spelling of the key but loses its blanks: "  key = 1"
    // becomes "key=2". A new key follows the last key line of the first matching section, ahead of
    // trailing comments and blank lines; a new section goes to the end. Added lines take the
    // file's CRLF or LF, and a last line without an end is given one. Each line-break character in
    // a value becomes a space, so CRLF leaves two. Names are trimmed, values are not.
    const WriteCase cases[] = {
        {nullptr, "S", "K", "v", "[S]\nK=v\n"},
        {"; top\n[S]\nA=1\n; mid\nK=old\n\n[T]\nX=9\n", "S", "K", "new",
         "; top\n[S]\nA=1\n; mid\nK=new\n\n[T]\nX=9\n"},
        {"[sec]\n  key = 1\n", "Sec", "Key", "2", "[sec]\nkey=2\n"},
        {"[S]\nK=1\nK=2\n", "S", "K", "3", "[S]\nK=3\nK=2\n"},
        {"[S]\nA=1\n; note\n\n[T]\nB=2\n", "S", "C", "3", "[S]\nA=1\nC=3\n; note\n\n[T]\nB=2\n"},
        {"[S]\n\n[T]\n", "S", "K", "v", "[S]\nK=v\n\n[T]\n"},
        {"junk\n[T]\nB=2\n", "S", "K", "v", "junk\n[T]\nB=2\n[S]\nK=v\n"},
        {"[T]\nB=2", "S", "K", "v", "[T]\nB=2\n[S]\nK=v\n"},
        {"[S]\nA=1\r", "S", "B", "2", "[S]\nA=1\r\nB=2\n"},
        {"[S]\r\nA=1\r\n", "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n"},
        {"[T]\r\n;c\r\n", "S", "K", "v", "[T]\r\n;c\r\n[S]\r\nK=v\r\n"},
        {"[S]\nA=1\n[T]\n[S]\nB=2\n", "S", "C", "3", "[S]\nA=1\nC=3\n[T]\n[S]\nB=2\n"},
        {"[S]\nA=1\n[T]\n[S]\nB=2\n", "S", "B", "3", "[S]\nA=1\n[T]\n[S]\nB=3\n"},
        {nullptr, "S", "K", "a\r\nb\nc", "[S]\nK=a  b c\n"},
        {nullptr, "S", "K", "\"q\"", "[S]\nK=\"q\"\n"},
        {nullptr, "S", "K", "", "[S]\nK=\n"},
        {nullptr, " S ", " K ", " v ", "[S]\nK= v \n"},
    };
    for (const WriteCase& c : cases) {
        // Without this, a row that expects no file would start with what the row before it wrote.
        unlink(m_strPath.c_str());
        if (c.pszBefore)
            WriteBytes(m_strPath, c.pszBefore);
        EXPECT_TRUE(CProfileStore(m_strPath).WriteString(c.pszSection, c.pszKey, c.pszValue));
        EXPECT_EQ(ReadBytes(m_strPath), c.pszAfter)
            << "before: " << (c.pszBefore ? c.pszBefore : "(none)");
    }
}

TEST_F(ProfileStoreTest, WrittenValuesReadBackByThePlatformRules)
{
    CProfileStore store(m_strPath);
    ASSERT_TRUE(store.WriteInt("Option", "Resident", -12));
    // The quotes are written as given, and reading takes a matching pair off again. A value that
    // has its own quotes therefore comes back without them.
    ASSERT_TRUE(store.WriteString("S", "Quoted", "'q'"));
    ASSERT_TRUE(store.WriteString("S", "Japanese", "ミルヴァン３号"));
    EXPECT_EQ(store.GetInt("option", "RESIDENT", 0), -12);
    EXPECT_EQ(store.GetString("S", "Quoted", ""), "q");
    EXPECT_EQ(store.GetString("s", "japanese", ""), "ミルヴァン３号");
}

TEST_F(ProfileStoreTest, NamesThatCannotBeStoredAreRefused)
{
    // Each name would be read back as something else: "]" ends the section name early, "=" ends
    // the key, a leading "[" or ";" turns the line into a header or a comment, and a line break
    // splits it. Names that are empty, or blank and so trimmed to nothing, are refused as well.
    const char* const names[][2] = {
        {"a]b", "K"}, {"", "K"},     {"a\nb", "K"}, {"S", "a=b"}, {"S", ""},
        {"S", "  "},  {"S", "a\rb"}, {"S", "[K"},   {"S", ";K"},
    };
    WriteBytes(m_strPath, "[S]\nK=1\n");
    for (const auto& name : names) {
        EXPECT_FALSE(CProfileStore(m_strPath).WriteString(name[0], name[1], "v"))
            << name[0] << "/" << name[1];
        EXPECT_EQ(ReadBytes(m_strPath), "[S]\nK=1\n");
    }
}

TEST_F(ProfileStoreTest, EveryReadSeesTheFileAsItIsNow)
{
    // The two contents have the same size and are written moments apart, so neither the size nor a
    // coarse timestamp is enough to tell the store that its first answer is out of date.
    CProfileStore store(m_strPath);
    WriteBytes(m_strPath, "[S]\nK=1\n");
    EXPECT_EQ(store.GetInt("S", "K", 0), 1);
    WriteBytes(m_strPath, "[S]\nK=2\n");
    EXPECT_EQ(store.GetInt("S", "K", 0), 2);
}

// The image kept between reads never stands in for a file that changed since.
TEST_F(ProfileStoreTest, AKeptImageNeverHidesAChange)
{
    CProfileStore store(m_strPath);
    // utimensat takes the access time first and the modification time second; both are set an hour
    // back.
    struct timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    struct timespec pause = {0, 50000000}; // beyond the file system's timestamp granularity

    // Read when long unchanged (and so kept), then rewritten in place at the same size with
    // its old modification time put back.
    WriteBytes(m_strPath, "[S]\nK=1\n");
    ASSERT_EQ(utimensat(AT_FDCWD, m_strPath.c_str(), anHourAgo, 0), 0);
    EXPECT_EQ(store.GetInt("S", "K", 0), 1);
    WriteBytes(m_strPath, "[S]\nK=2\n");
    // Size, inode and modification time now match those of the first read. The change time still
    // differs, because utimensat cannot set it and itself moves it to now.
    ASSERT_EQ(utimensat(AT_FDCWD, m_strPath.c_str(), anHourAgo, 0), 0);
    EXPECT_EQ(store.GetInt("S", "K", 0), 2);

    // Written by this program, then replaced by another one, or rewritten in place.
    ASSERT_TRUE(store.WriteInt("S", "K", 3));
    EXPECT_EQ(store.GetInt("S", "K", 0), 3);
    WriteBytes(m_strFolder + "/other", "[S]\nK=4\n");
    // The rename puts a different inode under the path, again with the same size as the file the
    // store wrote.
    ASSERT_EQ(rename((m_strFolder + "/other").c_str(), m_strPath.c_str()), 0);
    EXPECT_EQ(store.GetInt("S", "K", 0), 4);
    ASSERT_TRUE(store.WriteInt("S", "K", 5));
    EXPECT_EQ(store.GetInt("S", "K", 0), 5);
    nanosleep(&pause, nullptr);
    WriteBytes(m_strPath, "[S]\nK=6\n");
    EXPECT_EQ(store.GetInt("S", "K", 0), 6);

    // A change a session makes after its commit is not on disk, so no reader sees it.
    CProfileSession session(m_strPath);
    session.WriteInt("S", "K", 7);
    ASSERT_TRUE(session.Commit());
    EXPECT_EQ(store.GetInt("S", "K", 0), 7);
    // The session still holds 8 as a pending change, but the store must go on answering with the 7
    // that is on disk.
    session.WriteInt("S", "K", 8);
    EXPECT_EQ(store.GetInt("S", "K", 0), 7);
}

// A file written a moment ago by another program is read once, not at every read: once the
// clock the file system stamps changes with has passed its last change, a later change would
// show in its times. What the program itself wrote is never read back.
TEST_F(ProfileStoreTest, AFileJustWrittenIsReadOnce)
{
    WriteBytes(m_strPath, "[S]\nK=1\n");
    struct stat st;
    ASSERT_EQ(stat(m_strPath.c_str(), &st), 0);
    // Until the clock has passed the file's last change, another write could carry the same
    // timestamp and the store would have reason to read again. The pointer comparison below is
    // meaningful only after this wait.
    while (!CProfileFile::IsSettledBefore(st, CProfileFile::FileClock()))
        usleep(1000);
    CProfileStore store(m_strPath);
    std::shared_ptr<const CProfileImage> pFirst = store.Read();
    // Compares pointers, not text: the same image object means that the file was not read anew.
    // pFirst keeps the first image alive, so a second one could not turn up at the same address.
    EXPECT_EQ(store.Read(), pFirst);
    EXPECT_EQ(pFirst->GetString("S", "K", ""), "1");
    ASSERT_TRUE(store.WriteInt("S", "K", 2));
    // No wait is needed after the program's own write, since the image just written can be kept at
    // once.
    std::shared_ptr<const CProfileImage> pWritten = store.Read();
    EXPECT_EQ(store.Read(), pWritten);
    EXPECT_EQ(pWritten->GetString("S", "K", ""), "2");
}

// What a reader holds is the file as committed, whatever the session that wrote it does next.
TEST_F(ProfileStoreTest, AReaderNeverSeesWritesThatWereNotCommitted)
{
    // Changing a line, adding one and adding a section alter an image in different ways, and none
    // of them may reach an image that a reader already holds.
    const struct {
        const char* pszWhat;
        const char* pszSection;
        const char* pszKey;
    } cases[] = {
        {"the same key", "S", "K"},
        {"a new key", "S", "New"},
        {"a new section", "New", "K"},
    };
    for (const auto& c : cases) {
        unlink(m_strPath.c_str());
        CProfileStore store(m_strPath);
        CProfileSession session(m_strPath);
        ASSERT_TRUE(session.WriteString("S", "K", "committed"));
        ASSERT_TRUE(session.Commit());
        std::shared_ptr<const CProfileImage> pReader = store.Read();
        ASSERT_EQ(pReader->GetString("S", "K", ""), "committed");
        // pReader was taken before this write and pLater is taken after it. If the session went on
        // editing an image it shared with readers, the first would change in its holder's hands;
        // the second must not pick up the pending value either.
        ASSERT_TRUE(session.WriteString(c.pszSection, c.pszKey, "NOT-COMMITTED"));
        std::shared_ptr<const CProfileImage> pLater = store.Read();
        for (const auto& pImage : {pReader, pLater}) {
            EXPECT_EQ(pImage->GetString("S", "K", ""), "committed") << c.pszWhat;
            // Only the first row asks for the key that was committed. The other two ask for one
            // that exists only in the session, so the default must come back.
            EXPECT_EQ(pImage->GetString(c.pszSection, c.pszKey, "absent"),
                      std::string(c.pszKey) == "K" && std::string(c.pszSection) == "S" ? "committed"
                                                                                       : "absent")
                << c.pszWhat;
            EXPECT_EQ(pImage->GetBytes(), "[S]\nK=committed\n") << c.pszWhat;
        }
        EXPECT_EQ(ReadBytes(m_strPath), "[S]\nK=committed\n") << c.pszWhat;
    }
}

TEST_F(ProfileStoreTest, RewriteKeepsModeAndLeavesNoTemporaryFile)
{
    WriteBytes(m_strPath, "[S]\nK=1\n");
    ASSERT_EQ(chmod(m_strPath.c_str(), 0640), 0);
    // A leftover under the temporary file's own name must neither stop the save nor still be there
    // after it.
    WriteBytes(m_strPath + ".tmp", "left by a killed save");
    ASSERT_TRUE(CProfileStore(m_strPath).WriteString("S", "K", "2"));
    struct stat st;
    ASSERT_EQ(stat(m_strPath.c_str(), &st), 0);
    // The mask keeps the permission bits with setuid, setgid and sticky, and drops the bits for
    // the file type.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    std::vector<std::string> entries = FolderEntries();
    std::sort(entries.begin(), entries.end());
    // The lock file is expected to stay behind after a save; the temporary file is not.
    EXPECT_EQ(entries, (std::vector<std::string>{"MIRVANE.INI", "MIRVANE.INI.lock"}));
}

TEST_F(ProfileStoreTest, MissingFoldersAreCreated)
{
    std::string strPath = m_strFolder + "/config/deeper/MIRVANE.INI";
    ASSERT_TRUE(CProfileStore(strPath).WriteInt("S", "K", 4));
    EXPECT_EQ(ReadBytes(strPath), "[S]\nK=4\n");
}

TEST_F(ProfileStoreTest, WritingThroughALinkUpdatesTheLinkedFile)
{
    std::string strTarget = m_strFolder + "/real.ini";
    WriteBytes(strTarget, "[S]\nK=1\n");
    ASSERT_EQ(symlink(strTarget.c_str(), m_strPath.c_str()), 0);
    // 0604 is an unlikely mode for a new file, so finding it after the save shows that it was
    // carried over from the old one.
    ASSERT_EQ(chmod(strTarget.c_str(), 0604), 0);
    ASSERT_TRUE(CProfileStore(m_strPath).WriteString("S", "K", "2"));
    struct stat st;
    // lstat looks at the link itself, to show that the save did not put a regular file in its
    // place.
    ASSERT_EQ(lstat(m_strPath.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(strTarget), "[S]\nK=2\n");
    ASSERT_EQ(stat(strTarget.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(st.st_uid, geteuid());
}

TEST_F(ProfileStoreTest, UnwritablePlacesFailAndLoseNothing)
{
    // A regular file where a folder should be.
    std::string strBlocker = m_strFolder + "/blocker";
    WriteBytes(strBlocker, "[S]\nK=1\n");
    // No folder can be made beneath a regular file, so creating the missing parts of the path has
    // to fail and leave the blocker as it was.
    EXPECT_FALSE(CProfileStore(strBlocker + "/MIRVANE.INI").WriteString("S", "K", "2"));
    EXPECT_EQ(ReadBytes(strBlocker), "[S]\nK=1\n");

    // A folder in place of the file.
    ASSERT_EQ(mkdir(m_strPath.c_str(), 0700), 0);
    // The file inside would reveal a save that removed or emptied the folder to make way for its
    // own file.
    WriteBytes(m_strPath + "/inside", "kept");
    CProfileStore store(m_strPath);
    EXPECT_FALSE(store.WriteString("S", "K", "2"));
    EXPECT_EQ(store.GetString("S", "K", "dflt"), "dflt");
    EXPECT_EQ(ReadBytes(m_strPath + "/inside"), "kept");
}

TEST_F(ProfileStoreTest, FifoInPlaceOfTheFileNeitherBlocksNorIsReplaced)
{
    ASSERT_EQ(mkfifo(m_strPath.c_str(), 0600), 0);
    CProfileStore store(m_strPath);
    // A plain open of a FIFO for reading waits until someone opens it for writing. No one does
    // here, so such an open would hang the test instead of failing it.
    EXPECT_EQ(store.GetInt("S", "K", 5), 5);
    EXPECT_FALSE(store.WriteInt("S", "K", 6));
    struct stat st;
    ASSERT_EQ(lstat(m_strPath.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(ProfileStoreTest, Cp932LinesAreReadAsSuchAndKeptAsTheyAre)
{
    // "ミルヴァン" in code page 932, with CRLF line ends.
    const std::string strName = "Name1=\x83\x7E\x83\x8B\x83\x94\x83\x40\x83\x93\r\n";
    WriteBytes(m_strPath, "[User Function]\r\n" + strName);
    CProfileStore store(m_strPath);
    EXPECT_EQ(store.GetString("User Function", "Name1", ""), "ミルヴァン");
    // A limit of 3 leaves room for two characters. They are counted after decoding, not as the
    // four bytes they take in the file.
    EXPECT_EQ(store.GetString("User Function", "Name1", "", 3), "ミル");
    ASSERT_TRUE(store.WriteString("User Function", "Expr1", "@0"));
    EXPECT_EQ(ReadBytes(m_strPath), "[User Function]\r\n" + strName + "Expr1=@0\r\n");
    // The line written is UTF-8; the same value again changes nothing.
    ASSERT_TRUE(store.WriteString("User Function", "Name1", "ミルヴァン"));
    // The new value is compared with the old one as decoded text. The two are equal although their
    // bytes differ, so the line keeps its code page 932 bytes.
    EXPECT_EQ(ReadBytes(m_strPath), "[User Function]\r\n" + strName + "Expr1=@0\r\n");
    ASSERT_TRUE(store.WriteString("User Function", "Name1", "ミル"));
    EXPECT_EQ(ReadBytes(m_strPath), "[User Function]\r\nName1=ミル\r\nExpr1=@0\r\n");
}

// A line cut to a length in bytes ends in half a character of code page 932: only that half
// is lost, and writing back what was read leaves the line as it is.
TEST_F(ProfileStoreTest, ACutCp932CharacterCostsOnlyItself)
{
    // A lone 0x82 at the end reads as U+FFFD, the bytes EF BF BD. In the fourth row the limit of 3
    // stops after two characters, so the broken half is never reached.
    const struct {
        const char* pszValue;
        int nMaxChars;
        const char* pszExpected;
    } cases[] = {
        {"\x82\xa0\x82\xa2\x82", 260, "あい\xEF\xBF\xBD"}, // "あい" and half of a third
        {"\x82\xa0\x82\xa2", 260, "あい"},
        {"1+\x82\xa0\x82", 260, "1+あ\xEF\xBF\xBD"},
        {"\x82\xa0\x82\xa2\x82", 3, "あい"},
        {"\x82\xa0\x82\xa2\x82\xa4", 3, "あい"},
    };
    for (const auto& c : cases) {
        const std::string strBefore = std::string("[Input History]\nHistory0=") + c.pszValue + "\n";
        WriteBytes(m_strPath, strBefore);
        CProfileStore store(m_strPath);
        std::string strRead = store.GetString("Input History", "History0", "", c.nMaxChars);
        EXPECT_EQ(strRead, c.pszExpected) << c.pszValue;
        // Rows with the small limit may return only part of the line, and writing that back would
        // shorten it.
        if (c.nMaxChars == 260) {
            ASSERT_TRUE(store.WriteString("Input History", "History0", strRead));
            EXPECT_EQ(ReadBytes(m_strPath), strBefore) << c.pszValue;
        }
    }
}

TEST_F(ProfileStoreTest, EachLineHasItsOwnEncoding)
{
    // UTF-8 lines beside a comment in code page 932 ("ミル") and a section whose name ends in
    // a character whose second byte is ']' ("ゾ", 0x83 0x5D).
    const std::string strBefore = "[User Function]\n; \x83\x7E\x83\x8B\nName1=fnア\n"
                                  "[\x83\x5D]\nK=1\n";
    WriteBytes(m_strPath, strBefore);
    CProfileStore store(m_strPath);
    EXPECT_EQ(store.GetString("User Function", "Name1", ""), "fnア");
    // Searched byte by byte, the first ']' would be the second half of the character, leaving a
    // name of 0x83 alone. The header has to be decoded before its end is looked for.
    EXPECT_EQ(store.GetString("ゾ", "K", "none"), "1");
    ASSERT_TRUE(store.WriteString("User Function", "Expr1", "@0"));
    EXPECT_EQ(ReadBytes(m_strPath), "[User Function]\n; \x83\x7E\x83\x8B\nName1=fnア\nExpr1=@0\n"
                                    "[\x83\x5D]\nK=1\n");
}

TEST_F(ProfileStoreTest, BytesOfNoKnownEncodingSurviveARewrite)
{
    // 0x80 alone is valid in neither UTF-8 nor code page 932.
    const std::string strBefore = "[S]\n; \x80\xFF\nK=1\n";
    WriteBytes(m_strPath, strBefore);
    ASSERT_TRUE(CProfileStore(m_strPath).WriteInt("S", "K", 2));
    // The comment line cannot be decoded, so it has to be carried over as raw bytes; only the line
    // of K differs.
    EXPECT_EQ(ReadBytes(m_strPath), "[S]\n; \x80\xFF\nK=2\n");
}

struct LimitCase {
    std::string strValue;
    int nMaxChars;
    std::string strExpected;
};

TEST_F(ProfileStoreTest, LengthLimitCountsCharactersAndNeverSplitsOne)
{
    // One place of the limit is not available to the text: 4 returns all three characters, 3
    // returns two, and 1 or 0 return none. Characters count, not bytes, so "aあb" with 3 gives
    // "aあ", which is four bytes long. In the same way 260 gives 259 of the 300 x's, and 301 is the
    // smallest limit that gives them all.
    const LimitCase cases[] = {
        {"あいう", 3, "あい"},
        {"あいう", 4, "あいう"},
        {"aあb", 3, "aあ"},
        {"abc", 1, ""},
        {"abc", 0, ""},
        {std::string(300, 'x'), 260, std::string(259, 'x')},
        {std::string(300, 'x') + "", 301, std::string(300, 'x')},
    };
    for (const LimitCase& c : cases) {
        WriteBytes(m_strPath, "[S]\nK=" + c.strValue + "\n");
        EXPECT_EQ(CProfileStore(m_strPath).GetString("S", "K", "", c.nMaxChars), c.strExpected)
            << c.strValue << " limit " << c.nMaxChars;
    }
}

} // namespace
