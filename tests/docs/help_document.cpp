/*
 * Turns the HTML of a help page into examples, terminal transcripts and running text, each with
 * its line, in one forward pass that builds no tree. Read hands the text before each '<' to
 * ReadText and the tag itself to ReadTag, which passes it on to OpenTag or CloseTag. These keep a
 * stack of open elements, and the stack decides where a piece of text goes. Markup problems are
 * collected in the result and do not stop the reading. Transcripts are split into commands and
 * output at the end, once their text is complete.
 */
#include "tests/docs/help_document.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace {

// These have no end tag, so OpenTag must not push them: nothing would pop them again.
const std::set<std::string> kVoidElements = {"area",   "base",  "br",    "col",  "embed",
                                             "hr",     "img",   "input", "link", "meta",
                                             "source", "track", "wbr"};
// Whitespace between these is not running text.
const std::set<std::string> kBlockElements = {
    "html", "head", "body", "main", "nav", "div", "p",  "ul", "ol", "li", "table",   "tr", "td",
    "th",   "h1",   "h2",   "h3",   "h4",  "pre", "dl", "dt", "dd", "br", "caption", "svg"};

// A child starts with its parent's values, except for the name and the role. Examples and sessions
// are held as indices into the document's vectors, since pointers would dangle when those grow.
struct OpenElement {
    std::string strName;
    std::string strRole; // "in", "out" or "pos" inside an example
    int nExample = -1;   // the example this element or an ancestor holds
    int nSession = -1;
    bool bPreformatted = false;
    std::string strLang; // the lang attribute of the element or its nearest ancestor with one
};

// Kana, kanji, CJK punctuation and the full- and half-width forms.
bool HoldsJapanese(const std::string& str)
{
    // Lead bytes E3 to E9 cover U+3000 to U+9FFF, and EF followed by BC to BF covers U+FF00 to
    // U+FFFF. For example, U+3042 is E3 81 82 and matches at its first byte. Writing the bound as
    // i + 2 < size also keeps strings shorter than three bytes from wrapping around.
    for (size_t i = 0; i + 2 < str.size(); ++i) {
        auto ch = static_cast<unsigned char>(str[i]);
        auto ch2 = static_cast<unsigned char>(str[i + 1]);
        if ((ch >= 0xE3 && ch <= 0xE9) || (ch == 0xEF && ch2 >= 0xBC && ch2 <= 0xBF))
            return true;
    }
    return false;
}

std::vector<std::string> SplitBlanks(const std::string& str)
{
    std::istringstream stream(str);
    std::vector<std::string> astrWords;
    std::string strWord;
    while (stream >> strWord)
        astrWords.push_back(strWord);
    return astrWords;
}

void AppendUtf8(std::string& str, uint32_t nCode)
{
    if (nCode < 0x80) {
        str += static_cast<char>(nCode);
    } else if (nCode < 0x800) {
        str += static_cast<char>(0xC0 | (nCode >> 6));
        str += static_cast<char>(0x80 | (nCode & 0x3F));
    } else if (nCode < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+2212 gives E2, 88, 92.
        str += static_cast<char>(0xE0 | (nCode >> 12));
        str += static_cast<char>(0x80 | ((nCode >> 6) & 0x3F));
        str += static_cast<char>(0x80 | (nCode & 0x3F));
    } else {
        str += static_cast<char>(0xF0 | (nCode >> 18));
        str += static_cast<char>(0x80 | ((nCode >> 12) & 0x3F));
        str += static_cast<char>(0x80 | ((nCode >> 6) & 0x3F));
        str += static_cast<char>(0x80 | (nCode & 0x3F));
    }
}

// The entities the page uses; an unknown one stays as written, so that a comparison shows it.
std::string DecodeEntities(const std::string& str)
{
    static const std::map<std::string, std::string> kNamed = {{"lt", "<"},   {"gt", ">"},
                                                              {"amp", "&"},  {"quot", "\""},
                                                              {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
    std::string strOut;
    for (size_t i = 0; i < str.size(); ++i) {
        size_t nEnd = str[i] == '&' ? str.find(';', i) : std::string::npos;
        // An '&' counts as an entity only if a ';' follows within 10 characters, so a name has at
        // most 9. Otherwise it is a plain ampersand.
        if (nEnd == std::string::npos || nEnd - i > 10) {
            strOut += str[i];
            continue;
        }
        std::string strName = str.substr(i + 1, nEnd - i - 1);
        if (!strName.empty() && strName[0] == '#') {
            bool bHex = strName.size() > 1 && (strName[1] == 'x' || strName[1] == 'X');
            char* pszEnd = nullptr;
            std::string strDigits = strName.substr(bHex ? 2 : 1);
            unsigned long nCode = std::strtoul(strDigits.c_str(), &pszEnd, bHex ? 16 : 10);
            // strtoul stops at the first character that is no digit, so "&#12a;" leaves "a" and
            // stays as written. Empty digits, as in "&#;", need their own test because the end
            // pointer is then at the terminator as well.
            if (strDigits.empty() || *pszEnd != '\0') {
                strOut += str[i];
                continue;
            }
            AppendUtf8(strOut, static_cast<uint32_t>(nCode));
        } else if (kNamed.count(strName)) {
            strOut += kNamed.at(strName);
        } else {
            strOut += str.substr(i, nEnd - i + 1);
        }
        // Going on after the ';' means that decoded text is not decoded again: "&amp;lt;" becomes
        // "&lt;", not "<".
        i = nEnd;
    }
    return strOut;
}

// Holds the state of one pass over one page. The stack and the document only build up, so a reader
// is good for a single Read.
class CHelpReader {
public:
    explicit CHelpReader(const std::string& strHtml) : m_strHtml(strHtml) {}
    HelpDocument Read();

private:
    void ReadTag(size_t& i);
    void OpenTag(const std::string& strName, const std::map<std::string, std::string>& attrs,
                 bool bSelfClosing);
    void CloseTag(const std::string& strName);
    void ReadText(const std::string& strRaw);
    void StartRun();
    std::map<std::string, std::string> ReadAttributes(const std::string& strTag, size_t nFrom);
    int LineAt(size_t nOffset) const;

    // A reference, not a copy: the caller's string must outlive the reader.
    const std::string& m_strHtml;
    // Start of the text or tag being handled. It is set before each of them, so that the handlers,
    // which get no offset, can still name a line.
    size_t m_nOffset = 0;
    std::vector<OpenElement> m_stack;
    HelpDocument m_doc;
    // Set at <body> and not cleared again; it keeps text from the head, such as the title, out of
    // the running text.
    bool m_bInBody = false;
};

// Lines count from 1. Each call counts the line breaks from the start of the page, so it is meant
// for recording a position, not for every character.
int CHelpReader::LineAt(size_t nOffset) const
{
    return 1 + static_cast<int>(std::count(m_strHtml.begin(),
                                           m_strHtml.begin() + static_cast<std::ptrdiff_t>(nOffset),
                                           '\n'));
}

HelpDocument CHelpReader::Read()
{
    size_t i = 0;
    while (i < m_strHtml.size()) {
        size_t nTag = m_strHtml.find('<', i);
        if (nTag == std::string::npos)
            nTag = m_strHtml.size();
        m_nOffset = i;
        if (nTag > i)
            ReadText(m_strHtml.substr(i, nTag - i));
        i = nTag;
        if (i < m_strHtml.size())
            ReadTag(i);
    }
    return m_doc;
}

// On entry i is at a '<'; on return it is past the tag or comment, or at the end of the page. It
// has to move forward each time, or Read would not finish.
void CHelpReader::ReadTag(size_t& i)
{
    m_nOffset = i;
    // Comments are tested first because they may contain '>', which would end an ordinary tag too
    // early.
    if (m_strHtml.compare(i, 4, "<!--") == 0) {
        size_t nEnd = m_strHtml.find("-->", i);
        i = nEnd == std::string::npos ? m_strHtml.size() : nEnd + 3;
        return;
    }
    // The first '>' ends the tag even inside quotes, so attribute values have to write it as an
    // entity.
    size_t nEnd = m_strHtml.find('>', i);
    if (nEnd == std::string::npos) {
        m_doc.astrProblems.push_back("unclosed tag at line " + std::to_string(LineAt(i)));
        i = m_strHtml.size();
        return;
    }
    std::string strTag = m_strHtml.substr(i + 1, nEnd - i - 1);
    i = nEnd + 1;
    if (strTag.empty() || strTag[0] == '!')
        return;
    bool bClose = strTag[0] == '/';
    size_t nNameStart = bClose ? 1 : 0;
    // For a tag without attributes this is npos: substr then takes the whole rest as the name, and
    // the loop in ReadAttributes does not run.
    size_t nNameEnd = strTag.find_first_of(" \t\n/", nNameStart);
    std::string strName = strTag.substr(nNameStart, nNameEnd - nNameStart);
    std::transform(strName.begin(), strName.end(), strName.begin(), ::tolower);
    if (bClose) {
        CloseTag(strName);
        return;
    }
    bool bSelfClosing = strTag.back() == '/';
    OpenTag(strName, ReadAttributes(strTag, nNameEnd), bSelfClosing);
    if (strName == "style" || strName == "script") {
        // The content is skipped, since a '<' in it is no markup. Reading resumes at the end tag
        // itself, which then pops the element as usual.
        size_t nClose = m_strHtml.find("</" + strName, i);
        i = nClose == std::string::npos ? m_strHtml.size() : nClose;
    }
}

// An attribute without a value is stored with an empty string, so callers ask for its presence
// with count: " data-ex class=\"in\"" gives data-ex as "" and class as "in". If a name is
// repeated, the last value wins.
std::map<std::string, std::string> CHelpReader::ReadAttributes(const std::string& strTag,
                                                               size_t nFrom)
{
    std::map<std::string, std::string> attrs;
    size_t i = nFrom;
    while (i < strTag.size()) {
        i = strTag.find_first_not_of(" \t\n/", i);
        if (i == std::string::npos)
            break;
        size_t nNameEnd = strTag.find_first_of(" \t\n=", i);
        std::string strName = strTag.substr(i, nNameEnd - i);
        i = nNameEnd;
        std::string strValue;
        if (i < strTag.size() && strTag[i] == '=') {
            char chQuote = i + 1 < strTag.size() ? strTag[i + 1] : '\0';
            if (chQuote == '"' || chQuote == '\'') {
                size_t nClose = strTag.find(chQuote, i + 2);
                strValue = strTag.substr(i + 2, nClose - i - 2);
                i = nClose == std::string::npos ? strTag.size() : nClose + 1;
            } else {
                size_t nValueEnd = strTag.find_first_of(" \t\n", i + 1);
                strValue = strTag.substr(i + 1, nValueEnd - i - 1);
                i = nValueEnd;
            }
        }
        attrs[strName] = DecodeEntities(strValue);
    }
    return attrs;
}

void CHelpReader::OpenTag(const std::string& strName,
                          const std::map<std::string, std::string>& attrs, bool bSelfClosing)
{
    if (strName == "body")
        m_bInBody = true;
    // Comes before the return for void elements so that <br> ends a run as well.
    if (kBlockElements.count(strName))
        StartRun();
    if (kVoidElements.count(strName) || bSelfClosing)
        return;
    OpenElement element;
    element.strName = strName;
    if (!m_stack.empty()) {
        element.nExample = m_stack.back().nExample;
        element.nSession = m_stack.back().nSession;
        element.bPreformatted = m_stack.back().bPreformatted;
        element.strLang = m_stack.back().strLang;
    }
    if (attrs.count("lang"))
        element.strLang = attrs.at("lang");
    auto itClass = attrs.find("class");
    std::vector<std::string> astrClasses =
        itClass != attrs.end() ? SplitBlanks(itClass->second) : std::vector<std::string>{};
    auto HasClass = [&](const char* psz) {
        return std::find(astrClasses.begin(), astrClasses.end(), psz) != astrClasses.end();
    };
    if (strName == "pre")
        element.bPreformatted = true;
    // A nested example is reported, but it still becomes the current one for its own content.
    if (attrs.count("data-ex")) {
        if (element.nExample >= 0)
            m_doc.astrProblems.push_back("example inside an example at line " +
                                         std::to_string(LineAt(m_nOffset)));
        HelpExample example;
        example.nLine = LineAt(m_nOffset);
        if (attrs.count("data-opt"))
            example.astrOptions = SplitBlanks(attrs.at("data-opt"));
        if (attrs.count("data-pos"))
            example.astrPositions = SplitBlanks(attrs.at("data-pos"));
        m_doc.examples.push_back(example);
        element.nExample = static_cast<int>(m_doc.examples.size()) - 1;
    }
    if (strName == "pre" && HasClass("session")) {
        HelpSession session;
        session.nLine = LineAt(m_nOffset);
        m_doc.sessions.push_back(session);
        element.nSession = static_cast<int>(m_doc.sessions.size()) - 1;
    }
    // This comes after the data-ex step, so one element can both open an example and be its input.
    // The empty entry is added now, at the tag, so an element without text still counts as one
    // output.
    for (const char* pszRole : {"in", "out", "pos"}) {
        if (element.nExample < 0 || !HasClass(pszRole))
            continue;
        element.strRole = pszRole;
        HelpExample& example = m_doc.examples[static_cast<size_t>(element.nExample)];
        if (element.strRole == "in")
            example.astrInputs.emplace_back();
        else if (element.strRole == "out")
            example.astrOutputs.emplace_back();
        else
            example.astrPositions.emplace_back();
    }
    m_stack.push_back(element);
}

void CHelpReader::CloseTag(const std::string& strName)
{
    if (kBlockElements.count(strName))
        StartRun();
    // Searches from the innermost element outwards and drops the match with all that is inside it:
    // with html, body, p, span open, </p> leaves html and body. Only an end tag without any match
    // is reported.
    for (size_t n = m_stack.size(); n-- > 0;) {
        if (m_stack[n].strName == strName) {
            m_stack.resize(n);
            return;
        }
    }
    m_doc.astrProblems.push_back("</" + strName + "> closes nothing at line " +
                                 std::to_string(LineAt(m_nOffset)));
}

void CHelpReader::StartRun()
{
    if (!m_doc.texts.empty() && m_doc.texts.back().strText.empty())
        return;
    m_doc.texts.emplace_back();
}

// Session text goes to its transcript alone. Other text may be stored twice: in the example part
// it belongs to, and in the running text if it is in the body and outside pre.
void CHelpReader::ReadText(const std::string& strRaw)
{
    std::string strText = DecodeEntities(strRaw);
    const OpenElement* pTop = m_stack.empty() ? nullptr : &m_stack.back();
    if (pTop != nullptr && pTop->nSession >= 0) {
        m_doc.sessions[static_cast<size_t>(pTop->nSession)].strScript += strText; // split later
        return;
    }
    // The role is not inherited, so the stack is searched for the nearest element that has one; in
    // <span class="out"><b>5</b></span> the 5 reaches the output this way. back() is the entry
    // which OpenTag added for that element.
    for (size_t n = m_stack.size(); n-- > 0;) {
        const OpenElement& element = m_stack[n];
        if (element.strRole.empty())
            continue;
        HelpExample& example = m_doc.examples[static_cast<size_t>(element.nExample)];
        if (element.strRole == "in")
            example.astrInputs.back() += strText;
        else if (element.strRole == "out")
            example.astrOutputs.back() += strText;
        else
            example.astrPositions.back() += strText;
        break;
    }
    if (!m_bInBody || (pTop != nullptr && pTop->bPreformatted))
        return;
    if (HoldsJapanese(strText) && (pTop == nullptr || pTop->strLang != "ja"))
        m_doc.unmarkedJapanese.push_back({LineAt(m_nOffset), strText});
    if (m_doc.texts.empty())
        m_doc.texts.emplace_back();
    // The line is that of the run's first text, which may itself be a line break: text that starts
    // right after <p> gets the line of the <p>, even if its words begin on the next.
    if (m_doc.texts.back().strText.empty())
        m_doc.texts.back().nLine = LineAt(m_nOffset);
    m_doc.texts.back().strText += strText;
}

// "$ " lines are run; the others are what the commands before them print.
void SplitSession(HelpSession& session)
{
    // As in HTML, a line break right after <pre> is not part of the content.
    std::string strContent = session.strScript;
    if (!strContent.empty() && strContent[0] == '\n')
        strContent.erase(0, 1);
    std::istringstream stream(strContent);
    std::string strLine;
    std::string strScript;
    // "$ echo 1\n1\n" gives the script "echo 1\n" and the expected output "1\n". Every line gets
    // its line break back, also a last one that had none.
    while (std::getline(stream, strLine)) {
        if (strLine.compare(0, 2, "$ ") == 0)
            strScript += strLine.substr(2) + "\n";
        else
            session.strExpected += strLine + "\n";
    }
    session.strScript = strScript;
}

} // namespace

HelpDocument ReadHelpDocument(const std::string& strHtml)
{
    CHelpReader reader(strHtml);
    // Splitting has to wait for Read to finish, because tags and comments inside a transcript
    // deliver its text in pieces and a line may span several.
    HelpDocument doc = reader.Read();
    for (HelpSession& session : doc.sessions)
        SplitSession(session);
    return doc;
}
