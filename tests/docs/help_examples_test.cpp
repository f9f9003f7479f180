// The help pages' examples, run through mirvane-calc: each must print what the page says, byte
// for byte, error offsets included. The English page shows the messages as the English window
// does; mirvane-calc prints them in Japanese, which the program's translation turns into the
// English the window shows. Transcripts show what mirvane-calc prints, in either page.
//
// Markup read here (docs/index.html, docs/index.en.html):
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
#include <map>
#include <set>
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

struct HelpPage {
    const char* pszPath;
    bool bEnglish;
};

void PrintTo(const HelpPage& page, std::ostream* pStream)
{
    *pStream << page.pszPath;
}

const HelpPage kPages[] = {{HELP_DOCUMENT_JA, false}, {HELP_DOCUMENT_EN, true}};

const HelpDocument& DocumentOf(const HelpPage& page)
{
    static std::map<std::string, HelpDocument> docs;
    auto it = docs.find(page.pszPath);
    if (it == docs.end())
        it = docs.emplace(page.pszPath, ReadHelpDocument(ReadFile(page.pszPath))).first;
    return it->second;
}

// The text of a <source> or <translation> between nStart and nEnd: its entities decoded and
// its <byte value="xNN"/> characters put back.
std::string TsText(const std::string& strTs, size_t nStart, size_t nEnd)
{
    static const std::map<std::string, std::string> kEntities = {
        {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}};
    const std::string strByte = "<byte value=\"x";
    std::string strText;
    for (size_t i = nStart; i < nEnd; ++i) {
        if (strTs.compare(i, strByte.size(), strByte) == 0) {
            strText +=
                static_cast<char>(std::stoi(strTs.substr(i + strByte.size(), 2), nullptr, 16));
            i = strTs.find("/>", i) + 1;
        } else if (strTs[i] == '&' && strTs.find(';', i) < nEnd) {
            size_t nSemicolon = strTs.find(';', i);
            auto it = kEntities.find(strTs.substr(i + 1, nSemicolon - i - 1));
            strText += it != kEntities.end() ? it->second : strTs.substr(i, nSemicolon - i + 1);
            i = nSemicolon;
        } else {
            strText += strTs[i];
        }
    }
    return strText;
}

// The program's Japanese texts and their English, from its translation.
const std::map<std::string, std::string>& Translations()
{
    static const std::map<std::string, std::string> translations = [] {
        std::map<std::string, std::string> map;
        std::string strTs = ReadFile(MIRVANE_TS_FILE);
        size_t n = 0;
        while ((n = strTs.find("<source>", n)) != std::string::npos) {
            size_t nSourceEnd = strTs.find("</source>", n);
            size_t nTranslation = strTs.find("<translation>", nSourceEnd);
            size_t nTranslationEnd = strTs.find("</translation>", nTranslation);
            if (nSourceEnd == std::string::npos || nTranslationEnd == std::string::npos)
                break;
            map[TsText(strTs, n + 8, nSourceEnd)] =
                TsText(strTs, nTranslation + 13, nTranslationEnd);
            n = nTranslationEnd;
        }
        return map;
    }();
    return translations;
}

// A line of mirvane-calc as the English window shows it: the message translated as the result
// field translates it (a math error keeps its kind and routine, its Japanese infix translated).
std::string InEnglish(const std::string& strLine)
{
    size_t nTab = strLine.find('\t');
    std::string strMessage = strLine.substr(0, nTab);
    std::string strRest = nTab == std::string::npos ? std::string() : strLine.substr(nTab);
    const std::string strInfix = "エラーです(";
    size_t nInfix = strMessage.find(strInfix);
    auto it = Translations().find(nInfix == std::string::npos ? strMessage : strInfix);
    if (it == Translations().end())
        return strLine;
    if (nInfix == std::string::npos)
        return it->second + strRest;
    return strMessage.substr(0, nInfix) + it->second + strMessage.substr(nInfix + strInfix.size()) +
           strRest;
}

std::string LinesInEnglish(const std::string& strLines)
{
    std::istringstream stream(strLines);
    std::string strLine;
    std::string strOut;
    while (std::getline(stream, strLine))
        strOut += InEnglish(strLine) + "\n";
    return strOut;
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

std::string Describe(const HelpPage& page, const HelpExample& example)
{
    std::string str = std::string(page.pszPath) + " line " + std::to_string(example.nLine) + ":";
    for (const std::string& strOption : example.astrOptions)
        str += " " + strOption;
    for (const std::string& strInput : example.astrInputs)
        str += " [" + strInput + "]";
    return str;
}

class HelpPageTest : public testing::TestWithParam<HelpPage> {
protected:
    const HelpDocument& Document() const { return DocumentOf(GetParam()); }
};

TEST_P(HelpPageTest, ReadsAsTheMarkupItUses)
{
    for (const std::string& strProblem : Document().astrProblems)
        ADD_FAILURE() << strProblem;
    // An empty list would let every check below pass unseen.
    ASSERT_FALSE(Document().examples.empty());
    ASSERT_FALSE(Document().sessions.empty());
}

TEST_P(HelpPageTest, ExamplesPrintWhatTheHelpSays)
{
    for (const HelpExample& example : Document().examples) {
        std::string strExpected;
        if (!ExpectedLines(example, strExpected)) {
            ADD_FAILURE() << Describe(GetParam(), example) << ": " << strExpected;
            continue;
        }
        std::vector<std::string> astrArgv = {MIRVANE_CALC};
        astrArgv.insert(astrArgv.end(), example.astrOptions.begin(), example.astrOptions.end());
        astrArgv.push_back("--");
        astrArgv.insert(astrArgv.end(), example.astrInputs.begin(), example.astrInputs.end());
        std::string strPrinted = RunProgram(astrArgv, RunOptions());
        if (GetParam().bEnglish)
            strPrinted = LinesInEnglish(strPrinted);
        EXPECT_EQ(strPrinted, strExpected) << Describe(GetParam(), example);
    }
}

TEST_P(HelpPageTest, TranscriptsShowWhatTheCommandsPrint)
{
    for (const HelpSession& session : Document().sessions) {
        RunOptions options;
        options.bMergeStderr = true;
        options.strFolder = FreshFolder();
        std::string strOut = RunProgram({"/bin/sh", "-c", session.strScript}, options);
        EXPECT_EQ(strOut, session.strExpected)
            << GetParam().pszPath << " line " << session.nLine << ":\n"
            << session.strScript;
    }
}

// Japanese in the English page stands in an element marked lang="ja", so that a screen
// reader speaks it in Japanese; the Japanese page is marked so as a whole.
TEST_P(HelpPageTest, JapaneseTextIsMarkedAsSuch)
{
    for (const HelpText& text : Document().unmarkedJapanese)
        ADD_FAILURE() << GetParam().pszPath << " line " << text.nLine << ": " << text.strText;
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
TEST_P(HelpPageTest, NoLineBreakInsideJapaneseText)
{
    for (const HelpText& text : Document().texts) {
        const std::string& str = text.strText;
        for (size_t n = str.find('\n'); n != std::string::npos; n = str.find('\n', n + 1)) {
            size_t nBefore = PreviousVisible(str, n);
            size_t nAfter = str.find_first_not_of(" \t\n", n);
            if (nBefore == std::string::npos || nAfter == std::string::npos)
                continue;
            EXPECT_FALSE(IsWideLead(str[nBefore]) && IsWideLead(str[nAfter]))
                << GetParam().pszPath << ", text from line " << text.nLine << ": "
                << str.substr(nBefore, nAfter + 3 - nBefore);
        }
    }
}

// The program prints "-"; a typographic minus in the page defeats search and copy.
TEST_P(HelpPageTest, MinusSignsAreThoseTheProgramPrints)
{
    std::string strHtml = ReadFile(GetParam().pszPath);
    size_t n = strHtml.find("\xE2\x88\x92");
    if (n != std::string::npos)
        ADD_FAILURE() << GetParam().pszPath << ": U+2212 at line "
                      << 1 + std::count(strHtml.begin(),
                                        strHtml.begin() + static_cast<std::ptrdiff_t>(n), '\n');
}

// The values of one attribute in a page, in the order they stand.
std::vector<std::string> AttributeValues(const std::string& strHtml, const std::string& strName)
{
    std::vector<std::string> astrValues;
    const std::string strStart = " " + strName + "=\"";
    for (size_t n = strHtml.find(strStart); n != std::string::npos;
         n = strHtml.find(strStart, n + 1)) {
        size_t nValue = n + strStart.size();
        astrValues.push_back(strHtml.substr(nValue, strHtml.find('"', nValue) - nValue));
    }
    return astrValues;
}

TEST_P(HelpPageTest, EveryLinkWithinThePageHasItsTarget)
{
    std::string strHtml = ReadFile(GetParam().pszPath);
    std::vector<std::string> astrIds = AttributeValues(strHtml, "id");
    std::set<std::string> ids(astrIds.begin(), astrIds.end());
    EXPECT_EQ(ids.size(), astrIds.size()) << GetParam().pszPath << ": an id stands twice";
    for (const std::string& strHref : AttributeValues(strHtml, "href")) {
        if (!strHref.empty() && strHref[0] == '#') {
            EXPECT_TRUE(ids.count(strHref.substr(1))) << GetParam().pszPath << ": " << strHref;
        }
    }
}

// The English page is as complete as the Japanese one: the same sections, in the same order.
TEST(HelpPages, HaveTheSameSections)
{
    EXPECT_EQ(AttributeValues(ReadFile(HELP_DOCUMENT_JA), "id"),
              AttributeValues(ReadFile(HELP_DOCUMENT_EN), "id"));
}

INSTANTIATE_TEST_SUITE_P(Pages, HelpPageTest, testing::ValuesIn(kPages),
                         [](const testing::TestParamInfo<HelpPage>& page) {
                             return std::string(page.param.bEnglish ? "English" : "Japanese");
                         });

} // namespace
