// The help page's examples, run through mirvane-calc: each must print what the page says, byte
// for byte, error offsets included.
//
// Markup read here (docs/index.html):
//   <span data-ex data-opt="--base=16" data-pos="7">  one run of mirvane-calc with the options
//     <code class="in">EXPR</code>                     each input, in order, as an argument
//     <span class="out">TEXT</span>                    the line printed: one for all or one each
//     <span class="pos">N</span>                       the error offset shown; else data-pos;
//   </span>                                             "-" for a result line
//   <pre class="session">$ command                    a transcript: run by sh in a fresh folder,
//   output</pre>                                       stdout and stderr as a terminal shows them

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/docs/help_document.h"

namespace {

std::string ReadFile(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    std::ostringstream stream;
    stream << file.rdbuf();
    return stream.str();
}

const HelpDocument& Document()
{
    static const HelpDocument doc = ReadHelpDocument(ReadFile(HELP_DOCUMENT));
    return doc;
}

std::string FreshFolder()
{
    std::string strTemplate = testing::TempDir() + "mirvane_help_XXXXXX";
    if (mkdtemp(strTemplate.data()) == nullptr)
        return testing::TempDir();
    return strTemplate;
}

std::string CalcFolder()
{
    std::string strPath = MIRVANE_CALC;
    return strPath.substr(0, strPath.rfind('/'));
}

struct RunOptions {
    bool bMergeStderr = false;
    std::string strFolder;
};

// What the program writes to standard output (and standard error, if asked), reading nothing.
std::string RunProgram(const std::vector<std::string>& astrArgv, const RunOptions& options)
{
    int anPipe[2];
    if (pipe(anPipe) != 0)
        return "(no pipe)";
    pid_t pid = fork();
    if (pid == 0) {
        int nNull = open("/dev/null", O_RDWR);
        dup2(nNull, 0);
        dup2(anPipe[1], 1);
        dup2(options.bMergeStderr ? anPipe[1] : nNull, 2);
        close(anPipe[0]);
        if (!options.strFolder.empty()) {
            if (chdir(options.strFolder.c_str()) != 0)
                _exit(127);
            setenv("HOME", options.strFolder.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (options.strFolder + "/.config").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", options.strFolder.c_str(), 1);
            setenv("PATH", (CalcFolder() + ":/usr/bin:/bin").c_str(), 1);
        }
        std::vector<char*> apszArgv;
        for (const std::string& strArg : astrArgv)
            apszArgv.push_back(const_cast<char*>(strArg.c_str()));
        apszArgv.push_back(nullptr);
        execv(apszArgv[0], apszArgv.data());
        _exit(127);
    }
    close(anPipe[1]);
    std::string strOut;
    char achBuffer[4096];
    ssize_t nRead;
    while ((nRead = read(anPipe[0], achBuffer, sizeof achBuffer)) > 0)
        strOut.append(achBuffer, static_cast<size_t>(nRead));
    close(anPipe[0]);
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    return strOut;
}

// The lines the example promises, or an explanation of why it promises nothing clear.
bool ExpectedLines(const HelpExample& example, std::string& strLines)
{
    size_t nInputs = example.astrInputs.size();
    auto Fits = [nInputs](size_t n) { return n == 1 || n == nInputs; };
    if (nInputs == 0 || !Fits(example.astrOutputs.size()) ||
        !(example.astrPositions.empty() || Fits(example.astrPositions.size()))) {
        strLines = "needs inputs, and one output and position for all or one each";
        return false;
    }
    strLines.clear();
    for (size_t i = 0; i < nInputs; ++i) {
        strLines += example.astrOutputs[example.astrOutputs.size() == 1 ? 0 : i];
        if (!example.astrPositions.empty()) {
            const std::string& strPos =
                example.astrPositions[example.astrPositions.size() == 1 ? 0 : i];
            if (strPos != "-")
                strLines += "\t" + strPos;
        }
        strLines += "\n";
    }
    return true;
}

std::string Describe(const HelpExample& example)
{
    std::string str = "docs/index.html line " + std::to_string(example.nLine) + ":";
    for (const std::string& strOption : example.astrOptions)
        str += " " + strOption;
    for (const std::string& strInput : example.astrInputs)
        str += " [" + strInput + "]";
    return str;
}

TEST(HelpDocument, ReadsAsTheMarkupItUses)
{
    for (const std::string& strProblem : Document().astrProblems)
        ADD_FAILURE() << strProblem;
    // An empty list would let every check below pass unseen.
    ASSERT_FALSE(Document().examples.empty());
    ASSERT_FALSE(Document().sessions.empty());
}

TEST(HelpDocument, ExamplesPrintWhatTheHelpSays)
{
    for (const HelpExample& example : Document().examples) {
        std::string strExpected;
        if (!ExpectedLines(example, strExpected)) {
            ADD_FAILURE() << Describe(example) << ": " << strExpected;
            continue;
        }
        std::vector<std::string> astrArgv = {MIRVANE_CALC};
        astrArgv.insert(astrArgv.end(), example.astrOptions.begin(), example.astrOptions.end());
        astrArgv.push_back("--");
        astrArgv.insert(astrArgv.end(), example.astrInputs.begin(), example.astrInputs.end());
        EXPECT_EQ(RunProgram(astrArgv, RunOptions()), strExpected) << Describe(example);
    }
}

TEST(HelpDocument, TranscriptsShowWhatTheCommandsPrint)
{
    for (const HelpSession& session : Document().sessions) {
        RunOptions options;
        options.bMergeStderr = true;
        options.strFolder = FreshFolder();
        std::string strOut = RunProgram({"/bin/sh", "-c", session.strScript}, options);
        EXPECT_EQ(strOut, session.strExpected) << "docs/index.html line " << session.nLine << ":\n"
                                               << session.strScript;
    }
}

bool IsWideLead(char ch)
{
    return static_cast<unsigned char>(ch) >= 0xE0;
}

// Offset of the lead byte of the last character before n that is not white space, or npos.
size_t PreviousVisible(const std::string& str, size_t n)
{
    while (n-- > 0) {
        auto ch = static_cast<unsigned char>(str[n]);
        if (ch == ' ' || ch == '\n' || ch == '\t' || (ch & 0xC0) == 0x80)
            continue;
        return n;
    }
    return std::string::npos;
}

// A line break in the source between two Japanese characters shows as a stray blank.
TEST(HelpDocument, NoLineBreakInsideJapaneseText)
{
    for (const HelpText& text : Document().texts) {
        const std::string& str = text.strText;
        for (size_t n = str.find('\n'); n != std::string::npos; n = str.find('\n', n + 1)) {
            size_t nBefore = PreviousVisible(str, n);
            size_t nAfter = str.find_first_not_of(" \t\n", n);
            if (nBefore == std::string::npos || nAfter == std::string::npos)
                continue;
            EXPECT_FALSE(IsWideLead(str[nBefore]) && IsWideLead(str[nAfter]))
                << "docs/index.html, text from line " << text.nLine << ": "
                << str.substr(nBefore, nAfter + 3 - nBefore);
        }
    }
}

// The program prints "-"; a typographic minus in the page defeats search and copy.
TEST(HelpDocument, MinusSignsAreThoseTheProgramPrints)
{
    std::string strHtml = ReadFile(HELP_DOCUMENT);
    size_t n = strHtml.find("\xE2\x88\x92");
    if (n != std::string::npos)
        ADD_FAILURE() << "U+2212 at line "
                      << 1 + std::count(strHtml.begin(),
                                        strHtml.begin() + static_cast<std::ptrdiff_t>(n), '\n');
}

} // namespace
