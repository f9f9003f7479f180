#include "settings/profile_image.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

#include <iconv.h>

#include "settings/utf8_text.h"

namespace {

enum class LineKind { Section, Key, Other };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string strName;  // section or key name, trimmed
    std::string strValue; // key value, trimmed
};

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

std::string Trim(const std::string& str)
{
    size_t nBegin = 0;
    size_t nEnd = str.size();
    while (nBegin < nEnd && IsBlank(str[nBegin]))
        ++nBegin;
    while (nEnd > nBegin && IsBlank(str[nEnd - 1]))
        --nEnd;
    return str.substr(nBegin, nEnd - nBegin);
}

std::string Fold(std::string str)
{
    for (char& ch : str)
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
    return str;
}

// Sections hold no line break, so the pair cannot be mistaken for another.
std::string KeyId(const std::string& strSection, const std::string& strKey)
{
    return Fold(strSection) + '\n' + Fold(strKey);
}

// Length of the UTF-8 sequence starting at p, or 0 when it is not a valid one
// (overlong forms, surrogates and code points beyond U+10FFFF are invalid).
size_t Utf8SequenceLength(const unsigned char* p, size_t nLeft)
{
    unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    size_t nLength;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        nLength = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        nLength = 3;
        if (c == 0xE0)
            lo = 0xA0;
        if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        nLength = 4;
        if (c == 0xF0)
            lo = 0x90;
        if (c == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    if (nLeft < nLength || p[1] < lo || p[1] > hi)
        return 0;
    for (size_t i = 2; i < nLength; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    return nLength;
}

// One converter for all the lines of a file, opened only when a line needs it.
class Cp932Reader {
public:
    ~Cp932Reader()
    {
        if (m_cd != Closed())
            iconv_close(m_cd);
    }
    // The line as UTF-8; a line that is valid in neither encoding stays as it is, so that a
    // rewrite still gives back every byte of the lines it did not change.
    std::string Decode(const std::string& strLine)
    {
        if (CProfileImage::IsValidUtf8(strLine))
            return strLine;
        if (m_cd == Closed())
            m_cd = iconv_open("UTF-8", "CP932");
        if (m_cd == Closed())
            return strLine;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string strResult(strLine.size() * 3 + 4, '\0'); // a CP932 byte gives at most 3
        char* pIn = const_cast<char*>(strLine.data());
        size_t nIn = strLine.size();
        char* pOut = &strResult[0];
        size_t nOut = strResult.size();
        if (iconv(m_cd, &pIn, &nIn, &pOut, &nOut) == static_cast<size_t>(-1) || nIn != 0)
            return strLine;
        strResult.resize(strResult.size() - nOut);
        return strResult;
    }

private:
    static iconv_t Closed() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t m_cd = Closed();
};

ParsedLine ParseLine(std::string strText, bool bFirstLine)
{
    if (bFirstLine && strText.compare(0, 3, "\xEF\xBB\xBF") == 0)
        strText.erase(0, 3);
    ParsedLine parsed;
    std::string strTrimmed = Trim(strText);
    if (strTrimmed.empty() || strTrimmed[0] == ';')
        return parsed;
    if (strTrimmed[0] == '[') {
        size_t nClose = strTrimmed.find(']');
        if (nClose != std::string::npos) {
            parsed.kind = LineKind::Section;
            parsed.strName = Trim(strTrimmed.substr(1, nClose - 1));
        }
        return parsed;
    }
    size_t nEqual = strTrimmed.find('=');
    if (nEqual == std::string::npos)
        return parsed;
    parsed.kind = LineKind::Key;
    parsed.strName = Trim(strTrimmed.substr(0, nEqual));
    parsed.strValue = Trim(strTrimmed.substr(nEqual + 1));
    return parsed;
}

std::string Unquote(const std::string& strValue)
{
    size_t n = strValue.size();
    if (n >= 2 && (strValue[0] == '"' || strValue[0] == '\'') && strValue[n - 1] == strValue[0])
        return strValue.substr(1, n - 2);
    return strValue;
}

// The first nMaxChars - 1 characters.
std::string LimitChars(const std::string& str, int nMaxChars)
{
    if (nMaxChars <= 1)
        return std::string();
    return str.substr(0, CUtf8Text::CharOffset(str, static_cast<size_t>(nMaxChars) - 1));
}

// The leading signed decimal integer, saturated at the int range.
int ReadInt(const std::string& strValue)
{
    size_t i = 0;
    while (i < strValue.size() && IsBlank(strValue[i]))
        ++i;
    bool bNegative = i < strValue.size() && strValue[i] == '-';
    if (i < strValue.size() && (strValue[i] == '-' || strValue[i] == '+'))
        ++i;
    long long nValue = 0;
    for (; i < strValue.size() && strValue[i] >= '0' && strValue[i] <= '9'; ++i)
        nValue = std::min<long long>(nValue * 10 + (strValue[i] - '0'), 1LL + INT_MAX);
    if (bNegative)
        nValue = -nValue;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, nValue)));
}

bool IsStorableSection(const std::string& strSection)
{
    return !strSection.empty() && strSection.find_first_of("]\r\n") == std::string::npos;
}

bool IsStorableKey(const std::string& strKey)
{
    return !strKey.empty() && strKey[0] != '[' && strKey[0] != ';' &&
           strKey.find_first_of("=\r\n") == std::string::npos;
}

std::string OneLine(std::string strValue)
{
    for (char& ch : strValue)
        if (ch == '\r' || ch == '\n')
            ch = ' ';
    return strValue;
}

} // namespace

bool CProfileImage::IsValidUtf8(const std::string& str)
{
    const auto* p = reinterpret_cast<const unsigned char*>(str.data());
    size_t nLeft = str.size();
    while (nLeft > 0) {
        size_t n = Utf8SequenceLength(p, nLeft);
        if (n == 0)
            return false;
        p += n;
        nLeft -= n;
    }
    return true;
}

CProfileImage::CProfileImage(const std::string& strBytes)
{
    Cp932Reader reader;
    size_t nStart = 0;
    while (nStart < strBytes.size()) {
        size_t nLf = strBytes.find('\n', nStart);
        if (nLf == std::string::npos) {
            // A carriage return that ends the file ends its last line, as it would with a LF.
            bool bCr = strBytes.back() == '\r';
            std::string strText = strBytes.substr(nStart, strBytes.size() - nStart - bCr);
            m_lines.push_back({reader.Decode(strText), bCr ? "\r" : ""});
            break;
        }
        size_t nEnd = (nLf > nStart && strBytes[nLf - 1] == '\r') ? nLf - 1 : nLf;
        m_lines.push_back({reader.Decode(strBytes.substr(nStart, nEnd - nStart)),
                           strBytes.substr(nEnd, nLf + 1 - nEnd)});
        nStart = nLf + 1;
    }
    for (const Line& line : m_lines) {
        if (line.strEnding.find('\n') != std::string::npos) {
            m_strNewEnding = line.strEnding;
            break;
        }
    }
    IndexLines();
}

// A line that is followed by a new one needs an ending that a reader takes for one.
void CProfileImage::EndLine(Line& line) const
{
    if (line.strEnding.empty())
        line.strEnding = m_strNewEnding;
    else if (line.strEnding == "\r")
        line.strEnding = "\r\n";
}

void CProfileImage::IndexLines()
{
    std::string strSection;
    bool bInSection = false;
    bool bFirstOfName = false; // new keys go into the first section of a name
    for (LinePos pos = m_lines.begin(); pos != m_lines.end(); ++pos) {
        ParsedLine parsed = ParseLine(pos->strText, IsFirstLine(pos));
        if (parsed.kind == LineKind::Section) {
            strSection = parsed.strName;
            bInSection = true;
            bFirstOfName = m_sections.emplace(Fold(strSection), pos).second;
        } else if (bInSection && parsed.kind == LineKind::Key) {
            m_keys.emplace(KeyId(strSection, parsed.strName), pos);
            if (bFirstOfName)
                m_sections[Fold(strSection)] = pos;
        }
    }
}

std::string CProfileImage::GetBytes() const
{
    std::string strBytes;
    for (const Line& line : m_lines)
        strBytes += line.strText + line.strEnding;
    return strBytes;
}

bool CProfileImage::Find(const std::string& strSection, const std::string& strKey,
                         std::string& strValue) const
{
    auto it = m_keys.find(KeyId(Trim(strSection), Trim(strKey)));
    if (it == m_keys.end())
        return false;
    strValue = Unquote(ParseLine(it->second->strText, IsFirstLine(it->second)).strValue);
    return true;
}

std::string CProfileImage::GetString(const std::string& strSection, const std::string& strKey,
                                     const std::string& strDefault, int nMaxChars) const
{
    std::string strValue;
    if (!Find(strSection, strKey, strValue))
        strValue = strDefault;
    return LimitChars(strValue, nMaxChars);
}

int CProfileImage::GetInt(const std::string& strSection, const std::string& strKey,
                          int nDefault) const
{
    std::string strValue;
    if (!Find(strSection, strKey, strValue) || strValue.empty())
        return nDefault;
    return ReadInt(strValue);
}

bool CProfileImage::WriteString(const std::string& strSection, const std::string& strKey,
                                const std::string& strValue)
{
    std::string strSectionName = Trim(strSection);
    std::string strKeyName = Trim(strKey);
    if (!IsStorableSection(strSectionName) || !IsStorableKey(strKeyName))
        return false;
    std::string strId = KeyId(strSectionName, strKeyName);
    auto itKey = m_keys.find(strId);
    if (itKey != m_keys.end()) {
        // Keep the file's own spelling of the key.
        Line& line = *itKey->second;
        std::string strText =
            ParseLine(line.strText, IsFirstLine(itKey->second)).strName + "=" + OneLine(strValue);
        if (strText != line.strText) {
            line.strText = std::move(strText);
            m_bChanged = true;
        }
        return true;
    }
    auto itSection = m_sections.find(Fold(strSectionName));
    LinePos after;
    if (itSection == m_sections.end()) {
        if (!m_lines.empty())
            EndLine(m_lines.back());
        after = m_lines.insert(m_lines.end(), {"[" + strSectionName + "]", m_strNewEnding});
        itSection = m_sections.emplace(Fold(strSectionName), after).first;
    } else {
        after = itSection->second;
        EndLine(*after);
    }
    LinePos pos =
        m_lines.insert(std::next(after), {strKeyName + "=" + OneLine(strValue), m_strNewEnding});
    itSection->second = pos;
    m_keys.emplace(strId, pos);
    m_bChanged = true;
    return true;
}

bool CProfileImage::WriteInt(const std::string& strSection, const std::string& strKey, int nValue)
{
    return WriteString(strSection, strKey, std::to_string(nValue));
}
