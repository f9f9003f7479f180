#include "settings/profile_image.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include <iconv.h>

#include "settings/utf8_text.h"

namespace {

constexpr size_t kNone = std::string::npos;
constexpr char kReplacementChar[] = {'\xEF', '\xBF', '\xBD', '\0'}; // U+FFFD in UTF-8

enum class LineKind { Section, Key, Other };
enum class Encoding { Unknown, Utf8, Cp932, Neither };

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

bool IsAscii(const char* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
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
std::string KeyId(const std::string& strFoldedSection, const std::string& strFoldedKey)
{
    return strFoldedSection + '\n' + strFoldedKey;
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

bool IsValidUtf8(const char* pData, size_t nSize)
{
    const auto* p = reinterpret_cast<const unsigned char*>(pData);
    size_t nLeft = nSize;
    while (nLeft > 0) {
        size_t n = Utf8SequenceLength(p, nLeft);
        if (n == 0)
            return false;
        p += n;
        nLeft -= n;
    }
    return true;
}

// The first byte of a two-byte character of code page 932.
bool IsCp932Lead(unsigned char ch)
{
    return (ch >= 0x81 && ch <= 0x9F) || (ch >= 0xE0 && ch <= 0xFC);
}

// One converter for the lines a lookup meets, opened only when a line needs it. It works
// through a small buffer, so a long line costs no copy of itself.
class Cp932 {
public:
    Cp932() = default;
    Cp932(const Cp932&) = delete;
    Cp932& operator=(const Cp932&) = delete;
    ~Cp932()
    {
        if (m_cd != Closed())
            iconv_close(m_cd);
    }

    // The whole text converts, or all of it but the first byte of a character cut at its end
    // (a text cut to a length in bytes).
    bool IsValid(const char* p, size_t n)
    {
        return Convert(p, n, nullptr) ||
               (n > 0 && IsCp932Lead(static_cast<unsigned char>(p[n - 1])) &&
                Convert(p, n - 1, nullptr));
    }
    // The text as UTF-8; a character cut at its end becomes U+FFFD unless bDropCut.
    std::string Decode(const char* p, size_t n, bool bDropCut)
    {
        std::string strOut;
        if (!Convert(p, n, &strOut) && !bDropCut && errno == EINVAL)
            strOut += kReplacementChar;
        return strOut;
    }

private:
    static iconv_t Closed() { return reinterpret_cast<iconv_t>(-1); }

    bool Convert(const char* p, size_t n, std::string* pOut)
    {
        if (m_cd == Closed())
            m_cd = iconv_open("UTF-8", "CP932");
        if (m_cd == Closed()) {
            if (pOut)
                pOut->assign(p, n);
            errno = EILSEQ;
            return false;
        }
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* pIn = const_cast<char*>(p);
        size_t nIn = n;
        while (nIn > 0) {
            char buffer[4096];
            char* pBuffer = buffer;
            size_t nRoom = sizeof buffer;
            size_t nResult = iconv(m_cd, &pIn, &nIn, &pBuffer, &nRoom);
            if (pOut)
                pOut->append(buffer, static_cast<size_t>(pBuffer - buffer));
            if (nResult == static_cast<size_t>(-1) && errno != E2BIG)
                return false;
        }
        return true;
    }

    iconv_t m_cd = Closed();
};

// Where the parts of a line lie in its text, without its line ending.
struct Parsed {
    LineKind kind = LineKind::Other;
    size_t nNameBegin = 0, nNameEnd = 0;   // section or key name, trimmed
    size_t nValueBegin = 0, nValueEnd = 0; // key value, trimmed
};

// A line's text, wherever it is kept, read by the rules of its own encoding. The characters
// that give a line its form (blanks, '[', ';', '=', quotes) are the same bytes in UTF-8 and
// code page 932, and only ']' can also be the second byte of a character of the latter.
class Line {
public:
    Line(const char* p, size_t n, bool bFirst) : m_p(p), m_n(n), m_bFirst(bFirst) {}

    const char* Data() const { return m_p; }
    size_t Size() const { return m_n; }

    Encoding GetEncoding(Cp932& cp932) const
    {
        if (m_encoding == Encoding::Unknown)
            m_encoding = IsValidUtf8(m_p, m_n)     ? Encoding::Utf8
                         : cp932.IsValid(m_p, m_n) ? Encoding::Cp932
                                                   : Encoding::Neither;
        return m_encoding;
    }

    Parsed Parse(Cp932& cp932) const
    {
        Parsed parsed;
        size_t nBegin = 0;
        size_t nEnd = m_n;
        if (m_bFirst && m_n >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0 &&
            GetEncoding(cp932) != Encoding::Cp932)
            nBegin = 3;
        TrimRange(nBegin, nEnd);
        if (nBegin == nEnd || m_p[nBegin] == ';')
            return parsed;
        if (m_p[nBegin] == '[') {
            size_t nClose = FindClose(nBegin + 1, nEnd, cp932);
            if (nClose != kNone) {
                parsed.kind = LineKind::Section;
                parsed.nNameBegin = nBegin + 1;
                parsed.nNameEnd = nClose;
                TrimRange(parsed.nNameBegin, parsed.nNameEnd);
            }
            return parsed;
        }
        const void* pEqual = std::memchr(m_p + nBegin, '=', nEnd - nBegin);
        if (pEqual == nullptr)
            return parsed;
        size_t nEqual = static_cast<size_t>(static_cast<const char*>(pEqual) - m_p);
        parsed.kind = LineKind::Key;
        parsed.nNameBegin = nBegin;
        parsed.nNameEnd = nEqual;
        TrimRange(parsed.nNameBegin, parsed.nNameEnd);
        parsed.nValueBegin = nEqual + 1;
        parsed.nValueEnd = nEnd;
        TrimRange(parsed.nValueBegin, parsed.nValueEnd);
        return parsed;
    }

    // Bytes nBegin to nEnd as UTF-8, at most nMaxChars characters.
    std::string Decoded(size_t nBegin, size_t nEnd, Cp932& cp932, size_t nMaxChars = kNone) const
    {
        const char* p = m_p + nBegin;
        size_t n = nEnd - nBegin;
        if (!IsAscii(p, n) && GetEncoding(cp932) == Encoding::Cp932) {
            // A character of code page 932 is one or two bytes; one cut here is not the file's.
            bool bCutHere = nMaxChars < n / 2;
            std::string strText = cp932.Decode(p, bCutHere ? 2 * nMaxChars : n, bCutHere);
            return strText.substr(0,
                                  CUtf8Text::CharOffset(strText.data(), strText.size(), nMaxChars));
        }
        return std::string(p, CUtf8Text::CharOffset(p, n, nMaxChars));
    }

private:
    void TrimRange(size_t& nBegin, size_t& nEnd) const
    {
        while (nBegin < nEnd && IsBlank(m_p[nBegin]))
            ++nBegin;
        while (nEnd > nBegin && IsBlank(m_p[nEnd - 1]))
            --nEnd;
    }

    size_t FindClose(size_t nBegin, size_t nEnd, Cp932& cp932) const
    {
        const void* pClose = std::memchr(m_p + nBegin, ']', nEnd - nBegin);
        if (pClose == nullptr)
            return kNone;
        size_t nClose = static_cast<size_t>(static_cast<const char*>(pClose) - m_p);
        if (IsAscii(m_p + nBegin, nClose - nBegin) || GetEncoding(cp932) != Encoding::Cp932)
            return nClose;
        for (size_t i = nBegin; i < nEnd;) {
            auto ch = static_cast<unsigned char>(m_p[i]);
            if (ch == ']')
                return i;
            i += IsCp932Lead(ch) ? 2 : 1;
        }
        return kNone;
    }

    const char* m_p;
    size_t m_n;
    bool m_bFirst;
    mutable Encoding m_encoding = Encoding::Unknown;
};

// The value's bytes without a matching pair of quotes around them.
void Unquote(const Line& line, size_t& nBegin, size_t& nEnd)
{
    const char* p = line.Data();
    if (nEnd - nBegin >= 2 && (p[nBegin] == '"' || p[nBegin] == '\'') && p[nEnd - 1] == p[nBegin]) {
        ++nBegin;
        --nEnd;
    }
}

// The first nMaxChars - 1 characters.
std::string LimitChars(const std::string& str, int nMaxChars)
{
    if (nMaxChars <= 1)
        return std::string();
    return str.substr(
        0, CUtf8Text::CharOffset(str.data(), str.size(), static_cast<size_t>(nMaxChars) - 1));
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

// Where the sections of one name lie in the bytes read.
struct SectionLines {
    bool bFound = false;
    size_t nNextKeyAfter = 0; // the first section's header or its last key line
    std::vector<std::pair<size_t, size_t>> bodies; // the lines after each header, to the next
};

} // namespace

// The bytes as read, and what the lookups found in them so far. Shared by every copy of an
// image; what is found is kept under the lock, so copies may be read from any thread.
struct CProfileImage::Text {
    explicit Text(CProfileBytes read) : bytes(std::move(read)), strBytes(bytes.View())
    {
        size_t nLf = strBytes.find('\n');
        if (nLf != kNone && nLf > 0 && strBytes[nLf - 1] == '\r')
            strNewEnding = "\r\n";
        if (!strBytes.empty() && strBytes.back() != '\n') {
            size_t nLast = strBytes.rfind('\n');
            nLastLine = nLast == kNone ? 0 : nLast + 1;
        }
    }

    // The offset after the line's LF, or the size.
    size_t LineEnd(size_t nOffset) const
    {
        const void* pLf = std::memchr(strBytes.data() + nOffset, '\n', strBytes.size() - nOffset);
        return pLf ? static_cast<size_t>(static_cast<const char*>(pLf) - strBytes.data()) + 1
                   : strBytes.size();
    }
    // The end of the line's text: before "\r\n" or "\n", or before a CR that ends the file.
    size_t TextEnd(size_t nOffset, size_t nLineEnd) const
    {
        size_t nEnd = nLineEnd;
        if (nEnd > nOffset && strBytes[nEnd - 1] == '\n')
            --nEnd;
        if (nEnd > nOffset && strBytes[nEnd - 1] == '\r' &&
            (nEnd < nLineEnd || nEnd == strBytes.size()))
            --nEnd;
        return nEnd;
    }
    Line LineAt(size_t nOffset) const
    {
        return Line(strBytes.data() + nOffset, TextEnd(nOffset, LineEnd(nOffset)) - nOffset,
                    nOffset == 0);
    }

    SectionLines FindSection(const std::string& strFolded, Cp932& cp932) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return Section(strFolded, cp932);
    }

    // The offset of the key's first line, or kNone.
    size_t FindKey(const std::string& strFoldedSection, const std::string& strFoldedKey,
                   Cp932& cp932) const
    {
        std::string strId = KeyId(strFoldedSection, strFoldedKey);
        std::lock_guard<std::mutex> lock(mutex);
        auto it = keys.find(strId);
        if (it != keys.end())
            return it->second;
        size_t nFound = kNone;
        for (const auto& body : Section(strFoldedSection, cp932).bodies) {
            for (size_t nOffset = body.first; nOffset < body.second && nFound == kNone;) {
                Line line = LineAt(nOffset);
                Parsed parsed = line.Parse(cp932);
                if (parsed.kind == LineKind::Key &&
                    Fold(line.Decoded(parsed.nNameBegin, parsed.nNameEnd, cp932)) == strFoldedKey)
                    nFound = nOffset;
                nOffset = LineEnd(nOffset);
            }
            if (nFound != kNone)
                break;
        }
        keys.emplace(std::move(strId), nFound);
        return nFound;
    }

    CProfileBytes bytes;
    std::string_view strBytes;       // of bytes
    std::string strNewEnding = "\n"; // for lines we add: the file's own ending
    size_t nLastLine = kNone;        // the last line, when no LF ends it

private:
    const SectionLines& Section(const std::string& strFolded, Cp932& cp932) const
    {
        auto it = sections.find(strFolded);
        if (it == sections.end())
            it = sections.emplace(strFolded, Scan(strFolded, cp932)).first;
        return it->second;
    }

    // One pass over the lines: the sections of the name, and where its next key goes.
    SectionLines Scan(const std::string& strFolded, Cp932& cp932) const
    {
        SectionLines found;
        bool bInside = false;
        bool bInFirst = false;
        for (size_t nOffset = 0; nOffset < strBytes.size();) {
            size_t nLineEnd = LineEnd(nOffset);
            size_t i = nOffset;
            while (i < nLineEnd && IsBlank(strBytes[i]))
                ++i;
            if (nOffset == 0 || bInFirst || (i < nLineEnd && strBytes[i] == '[')) {
                Line line = LineAt(nOffset);
                Parsed parsed = line.Parse(cp932);
                if (parsed.kind == LineKind::Section) {
                    bool bOurs =
                        Fold(line.Decoded(parsed.nNameBegin, parsed.nNameEnd, cp932)) == strFolded;
                    bInFirst = bOurs && !found.bFound;
                    if (bInFirst) {
                        found.bFound = true;
                        found.nNextKeyAfter = nOffset;
                    }
                    if (bOurs && !bInside) // a header of ours goes on the body before it
                        found.bodies.emplace_back(nLineEnd, strBytes.size());
                    if (!bOurs && bInside)
                        found.bodies.back().second = nOffset;
                    bInside = bOurs;
                } else if (parsed.kind == LineKind::Key && bInFirst) {
                    found.nNextKeyAfter = nOffset;
                }
            }
            nOffset = nLineEnd;
        }
        return found;
    }

    mutable std::mutex mutex;
    mutable std::map<std::string, SectionLines> sections; // by folded name, as asked for
    mutable std::map<std::string, size_t> keys;           // by KeyId, as asked for
};

bool CProfileImage::IsValidUtf8(const std::string& str)
{
    return ::IsValidUtf8(str.data(), str.size());
}

CProfileImage::CProfileImage() : CProfileImage(std::string()) {}

CProfileImage::CProfileImage(std::string strBytes)
    : CProfileImage(CProfileBytes(std::move(strBytes)))
{
}

CProfileImage::CProfileImage(CProfileBytes bytes)
    : m_pText(std::make_shared<const Text>(std::move(bytes)))
{
}

bool CProfileImage::WriteTo(const Sink& sink) const
{
    std::string_view strBytes = m_pText->strBytes;
    auto put = [&sink](const char* p, size_t n) { return n == 0 || sink(p, n); };
    auto putRun = [&](size_t nAfter) {
        auto it = m_runs.find(nAfter);
        for (int i = it != m_runs.end() ? it->second : -1; i >= 0;) {
            const Added& line = m_added[static_cast<size_t>(i)];
            if (!put(line.strText.data(), line.strText.size()) ||
                !put(m_pText->strNewEnding.data(), m_pText->strNewEnding.size()))
                return false;
            i = line.nNext;
        }
        return true;
    };
    // The read lines that do not go out as they were read.
    std::vector<size_t> changed;
    for (const auto& replaced : m_replaced)
        changed.push_back(replaced.first);
    for (const auto& run : m_runs)
        if (run.first < strBytes.size())
            changed.push_back(run.first);
    if (!m_strLastSuffix.empty())
        changed.push_back(m_pText->nLastLine);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());

    size_t nDone = 0;
    for (size_t nOffset : changed) {
        size_t nLineEnd = m_pText->LineEnd(nOffset);
        if (!put(strBytes.data() + nDone, nOffset - nDone))
            return false;
        auto itReplaced = m_replaced.find(nOffset);
        if (itReplaced != m_replaced.end()) {
            size_t nTextEnd = m_pText->TextEnd(nOffset, nLineEnd);
            if (!put(itReplaced->second.data(), itReplaced->second.size()) ||
                !put(strBytes.data() + nTextEnd, nLineEnd - nTextEnd))
                return false;
        } else if (!put(strBytes.data() + nOffset, nLineEnd - nOffset)) {
            return false;
        }
        if (nOffset == m_pText->nLastLine && !put(m_strLastSuffix.data(), m_strLastSuffix.size()))
            return false;
        if (!putRun(nOffset))
            return false;
        nDone = nLineEnd;
    }
    return put(strBytes.data() + nDone, strBytes.size() - nDone) && putRun(strBytes.size());
}

std::string CProfileImage::GetBytes() const
{
    std::string strBytes;
    strBytes.reserve(m_pText->strBytes.size());
    WriteTo([&strBytes](const char* p, size_t n) {
        strBytes.append(p, n);
        return true;
    });
    return strBytes;
}

bool CProfileImage::FindPlace(const std::string& strId, const std::string& strFoldedSection,
                              const std::string& strFoldedKey, Place& place) const
{
    auto it = m_addedKeys.find(strId);
    if (it != m_addedKeys.end()) {
        place = {true, static_cast<size_t>(it->second)};
        return true;
    }
    Cp932 cp932;
    size_t nOffset = m_pText->FindKey(strFoldedSection, strFoldedKey, cp932);
    if (nOffset == kNone)
        return false;
    place = {false, nOffset};
    return true;
}

// The line's text as it stands now, where it is kept.
std::string CProfileImage::LineText(const Place& place) const
{
    if (place.bAdded)
        return m_added[place.n].strText;
    auto it = m_replaced.find(place.n);
    if (it != m_replaced.end())
        return it->second;
    Line line = m_pText->LineAt(place.n);
    return std::string(line.Data(), line.Size());
}

bool CProfileImage::Find(const std::string& strSection, const std::string& strKey,
                         std::string& strValue) const
{
    std::string strFoldedSection = Fold(Trim(strSection));
    std::string strFoldedKey = Fold(Trim(strKey));
    Place place;
    if (!FindPlace(KeyId(strFoldedSection, strFoldedKey), strFoldedSection, strFoldedKey, place))
        return false;
    std::string strText = LineText(place);
    Line line(strText.data(), strText.size(), !place.bAdded && place.n == 0);
    Cp932 cp932;
    Parsed parsed = line.Parse(cp932);
    Unquote(line, parsed.nValueBegin, parsed.nValueEnd);
    strValue = line.Decoded(parsed.nValueBegin, parsed.nValueEnd, cp932);
    return true;
}

std::string CProfileImage::GetString(const std::string& strSection, const std::string& strKey,
                                     const std::string& strDefault, int nMaxChars) const
{
    std::string strFoldedSection = Fold(Trim(strSection));
    std::string strFoldedKey = Fold(Trim(strKey));
    Place place;
    if (nMaxChars <= 1 ||
        !FindPlace(KeyId(strFoldedSection, strFoldedKey), strFoldedSection, strFoldedKey, place))
        return LimitChars(strDefault, nMaxChars);
    // A line read is looked at where it lies, and only as much of it as the limit lets
    // through is decoded.
    std::string strText;
    bool bAsRead = !place.bAdded && m_replaced.count(place.n) == 0;
    if (!bAsRead)
        strText = LineText(place);
    Line line = bAsRead ? m_pText->LineAt(place.n) : Line(strText.data(), strText.size(), false);
    Cp932 cp932;
    Parsed parsed = line.Parse(cp932);
    Unquote(line, parsed.nValueBegin, parsed.nValueEnd);
    return line.Decoded(parsed.nValueBegin, parsed.nValueEnd, cp932,
                        static_cast<size_t>(nMaxChars) - 1);
}

int CProfileImage::GetInt(const std::string& strSection, const std::string& strKey,
                          int nDefault) const
{
    std::string strValue;
    if (!Find(strSection, strKey, strValue) || strValue.empty())
        return nDefault;
    return ReadInt(strValue);
}

// A line that is followed by a new one needs an ending that a reader takes for one.
void CProfileImage::EndLastLine()
{
    if (m_pText->nLastLine != kNone && m_strLastSuffix.empty())
        m_strLastSuffix = m_pText->strBytes.back() == '\r' ? "\n" : m_pText->strNewEnding;
}

void CProfileImage::InsertAfter(const Place& place, const std::string& strText, Place& added)
{
    int nNew = static_cast<int>(m_added.size());
    m_added.push_back({strText, -1});
    if (place.bAdded) {
        m_added.back().nNext = m_added[place.n].nNext;
        m_added[place.n].nNext = nNew;
    } else {
        if (place.n == m_pText->nLastLine)
            EndLastLine();
        auto it = m_runs.find(place.n);
        m_added.back().nNext = it != m_runs.end() ? it->second : -1;
        m_runs[place.n] = nNew;
    }
    added = {true, static_cast<size_t>(nNew)};
}

bool CProfileImage::WriteString(const std::string& strSection, const std::string& strKey,
                                const std::string& strValue)
{
    std::string strSectionName = Trim(strSection);
    std::string strKeyName = Trim(strKey);
    if (!IsStorableSection(strSectionName) || !IsStorableKey(strKeyName))
        return false;
    std::string strFoldedSection = Fold(strSectionName);
    std::string strFoldedKey = Fold(strKeyName);
    std::string strId = KeyId(strFoldedSection, strFoldedKey);
    Cp932 cp932;
    Place place;
    if (FindPlace(strId, strFoldedSection, strFoldedKey, place)) {
        // Keep the file's own spelling of the key.
        std::string strOld = LineText(place);
        Line line(strOld.data(), strOld.size(), !place.bAdded && place.n == 0);
        Parsed parsed = line.Parse(cp932);
        std::string strText =
            line.Decoded(parsed.nNameBegin, parsed.nNameEnd, cp932) + "=" + OneLine(strValue);
        if (strText != line.Decoded(0, line.Size(), cp932)) {
            if (place.bAdded)
                m_added[place.n].strText = std::move(strText);
            else
                m_replaced[place.n] = std::move(strText);
            m_bChanged = true;
        }
        return true;
    }
    Place after;
    auto itNext = m_nextKeyAfter.find(strFoldedSection);
    if (itNext != m_nextKeyAfter.end()) {
        after = itNext->second;
    } else {
        SectionLines section = m_pText->FindSection(strFoldedSection, cp932);
        if (section.bFound) {
            after = {false, section.nNextKeyAfter};
        } else {
            // A new section at the end, after whatever was added there before.
            EndLastLine();
            int nNew = static_cast<int>(m_added.size());
            m_added.push_back({"[" + strSectionName + "]", -1});
            auto itEnd = m_runs.find(m_pText->strBytes.size());
            if (itEnd == m_runs.end()) {
                m_runs[m_pText->strBytes.size()] = nNew;
            } else {
                Added* pLast = &m_added[static_cast<size_t>(itEnd->second)];
                while (pLast->nNext >= 0)
                    pLast = &m_added[static_cast<size_t>(pLast->nNext)];
                pLast->nNext = nNew;
            }
            after = {true, static_cast<size_t>(nNew)};
        }
    }
    Place added;
    InsertAfter(after, strKeyName + "=" + OneLine(strValue), added);
    m_nextKeyAfter[strFoldedSection] = added;
    m_addedKeys[strId] = static_cast<int>(added.n);
    m_bChanged = true;
    return true;
}

bool CProfileImage::WriteInt(const std::string& strSection, const std::string& strKey, int nValue)
{
    return WriteString(strSection, strKey, std::to_string(nValue));
}
