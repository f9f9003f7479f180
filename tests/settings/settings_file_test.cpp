/*
 * Runs the settings code against real files in a temporary folder. A test puts INI text on disk or
 * values into CEvaluator, passes them through a CSettingsFile working over a CProfileStore, and
 * compares the file's bytes or the values read back. Saves stay pending in the CSettingsFile,
 * where its own loads already see them, until Commit or its destructor writes them. CEvaluator
 * keeps variables and user functions in static state, so tests overwrite them between save and
 * load to prove where a value came from. The closing test uses no file and checks the table of
 * keys itself.
 */
#include "settings/settings_file.h"
#include "tests/support/settings_pass.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Equal, or both not a number; an infinity or a zero keeps its sign.
bool SameValue(double dGot, double dWanted)
{
    // NaN compares unequal even to itself, so it has to be handled before the == below.
    if (std::isnan(dWanted))
        return std::isnan(dGot);
    // 0.0 == -0.0 holds, so only the sign bit tells a lost minus sign on a stored "-0".
    return dGot == dWanted && std::signbit(dGot) == std::signbit(dWanted);
}

// Gives each test an empty folder of its own and an evaluator with all variables at zero and all
// functions blank.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so it needs a writable string; afterwards the
        // same string holds the folder's real name.
        std::string strTemplate = ::testing::TempDir() + "settings_file_XXXXXX";
        ASSERT_NE(mkdtemp(&strTemplate[0]), nullptr);
        m_strFolder = strTemplate;
        // Only the path is set here. The file does not exist until a test writes it or a commit
        // creates it.
        m_strPath = m_strFolder + "/MIRVANE.INI";
        // The evaluator's state is static and outlives a test, so leftovers of an earlier one
        // would otherwise end up in the next one's saved file.
        for (int i = 0; i < CEvaluator::VARIABLE_COUNT; ++i)
            CEvaluator::SetVariable(i, 0.0);
        for (int i = 0; i < CEvaluator::FUNCTION_COUNT; ++i)
            CEvaluator::SetUserFunction(i, "", "");
    }
    void TearDown() override
    {
        // The single quotes keep a temporary path containing blanks as one argument of the shell
        // command.
        std::string strCommand = "rm -rf '" + m_strFolder + "'";
        ASSERT_EQ(std::system(strCommand.c_str()), 0);
    }

    // Replaces the whole file. The stream closes on return, so the text is on disk before a store
    // reads it.
    void WriteFile(const std::string& strText) const
    {
        std::ofstream out(m_strPath, std::ios::binary | std::ios::trunc);
        out << strText;
    }
    // Returns the exact bytes, with no line-end translation; a file that cannot be opened gives an
    // empty string.
    std::string ReadFile() const
    {
        std::ifstream in(m_strPath, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string m_strFolder;
    std::string m_strPath;
};

TEST_F(SettingsFileTest, NoFileGivesDefaultsAndCreatesNothing)
{
    // Values other than the defaults go in first, so the zeros and blanks found below must come
    // from the loads and not from SetUp.
    CEvaluator::SetVariable(3, 8.0);
    CEvaluator::SetUserFunction(2, "f", "@0");
    CProfileStore store(m_strPath);
    CSettingsFile settings(store);
    CEvaluator evaluator;
    settings.LoadVariables(evaluator);
    settings.LoadUserFunctions(evaluator);
    for (int i = 0; i < CEvaluator::VARIABLE_COUNT; ++i)
        EXPECT_EQ(CEvaluator::GetVariable(i), 0.0) << i;
    for (int i = 0; i < CEvaluator::FUNCTION_COUNT; ++i) {
        // The "x" marks show that both strings are really overwritten with empty ones.
        CString strName = "x", strExpr = "x";
        CEvaluator::GetUserFunction(i, strName, strExpr);
        EXPECT_EQ(strName, "");
        EXPECT_EQ(strExpr, "");
    }
    EXPECT_TRUE(settings.LoadHistory().empty());
    EXPECT_EQ(settings.LoadXPosition(111), 111);
    EXPECT_EQ(settings.LoadYPosition(-222), -222);
    // A commit with nothing saved succeeds, yet must not leave an empty file behind.
    EXPECT_TRUE(settings.Commit());
    EXPECT_NE(access(m_strPath.c_str(), F_OK), 0);
}

TEST_F(SettingsFileTest, SavesIntoAFreshFileInKeyOrder)
{
    // As a double this sum is 0.30000000000000004; rounded to fifteen significant digits it is
    // written as 0.3.
    CEvaluator::SetVariable(0, 0.1 + 0.2);
    CEvaluator::SetVariable(1, 1.0 / 3.0);
    CEvaluator::SetUserFunction(0, "twice", "@0*2");
    CProfileStore store(m_strPath);
    CSettingsFile settings(store);
    CEvaluator evaluator;
    settings.SaveWindowPosition(10, -20);
    settings.SaveHistory({"1+2", "A=3"});
    settings.SaveVariables(evaluator);
    settings.SaveUserFunctions(evaluator);
    ASSERT_TRUE(settings.Commit());

    // Sections and keys stand in the order they were first saved. The entry "A=3" needs no
    // quoting: only the first '=' of the line History1=A=3 ends the key.
    std::string strExpected = "[Window Position]\nX Position=10\nY Position=-20\n"
                              "[Input History]\nHistory0=1+2\nHistory1=A=3\n"
                              "[Variable]\nA=0.3\nB=0.333333333333333\n";
    for (char ch = 'C'; ch <= 'Z'; ++ch)
        strExpected += std::string(1, ch) + "=0\n";
    // Keys count from 1 while the evaluator counts from 0, so function 0 becomes Name1 and Expr1.
    // Unused functions are written too, with empty values.
    strExpected += "[User Function]\nName1=twice\nExpr1=@0*2\n";
    for (int i = 2; i <= 5; ++i)
        strExpected += "Name" + std::to_string(i) + "=\nExpr" + std::to_string(i) + "=\n";
    EXPECT_EQ(ReadFile(), strExpected);
}

// The whole save sequence is one replacement of the file, made at Commit or at the end of the
// object, never one per key.
TEST_F(SettingsFileTest, SaveSequenceReplacesTheFileOnce)
{
    WriteFile("; mine\n[Option]\nResident=1\n");
    // The inode number identifies the file on disk: rewriting in place would keep it, while a new
    // file put under the old name changes it.
    struct stat before;
    ASSERT_EQ(stat(m_strPath.c_str(), &before), 0);
    CProfileStore store(m_strPath);
    {
        CSettingsFile settings(store);
        CEvaluator evaluator;
        settings.SaveWindowPosition(1, 2);
        settings.SaveHistory({"1+2"});
        settings.SaveVariables(evaluator);
        settings.SaveUserFunctions(evaluator);
        // Four saves have been made and the disk still holds the old text; the write comes when
        // the block ends and destroys the settings object.
        EXPECT_EQ(ReadFile(), "; mine\n[Option]\nResident=1\n");
        EXPECT_EQ(settings.LoadXPosition(0), 1); // a load sees the saves before it
    }
    struct stat after;
    ASSERT_EQ(stat(m_strPath.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    // rfind with position 0 can match only at the very start, so this is a prefix test: the old
    // comment and section stay in front of the new ones.
    EXPECT_EQ(
        ReadFile().rfind("; mine\n[Option]\nResident=1\n[Window Position]\nX Position=1\n", 0), 0u);
    // Expr5 is the last key saved. The fallback "absent" tells a key stored with an empty value
    // from one never written.
    EXPECT_EQ(store.GetString("User Function", "Expr5", "absent"), "");
}

TEST_F(SettingsFileTest, VariablesSurviveASaveToFifteenDigits)
{
    CEvaluator::SetVariable(0, 0.1 + 0.2);
    CEvaluator::SetVariable(1, 1.0 / 3.0);
    CEvaluator::SetVariable(2, -1e20);
    CProfileStore store(m_strPath);
    CSettingsFile settings(store);
    CEvaluator evaluator;
    settings.SaveVariables(evaluator);
    // Overwritten so that the load has to bring the values back. There is no Commit here: it reads
    // them from the pending saves.
    for (int i = 0; i < 3; ++i)
        CEvaluator::SetVariable(i, 5.0);
    settings.LoadVariables(evaluator);
    EXPECT_EQ(CEvaluator::GetVariable(0), 0.3);
    EXPECT_EQ(CEvaluator::GetVariable(1), 0.333333333333333);
    EXPECT_EQ(CEvaluator::GetVariable(2), -1e20);
}

struct VariableCase {
    const char* pszLine; // the line of "A", or nullptr for none
    double dExpected;
};

// Reading stops at the first character that no longer fits, and text with no number gives 0. A 'd'
// serves as exponent mark, so 1d2 is 100. A number too large is held at DBL_MAX, while the spelled
// word INF gives a true infinity; "in" is no such word and gives 0, but "nano" begins with one.
TEST_F(SettingsFileTest, VariableTextsReadAsTheirLeadingNumber)
{
    const VariableCase cases[] = {
        {"A=12abc", 12.0},
        {"A=abc", 0.0},
        {"A=", 0.0},
        {nullptr, 0.0},
        {"A=  -1.5E+003", -1500.0},
        {"A=1d2", 100.0},
        {"A=2.5e-5x", 2.5e-5},
        {"A='7'", 7.0},
        {"A=1E+400", DBL_MAX},
        {"A=-1E+400", -DBL_MAX},
        {"A=INF", HUGE_VAL},
        {"A=-inf", -HUGE_VAL},
        {"A=+Infinity", HUGE_VAL},
        {"A=NAN", std::numeric_limits<double>::quiet_NaN()},
        {"A=-nan", std::numeric_limits<double>::quiet_NaN()},
        {"A=nano", std::numeric_limits<double>::quiet_NaN()},
        {"A=in", 0.0},
        {"A=.5", 0.5},
    };
    CProfileStore store(m_strPath);
    CEvaluator evaluator;
    for (const VariableCase& c : cases) {
        // For the case without a line, B=1 keeps the section present, so that only the key A is
        // missing.
        WriteFile(std::string("[Variable]\n") + (c.pszLine ? c.pszLine : "B=1") + "\n");
        CSettingsFile settings(store); // reads the file once, at its first load
        // No case expects 99, so a load that left the variable alone would fail.
        CEvaluator::SetVariable(0, 99.0);
        settings.LoadVariables(evaluator);
        EXPECT_TRUE(SameValue(CEvaluator::GetVariable(0), c.dExpected))
            << (c.pszLine ? c.pszLine : "(absent)") << " gave " << CEvaluator::GetVariable(0);
    }
}

// What a variable holds comes back as it was, to the 15 digits the file keeps.
TEST_F(SettingsFileTest, EveryVariableValueComesBackTheSame)
{
    const double dInf = std::numeric_limits<double>::infinity();
    // DBL_MAX is the subtle row: fifteen digits round it up to 1.79769313486232E+308, which is
    // beyond the range of a double, and it returns only because reading holds an overflow at
    // DBL_MAX. The sign of a NaN is not stored, but that of a zero is.
    const struct {
        double dValue;
        const char* pszStored;
        double dBack;
    } cases[] = {
        {dInf, "INF", dInf},
        {-dInf, "-INF", -dInf},
        {std::numeric_limits<double>::quiet_NaN(), "NAN", std::numeric_limits<double>::quiet_NaN()},
        {-std::numeric_limits<double>::quiet_NaN(), "NAN",
         std::numeric_limits<double>::quiet_NaN()},
        {DBL_MAX, "1.79769313486232E+308", DBL_MAX},
        {-DBL_MAX, "-1.79769313486232E+308", -DBL_MAX},
        {1e300, "1E+300", 1e300},
        {5e-324, "4.94065645841247E-324", 5e-324},
        {-0.0, "-0", -0.0},
        {0.1 + 0.2, "0.3", 0.3},
    };
    CProfileStore store(m_strPath);
    CEvaluator evaluator;
    for (const auto& c : cases) {
        CEvaluator::SetVariable(0, c.dValue);
        {
            CSettingsFile settings(store);
            settings.SaveVariables(evaluator);
            ASSERT_TRUE(settings.Commit());
        }
        EXPECT_EQ(store.GetString("Variable", "A", ""), c.pszStored);
        CEvaluator::SetVariable(0, 99.0);
        // A new settings object does the loading, so the value comes through the store and not
        // from what the saving object still held.
        CSettingsFile(store).LoadVariables(evaluator);
        EXPECT_TRUE(SameValue(CEvaluator::GetVariable(0), c.dBack))
            << c.pszStored << " came back as " << CEvaluator::GetVariable(0);
    }
}

struct HistoryCase {
    std::string strFile;
    std::vector<CString> expected;
};

// A gap is a missing key or an empty value. Entries are taken by number and not by their place in
// the file, and key names ignore case, so history1=b before HISTORY0=a still gives a, b.
TEST_F(SettingsFileTest, HistoryIsReadUpToTheFirstGap)
{
    std::string strMany = "[Input History]\n";
    std::vector<CString> first20;
    // Writes 25 entries but expects 20: loading stops there although History20 exists.
    for (int i = 0; i < 25; ++i) {
        strMany += "History" + std::to_string(i) + "=" + std::to_string(i) + "+1\n";
        if (i < 20)
            first20.push_back(std::to_string(i) + "+1");
    }
    const HistoryCase cases[] = {
        {"[Input History]\nHistory0=a\nHistory1=b\nHistory2=c\nHistory4=e\n", {"a", "b", "c"}},
        {"[Input History]\nHistory0=a\nHistory1=\nHistory2=c\n", {"a"}},
        {"[Input History]\nHistory1=b\n", {}},
        {"[Input History]\nhistory1=b\nHISTORY0=a\n", {"a", "b"}},
        {"[Other]\nHistory0=a\n", {}},
        {strMany, first20},
    };
    CProfileStore store(m_strPath);
    for (const HistoryCase& c : cases) {
        WriteFile(c.strFile);
        CSettingsFile settings(store);
        EXPECT_EQ(settings.LoadHistory(), c.expected) << c.strFile;
    }
}

// A save writes only the entries it is given and erases none. Here x replaces a, and the next load
// runs on into the old b, then stops at the empty History2 and never reaches d.
TEST_F(SettingsFileTest, SavingAShorterHistoryLeavesLaterKeys)
{
    WriteFile("[Input History]\nHistory0=a\nHistory1=b\nHistory2=\nHistory3=d\n");
    CProfileStore store(m_strPath);
    CSettingsFile settings(store);
    settings.SaveHistory({"x"});
    ASSERT_TRUE(settings.Commit());
    EXPECT_EQ(ReadFile(), "[Input History]\nHistory0=x\nHistory1=b\nHistory2=\nHistory3=d\n");
    EXPECT_EQ(settings.LoadHistory(), (std::vector<CString>{"x", "b"}));
}

TEST_F(SettingsFileTest, TextsReadBackAsTheyWereSaved)
{
    // Blanks around a text and a pair of quotes around it would otherwise be dropped by the
    // store's rules: a history entry of blanks would turn into a gap and hide all later ones.
    const std::vector<CString> history = {"1+2", "   ", " A=1 ", "'x'", "\"\"", "\"a'", "3"};
    CEvaluator::SetUserFunction(0, " f ", "\"@0\"");
    CProfileStore store(m_strPath);
    CSettingsFile settings(store);
    CEvaluator evaluator;
    settings.SaveHistory(history);
    settings.SaveUserFunctions(evaluator);
    ASSERT_TRUE(settings.Commit());
    EXPECT_EQ(store.GetString("Input History", "History6", ""), "3");
    // A double and a single quote do not make a pair, so the store hands both back untouched.
    EXPECT_EQ(store.GetString("Input History", "History5", ""), "\"a'");
    CEvaluator::SetUserFunction(0, "", "");
    EXPECT_EQ(settings.LoadHistory(), history);
    settings.LoadUserFunctions(evaluator);
    CString strName, strExpr;
    CEvaluator::GetUserFunction(0, strName, strExpr);
    EXPECT_EQ(strName, " f ");
    EXPECT_EQ(strExpr, "\"@0\"");
}

TEST_F(SettingsFileTest, EveryUserFunctionIsReplacedFromItsOwnKeys)
{
    // Every slot starts filled, so a key absent from the file must clear its half of the function
    // instead of keeping "old".
    for (int i = 0; i < 5; ++i)
        CEvaluator::SetUserFunction(i, "old", "old");
    WriteFile("[User Function]\nName1=sq\nExpr1=@0*@0\nExpr5=@0+1\nname3=half\n");
    CProfileStore store(m_strPath);
    CSettingsFile settings(store);
    CEvaluator evaluator;
    settings.LoadUserFunctions(evaluator);
    // Name and expression are loaded independently: name3 in lower case fills the third name
    // without an expression, and Expr5 fills the fifth expression without a name.
    const char* const expected[5][2] = {
        {"sq", "@0*@0"}, {"", ""}, {"half", ""}, {"", ""}, {"", "@0+1"},
    };
    for (int i = 0; i < 5; ++i) {
        CString strName, strExpr;
        CEvaluator::GetUserFunction(i, strName, strExpr);
        EXPECT_EQ(strName, expected[i][0]) << i;
        EXPECT_EQ(strExpr, expected[i][1]) << i;
    }
}

// The limit counts characters, not bytes. Each あ takes three bytes in UTF-8, so 259 of them are
// 777 bytes, and a cut at byte 259 would split one.
TEST_F(SettingsFileTest, OverLongStoredTextsAreCutAtWholeCharacters)
{
    std::string strJapanese;
    for (int i = 0; i < 300; ++i)
        strJapanese += "あ";
    std::string strExpected;
    for (int i = 0; i < 259; ++i)
        strExpected += "あ";
    WriteFile("[Input History]\nHistory0=" + std::string(300, '1') + "\nHistory1=" + strJapanese +
              "\n[User Function]\nName1=" + std::string(40, 'n') + "\nExpr1=" + strJapanese + "\n");
    CProfileStore store(m_strPath);
    CSettingsFile settings(store);
    CEvaluator evaluator;
    EXPECT_EQ(settings.LoadHistory(), (std::vector<CString>{std::string(259, '1'), strExpected}));
    settings.LoadUserFunctions(evaluator);
    CString strName, strExpr;
    CEvaluator::GetUserFunction(0, strName, strExpr);
    EXPECT_EQ(strName, std::string(40, 'n'));
    EXPECT_EQ(strExpr, strExpected);
}

// A key already in the file changes on its own line, while a new one goes to the end of its
// section: Y stays first, X follows it, and both stand before [Variable].
TEST_F(SettingsFileTest, WindowPositionKeepsOtherSectionsAndReadsBack)
{
    WriteFile("; mine\n[Window Position]\nY Position=7\n[Variable]\nA=1\n");
    CProfileStore store(m_strPath);
    CSettingsFile settings(store);
    EXPECT_EQ(settings.LoadXPosition(-1), -1);
    EXPECT_EQ(settings.LoadYPosition(-1), 7);
    settings.SaveWindowPosition(-30, 40);
    ASSERT_TRUE(settings.Commit());
    EXPECT_EQ(ReadFile(),
              "; mine\n[Window Position]\nY Position=40\nX Position=-30\n[Variable]\nA=1\n");
    EXPECT_EQ(settings.LoadXPosition(0), -30);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true; // g++
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true; // clang
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
// The check for __has_feature and its use need separate #if lines, because a compiler without it
// could not parse the call.
constexpr bool kAddressSanitizer = false;
#endif

// A long settings file costs the calculator less than twice its size: the bytes are held once,
// whatever the lines are, and a save writes them out without a second copy.
TEST_F(SettingsFileTest, ALongFileCostsLessThanTwiceItsSize)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's own memory would hide the program's";
    using namespace settings_pass;
    constexpr size_t kBytes = 32 << 20;
    // The run on a file asked to have 0 bytes measures what the program needs anyway; it is
    // subtracted from each later peak.
    WriteLongSettings(m_strPath, LongLines::Utf8, 0);
    const long long nBase = PeakOfChild([&] { return OpenAndClose(m_strPath); });
    ASSERT_GT(nBase, 0);
    for (LongLines kind : {LongLines::Utf8, LongLines::Cp932, LongLines::OneCp932Line}) {
        for (bool bOld : {false, true}) {
            // Written anew for each run, since the previous pass may have saved into the file and
            // MakeOld may have changed it.
            WriteLongSettings(m_strPath, kind, kBytes);
            if (bOld)
                MakeOld(m_strPath);
            struct stat st;
            ASSERT_EQ(stat(m_strPath.c_str(), &st), 0);
            const long long nPeak = PeakOfChild([&] { return OpenAndClose(m_strPath); });
            ASSERT_GT(nPeak, 0) << Name(kind);
            // Growth is divided by the file's actual size. For a file of 32 MiB, 48 MiB above the
            // base gives 1.5 and passes; 64 MiB gives 2.0 and fails.
            double dRatio = double(nPeak - nBase) / double(st.st_size);
            std::cout << Name(kind) << (bOld ? ", kept between reads" : "") << ": " << dRatio
                      << " times the file's size\n";
            EXPECT_LT(dRatio, 2.0) << Name(kind) << (bOld ? ", kept between reads" : "");
            // A low peak counts only if the file still holds this entry after the pass.
            EXPECT_NE(ReadFile().find("History0=2*3\n"), std::string::npos) << Name(kind);
        }
    }
}

// The table of the file: no two settings share a key, every key fits the store's rules (no
// '=' or line break, not empty), and a text that can be typed comes back whole.
TEST(SettingsTableTest, EveryEntryHasAKeyOfItsOwnAndKeepsWhatCanBeTyped)
{
    std::set<std::string> seen;
    for (const SettingsKey::SRow* pRow : SettingsKey::kRows) {
        // A row with no keys would slip through the loop below unchecked.
        ASSERT_GE(pRow->nCount, 1) << pRow->pszKey;
        for (int i = 0; i < pRow->nCount; ++i) {
            const std::string strKey = pRow->Key(i);
            EXPECT_FALSE(strKey.empty()) << pRow->pszKey << " " << i;
            EXPECT_EQ(strKey.find_first_of("=\r\n"), std::string::npos) << strKey;
            // The same key may appear in two sections, so the section is part of the entry; insert
            // reports false for a repeat.
            EXPECT_TRUE(seen.insert(std::string(pRow->pszSection) + "]" + strKey).second)
                << pRow->pszSection << " " << strKey;
        }
        // Typed in full and kept inside the pair of quotes a text may need, it reads back whole.
        EXPECT_LE(pRow->nEditLimit + 2, pRow->nMaxChars - 1) << pRow->pszKey;
    }
}

} // namespace
