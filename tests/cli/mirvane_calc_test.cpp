/*
 * Runs mirvane-calc as a child process and compares its output, error text and exit status with
 * fixed expectations. Argument and input cases go through RunCalc, tables of them through
 * ExpectRuns, and cases that need pipes, devices or a time limit through RunShell. A new process
 * starts for each run, so variables and definitions carry over only within one. The cases expect
 * status 0 for success, 1 for a failed expression or unwritable results, and 2 for refused options
 * or settings.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "resources/version.h"

namespace {

// nStatus is -1 when the shell could not be started or did not exit normally. RunShell leaves
// strOut empty, since it does not capture standard output.
struct CalcRun {
    std::string strOut;
    std::string strErr;
    int nStatus;
};

// Inside single quotes only the quote itself is special to the shell, so each one closes the
// string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'. An empty argument
// becomes '' and still reaches the program.
std::string Quoted(const std::string& str)
{
    std::string strQuoted = "'";
    for (char ch : str)
        strQuoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return strQuoted + "'";
}

std::string ReadFile(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    std::ostringstream stream;
    stream << file.rdbuf();
    return stream.str();
}

// Runs mirvane-calc with the arguments and strInput as its standard input, with the
// environment's variables changed as strEnvironment ("NAME=value ...") says.
CalcRun RunCalc(const std::vector<std::string>& astrArgs, const std::string& strInput = "",
                const std::string& strEnvironment = "")
{
    std::string strDir = testing::TempDir();
    // ctest runs the cases as parallel processes: keep their files apart.
    std::string strTag = std::to_string(getpid());
    std::string strIn = strDir + "mirvane_calc_in_" + strTag + ".txt";
    std::string strErr = strDir + "mirvane_calc_err_" + strTag + ".txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shell opens it.
    std::ofstream(strIn, std::ios::binary) << strInput;
    std::string strCommand = strEnvironment.empty() ? "" : "env " + strEnvironment + " ";
    strCommand += Quoted(MIRVANE_CALC);
    for (const std::string& strArg : astrArgs)
        strCommand += " " + Quoted(strArg);
    strCommand += " <" + Quoted(strIn) + " 2>" + Quoted(strErr);
    CalcRun run{"", "", -1};
    FILE* pPipe = popen(strCommand.c_str(), "r");
    if (pPipe == nullptr)
        return run;
    char achBuffer[4096];
    size_t nRead;
    // Read to the end before pclose, which closes the reading side and would cut off a program
    // still writing.
    while ((nRead = fread(achBuffer, 1, sizeof achBuffer, pPipe)) > 0)
        run.strOut.append(achBuffer, nRead);
    int nWait = pclose(pPipe);
    run.nStatus = WIFEXITED(nWait) ? WEXITSTATUS(nWait) : -1;
    run.strErr = ReadFile(strErr);
    return run;
}

// pszOut is only a pointer, so a text built at run time has to outlive the call to ExpectRuns.
struct Case {
    std::vector<std::string> astrArgs;
    const char* pszOut;
    int nStatus;
};

void ExpectRuns(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        CalcRun run = RunCalc(c.astrArgs);
        std::string strArgs;
        for (const std::string& strArg : c.astrArgs)
            strArgs += "[" + strArg + "] ";
        EXPECT_EQ(run.strOut, c.pszOut) << strArgs;
        EXPECT_EQ(run.nStatus, c.nStatus) << strArgs;
    }
}

// Each row is one process: A*2 sees the A=5 before it, and rand() moves on from argument to
// argument. The number after a message is a zero-based offset: 2 is the asterisk in 1+*2 and the
// end of the text in 5+. A failed expression does not stop the ones after it, but makes the status
// 1.
TEST(MirvaneCalc, ArgumentsShareOneEvaluatorState)
{
    ExpectRuns({
        {{"1+2"}, "3\n", 0},
        {{"A=5", "A*2"}, "5\n10\n", 0},
        {{"rand()", "rand()", "rand()"}, "41\n18467\n6334\n", 0},
        {{"1+*2"}, "数式に誤りがあります\t2\n", 1},
        {{"1+2", "4/0", "5+"}, "3\n'0'で除算しようとしました\t3\n数式に誤りがあります\t2\n", 1},
        {{""}, "数式を入力してください\n", 1},
        {{"--", "1/3"}, "0.333333333333333\n", 0},
    });
}

// Scripts read the messages: they stay Japanese whatever the user's language.
TEST(MirvaneCalc, MessagesAreJapaneseUnderEveryLocale)
{
    // The tests build the locales they use; LOCPATH names the folder.
    const char* pszBuilt = std::getenv("MIRVANE_TEST_LOCPATH");
    if (pszBuilt != nullptr && *pszBuilt != '\0')
        setenv("LOCPATH", pszBuilt, 1);
    for (const char* pszLocale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        // Probed first, because a locale that is not installed would leave the program in the C
        // locale and the comparison would prove nothing.
        if (std::setlocale(LC_ALL, pszLocale) == nullptr)
            GTEST_SKIP() << pszLocale << " is not on this system";
        std::setlocale(LC_ALL, "C");
        // LC_ALL outranks the other locale variables, and the empty LANGUAGE keeps an inherited
        // language list from choosing the messages.
        std::string strEnvironment = std::string("LANGUAGE= LC_ALL=") + pszLocale;
        CalcRun run = RunCalc({"4/0", "sqrt(-1)", "1+"}, "", strEnvironment);
        EXPECT_EQ(run.strOut, "'0'で除算しようとしました\t3\nDOMAINエラーです(sqrt)\t7\n"
                              "数式に誤りがあります\t2\n")
            << pszLocale;
        EXPECT_EQ(run.strErr, "") << pszLocale;
    }
}

TEST(MirvaneCalc, BasesAndAngles)
{
    ExpectRuns({
        {{"--base", "2", "5", "-1"}, "101\n11111111111111111111111111111111\n", 0},
        {{"--base", "8", "8"}, "10\n", 0},
        {{"--base", "16", "255", "3.99"}, "FF\n3\n", 0},
        {{"--base=16", "2147483648"}, "オーバーレンジです\n", 0},
        {{"--base", "60", "1.5", "deg2(10,20,30)"}, "1'30\"0\n10'20\"30\n", 0},
        {{"--base", "10", "1E20"}, "1E+020\n", 0},
        {{"sin(30)"}, "0.5\n", 0},
        {{"--angle", "rad", "sin(30)"}, "-0.988031624092862\n", 0},
        {{"--angle", "gra", "asin(1)"}, "100\n", 0},
        {{"--angle", "deg", "atan(1)"}, "45\n", 0},
    });
}

// An empty body is accepted as a definition, and only the call to it fails. fnab() goes to fna,
// defined first, so '(' is expected at offset 3, where the b stands.
TEST(MirvaneCalc, DefinesFillSlotsInOrder)
{
    ExpectRuns({
        {{"--define", "fnd=@0*2", "--define", "fne=", "fnd(21)", "fne(1)"},
         "42\n数式に誤りがあります\t5\n",
         1},
        // The first slot whose name begins the text takes the call.
        {{"--define", "fna=1", "--define", "fnab=2", "fnab()"}, "'('が見つかりません\t3\n", 1},
        {{"fnd(1)"}, "ﾕｰｻﾞｰ関数が定義されていません\t0\n", 1},
    });
}

TEST(MirvaneCalc, SettingsFileLoadsVariablesAndFunctionsReadOnly)
{
    const std::string strBefore = ReadFile(SETTINGS_FIXTURE);
    // ReadFile returns an empty text for a missing file, and two empty texts would compare equal
    // at the end.
    ASSERT_FALSE(strBefore.empty());
    ExpectRuns({
        {{"--settings", SETTINGS_FIXTURE, "A", "B", "C", "fnsq(3)", "fnb()"},
         "12\n1E+020\n0\n9\n1E+020\n",
         0},
        {{"--settings", SETTINGS_FIXTURE, "--define", "fnsq=@0+1", "fnsq(3)", "fnb()"},
         "4\n1E+020\n",
         0},
    });
    EXPECT_EQ(ReadFile(SETTINGS_FIXTURE), strBefore);
}

// Another user's settings are not loaded: their functions would run in the user's calculation.
TEST(MirvaneCalc, SettingsOfAnotherUserAreNotRead)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to give the file to another user";
    const std::string strPath = testing::TempDir() + "mirvane_calc_theirs.ini";
    {
        std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
        out << "[Variable]\nA=5\n";
    }
    // The run is root's, whom file permissions would not keep from reading, so the refusal has to
    // come from a check of the owner.
    ASSERT_EQ(chown(strPath.c_str(), 65534, 65534), 0); // nobody
    CalcRun run = RunCalc({"--settings", strPath, "A"});
    EXPECT_EQ(run.nStatus, 2);
    EXPECT_EQ(run.strOut, "");
    EXPECT_NE(run.strErr.find("belongs to another user"), std::string::npos) << run.strErr;
    unlink(strPath.c_str());
}

// Six lines give six answers: the CR before a line end is dropped, blanks in and around 1 + 2 are
// skipped, the empty line gets its own message, and the tab is an error at offset 1. The last line
// counts although no line end follows it.
TEST(MirvaneCalc, StandardInputLinesAsTheyStand)
{
    CalcRun run = RunCalc({}, "1/3\r\n  1 + 2 \n\nA=7\r\n1\t+2\nA");
    EXPECT_EQ(run.strOut, "0.333333333333333\n3\n数式を入力してください\n7\n"
                          "数式に誤りがあります\t1\n7\n");
    EXPECT_EQ(run.nStatus, 1);

    run = RunCalc({"--base", "16"}, "255\r\n-1\r\n");
    EXPECT_EQ(run.strOut, "FF\nFFFFFFFF\n");
    EXPECT_EQ(run.nStatus, 0);
}

TEST(MirvaneCalc, UsageErrors)
{
    const std::string strMissing = testing::TempDir() + "mirvane_calc_no_such.ini";
    const std::vector<std::vector<std::string>> aArgs = {
        {"--angle", "x", "1"},
        {"--base", "3", "1"},
        {"--bogus", "1"},
        {"--angle"},
        {"--define", "noequals", "1"},
        {"--settings", strMissing, "1"},
        {"--define", "fn1=1", "--define", "fn2=2", "--define", "fn3=3", "--define", "fn4=4",
         "--define", "fn5=5", "--define", "fn6=6", "1"},
    };
    const std::string strHint = "Try 'mirvane-calc --help' for more information.\n";
    for (const std::vector<std::string>& astrArgs : aArgs) {
        CalcRun run = RunCalc(astrArgs);
        EXPECT_EQ(run.nStatus, 2) << astrArgs[0] << " " << astrArgs.back();
        EXPECT_EQ(run.strOut, "") << astrArgs[0];
        EXPECT_EQ(run.strErr.rfind("mirvane-calc: ", 0), 0u) << astrArgs[0];
        // The reason on one line, then the hint (GNU practice); a file that cannot be read
        // is no misuse of the options, and says only why.
        std::string::size_type nEnd = run.strErr.find('\n');
        // Without the npos check, npos + 1 would wrap to 0 and yield the whole text.
        std::string strRest = nEnd == std::string::npos ? "" : run.strErr.substr(nEnd + 1);
        EXPECT_EQ(strRest, astrArgs[0] == "--settings" ? "" : strHint) << run.strErr;
    }
}

// Exit status and standard error of a shell command line around mirvane-calc.
CalcRun RunShell(const std::string& strCommandLine)
{
    std::string strErr =
        testing::TempDir() + "mirvane_calc_sh_err_" + std::to_string(getpid()) + ".txt";
    // CALC is not exported, so a further shell has to be handed "$CALC" as an argument. The
    // redirection comes last and so belongs to the last command of a pipeline.
    std::string strCommand =
        "CALC=" + Quoted(MIRVANE_CALC) + "; " + strCommandLine + " 2>" + Quoted(strErr);
    int nWait = std::system(strCommand.c_str());
    CalcRun run{"", ReadFile(strErr), WIFEXITED(nWait) ? WEXITSTATUS(nWait) : -1};
    return run;
}

// timeout would end a hanging run with status 124, so status 2 shows that the program refused by
// itself.
TEST(MirvaneCalc, SettingsThatAreNoRegularFileAreRefusedAtOnce)
{
    std::string strDir = testing::TempDir() + "mirvane_calc_kinds_" + std::to_string(getpid());
    ASSERT_EQ(mkdir(strDir.c_str(), 0700), 0);
    std::string strFifo = strDir + "/fifo";
    ASSERT_EQ(mkfifo(strFifo.c_str(), 0600), 0);
    for (const std::string& strPath : {strFifo, strDir}) {
        // A FIFO with no writer would block a plain open for ever.
        CalcRun run = RunShell("timeout 10 \"$CALC\" --settings " + Quoted(strPath) + " 1+1");
        EXPECT_EQ(run.nStatus, 2) << strPath;
        EXPECT_EQ(run.strErr, "mirvane-calc: " + strPath + " is not a regular file\n");
    }
    unlink(strFifo.c_str());
    rmdir(strDir.c_str());
}

TEST(MirvaneCalc, ResultsThatCannotBeWrittenAreNoSuccess)
{
    CalcRun run = RunShell("\"$CALC\" 1+1 >/dev/full");
    EXPECT_EQ(run.nStatus, 1);
    EXPECT_EQ(run.strErr.rfind("mirvane-calc: cannot write the results", 0), 0u) << run.strErr;

    // Standard input that never ends, into a full disk: the run stops at the first failure.
    run = RunShell("yes 1+1 | timeout 10 \"$CALC\" >/dev/full");
    EXPECT_EQ(run.nStatus, 1) << run.strErr;

    // A reader that goes away early: status 1 with the message, whether SIGPIPE is left as it
    // is or ignored, as some launchers leave it.
    for (const char* pszTrap : {"", "trap '' PIPE; "}) {
        // Needs bash for PIPESTATUS: index 2 is the third command of the pipeline, the calculator,
        // whose path arrives as $0. The pipeline's own status would be that of the last head.
        run = RunShell(std::string("bash -c '") + pszTrap +
                       "yes 1+1 | head -c 100000 | \"$0\" | head -n 1 >/dev/null; "
                       "exit ${PIPESTATUS[2]}' \"$CALC\"");
        EXPECT_EQ(run.nStatus, 1) << pszTrap;
        EXPECT_EQ(run.strErr.rfind("mirvane-calc: cannot write the results", 0), 0u)
            << pszTrap << run.strErr;
    }
}

// The NUL must not end the line quietly: 1+1 with a NUL behind it fails at offset 3 instead of
// giving 2. A=1 with a NUL behind it assigns nothing, as the 0 printed for A shows.
TEST(MirvaneCalc, NulByteInALineIsAnErrorAtItsOffset)
{
    // The length 22 has to match the literal; without it the string would end at the first NUL.
    CalcRun run = RunCalc({}, std::string("1+1\0junk\n2+2\n\0\nA=1\0\nA\n", 22));
    EXPECT_EQ(run.strOut, "数式に誤りがあります\t3\n4\n数式に誤りがあります\t0\n"
                          "数式に誤りがあります\t3\n0\n");
    EXPECT_EQ(run.nStatus, 1);
}

// The accepted names begin with fn or FN, and fn alone is enough. A leading blank before fna is
// already a refusal.
TEST(MirvaneCalc, DefineNamesThatCanNeverBeCalledAreRefused)
{
    const char* const apszDefines[] = {"=1", "sin=@0", "1x=2", "A=3", "f=1", "nfa=1", " fna=1"};
    for (const char* pszDefine : apszDefines) {
        CalcRun run = RunCalc({"--define", pszDefine, "1"});
        EXPECT_EQ(run.nStatus, 2) << pszDefine;
        EXPECT_EQ(run.strOut, "") << pszDefine;
        EXPECT_EQ(run.strErr.rfind("mirvane-calc: --define", 0), 0u) << run.strErr;
    }
    ExpectRuns({{{"--define", "FNx=@0+1", "--define", "fn=7", "FNx(1)", "fn()"}, "2\n7\n", 0}});
}

TEST(MirvaneCalc, HelpOnStandardOutput)
{
    CalcRun run = RunCalc({"--help"});
    EXPECT_EQ(run.nStatus, 0);
    EXPECT_EQ(run.strOut.rfind("usage: mirvane-calc", 0), 0u);
    EXPECT_EQ(run.strErr, "");
    for (const char* pszOption :
         {"--angle", "--base", "--define", "--settings", "--help", "--version"})
        EXPECT_NE(run.strOut.find(pszOption), std::string::npos) << pszOption;
}

// Version and help answer alone: no expression is read or evaluated, from arguments or input.
TEST(MirvaneCalc, VersionIsTheProjectVersion)
{
    const std::string strVersion = std::string("mirvane-calc ") + MIRVANE_VERSION + "\n";
    ExpectRuns({
        {{"--version"}, strVersion.c_str(), 0},
        {{"--version", "1+2"}, strVersion.c_str(), 0},
        {{"1+2", "--version"}, strVersion.c_str(), 0},
    });
    CalcRun run = RunCalc({"--version"}, "1+2\n");
    EXPECT_EQ(run.strOut, strVersion);
    EXPECT_EQ(run.strErr, "");
}

} // namespace
