#include "shell/platform/profile_store.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Line {
    std::string strText;   // without its line ending
    std::string strEnding; // "\r\n", "\n" or "" for a last line without one
};

enum class FileState { Absent, Read, Failed };

struct FileImage {
    FileState state = FileState::Absent;
    std::vector<Line> lines;
    std::string strNewEnding = "\n"; // for lines we add: the file's own ending
};

enum class LineKind { Section, Key, Other };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string strName;  // section or key name, trimmed
    std::string strValue; // key value, trimmed
};

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string Trim(const std::string& str) {
    size_t nBegin = 0;
    size_t nEnd = str.size();
    while (nBegin < nEnd && IsBlank(str[nBegin]))
        ++nBegin;
    while (nEnd > nBegin && IsBlank(str[nEnd - 1]))
        --nEnd;
    return str.substr(nBegin, nEnd - nBegin);
}

char LowerAscii(char ch) { return (ch >= 'A' && ch <= 'Z') ? char(ch - 'A' + 'a') : ch; }

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

// Length of the UTF-8 sequence starting at p, or 0 when it is not a valid one
// (overlong forms, surrogates and code points beyond U+10FFFF are invalid).
size_t Utf8SequenceLength(const unsigned char* p, size_t nLeft) {
    unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    size_t nLength;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        nLength = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        nLength = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        nLength = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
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

bool IsValidUtf8(const std::string& str) {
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

bool ConvertFromCp932(const std::string& strIn, std::string& strOut) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string strResult(strIn.size() * 3 + 4, '\0'); // a CP932 byte gives at most 3 bytes
    char* pIn = const_cast<char*>(strIn.data());
    size_t nIn = strIn.size();
    char* pOut = &strResult[0];
    size_t nOut = strResult.size();
    bool bOk = iconv(cd, &pIn, &nIn, &pOut, &nOut) != static_cast<size_t>(-1) && nIn == 0;
    iconv_close(cd);
    if (!bOk)
        return false;
    strResult.resize(strResult.size() - nOut);
    strOut = std::move(strResult);
    return true;
}

// Text of the file as UTF-8. Bytes that are neither UTF-8 nor CP932 are kept as they are,
// so that a rewrite still gives back every byte of the lines it did not change.
std::string DecodeText(const std::string& strBytes) {
    if (IsValidUtf8(strBytes))
        return strBytes;
    std::string strText;
    return ConvertFromCp932(strBytes, strText) ? strText : strBytes;
}

std::vector<Line> SplitLines(const std::string& strText) {
    std::vector<Line> lines;
    size_t nStart = 0;
    while (nStart < strText.size()) {
        size_t nLf = strText.find('\n', nStart);
        if (nLf == std::string::npos) {
            lines.push_back({strText.substr(nStart), ""});
            break;
        }
        size_t nEnd = (nLf > nStart && strText[nLf - 1] == '\r') ? nLf - 1 : nLf;
        lines.push_back({strText.substr(nStart, nEnd - nStart), strText.substr(nEnd, nLf + 1 - nEnd)});
        nStart = nLf + 1;
    }
    return lines;
}

bool ReadAll(int fd, std::string& strBytes) {
    char buffer[8192];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        strBytes.append(buffer, static_cast<size_t>(n));
    }
}

// A symbolic link is followed so that a rewrite replaces the file it names, not the link.
std::string ResolveTarget(const std::string& strPath) {
    struct stat st;
    if (lstat(strPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return strPath;
    char* pszReal = realpath(strPath.c_str(), nullptr);
    if (pszReal == nullptr)
        return strPath;
    std::string strReal(pszReal);
    free(pszReal);
    return strReal;
}

FileImage LoadImage(const std::string& strPath, mode_t* pMode = nullptr) {
    FileImage image;
    // Non-blocking, so that a FIFO in place of the file cannot freeze the program.
    int fd = open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        image.state = (errno == ENOENT) ? FileState::Absent : FileState::Failed;
        return image;
    }
    struct stat st;
    std::string strBytes;
    bool bOk = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAll(fd, strBytes);
    close(fd);
    if (!bOk) {
        image.state = FileState::Failed;
        return image;
    }
    if (pMode != nullptr)
        *pMode = st.st_mode & 07777;
    image.state = FileState::Read;
    image.lines = SplitLines(DecodeText(strBytes));
    for (const Line& line : image.lines) {
        if (!line.strEnding.empty()) {
            image.strNewEnding = line.strEnding;
            break;
        }
    }
    return image;
}

ParsedLine ParseLine(std::string strText, bool bFirstLine) {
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

// Where a key lives in the file, or where it would go.
struct KeyPlace {
    size_t nKeyLine = std::string::npos;     // the first line of the key
    size_t nInsertLine = std::string::npos;  // for a new key: after the section's last key line
};

KeyPlace FindKey(const std::vector<Line>& lines, const std::string& strSection,
                 const std::string& strKey) {
    KeyPlace place;
    bool bInSection = false;
    bool bFirstSection = false; // a new key goes into the first section of the name
    for (size_t i = 0; i < lines.size(); ++i) {
        ParsedLine parsed = ParseLine(lines[i].strText, i == 0);
        if (parsed.kind == LineKind::Section) {
            bInSection = EqualNoCase(parsed.strName, strSection);
            bFirstSection = bInSection && place.nInsertLine == std::string::npos;
            if (bFirstSection)
                place.nInsertLine = i + 1;
        } else if (bInSection && parsed.kind == LineKind::Key) {
            if (EqualNoCase(parsed.strName, strKey)) {
                place.nKeyLine = i;
                return place;
            }
            if (bFirstSection)
                place.nInsertLine = i + 1;
        }
    }
    return place;
}

std::string Unquote(const std::string& strValue) {
    size_t n = strValue.size();
    if (n >= 2 && (strValue[0] == '"' || strValue[0] == '\'') && strValue[n - 1] == strValue[0])
        return strValue.substr(1, n - 2);
    return strValue;
}

// The first nMaxChars - 1 characters; a character is a lead byte with its continuation bytes.
std::string LimitChars(const std::string& str, int nMaxChars) {
    if (nMaxChars <= 1)
        return std::string();
    size_t nChars = 0;
    for (size_t i = 0; i < str.size(); ++i) {
        bool bLead = (static_cast<unsigned char>(str[i]) & 0xC0) != 0x80;
        if (bLead && ++nChars == static_cast<size_t>(nMaxChars))
            return str.substr(0, i);
    }
    return str;
}

bool LookUp(const std::string& strPath, const std::string& strSection,
            const std::string& strKey, std::string& strValue) {
    FileImage image = LoadImage(strPath);
    KeyPlace place = FindKey(image.lines, Trim(strSection), Trim(strKey));
    if (place.nKeyLine == std::string::npos)
        return false;
    strValue = Unquote(ParseLine(image.lines[place.nKeyLine].strText, place.nKeyLine == 0).strValue);
    return true;
}

bool IsStorableSection(const std::string& strSection) {
    return !strSection.empty() && strSection.find_first_of("]\r\n") == std::string::npos;
}

bool IsStorableKey(const std::string& strKey) {
    return !strKey.empty() && strKey[0] != '[' && strKey[0] != ';' &&
           strKey.find_first_of("=\r\n") == std::string::npos;
}

std::string OneLine(std::string strValue) {
    for (char& ch : strValue)
        if (ch == '\r' || ch == '\n')
            ch = ' ';
    return strValue;
}

void PutKey(FileImage& image, const std::string& strSection, const std::string& strKey,
            const std::string& strValue) {
    std::vector<Line>& lines = image.lines;
    KeyPlace place = FindKey(lines, strSection, strKey);
    if (place.nKeyLine != std::string::npos) {
        // Keep the file's own spelling of the key.
        // A key line always follows its section line, so it never carries the byte order mark.
        std::string strName = ParseLine(lines[place.nKeyLine].strText, false).strName;
        lines[place.nKeyLine].strText = strName + "=" + strValue;
        return;
    }
    std::vector<Line> added;
    if (place.nInsertLine == std::string::npos)
        added.push_back({"[" + strSection + "]", image.strNewEnding});
    added.push_back({strKey + "=" + strValue, image.strNewEnding});
    size_t nAt = (place.nInsertLine == std::string::npos) ? lines.size() : place.nInsertLine;
    if (nAt > 0 && lines[nAt - 1].strEnding.empty())
        lines[nAt - 1].strEnding = image.strNewEnding;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(nAt), added.begin(), added.end());
}

bool MakeFolders(const std::string& strFolder) {
    for (size_t nSlash = strFolder.find('/', 1); ; nSlash = strFolder.find('/', nSlash + 1)) {
        std::string strPart = strFolder.substr(0, nSlash);
        if (!strPart.empty() && mkdir(strPart.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (nSlash == std::string::npos)
            break;
    }
    struct stat st;
    return stat(strFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteFully(int fd, const std::string& strData) {
    size_t nDone = 0;
    while (nDone < strData.size()) {
        ssize_t n = write(fd, strData.data() + nDone, strData.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        nDone += static_cast<size_t>(n);
    }
    return true;
}

void SyncFolder(const std::string& strFolder) {
    int fd = open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Temporary file beside the target, synced, then renamed over it: the old file stays whole
// until the new one is complete.
bool ReplaceFile(const std::string& strPath, const std::string& strData, mode_t mode) {
    size_t nSlash = strPath.rfind('/');
    std::string strFolder = (nSlash == std::string::npos) ? "." : strPath.substr(0, nSlash);
    if (nSlash == 0)
        strFolder = "/";
    if (!MakeFolders(strFolder))
        return false;
    std::string strTemp = strPath + ".XXXXXX";
    int fd = mkstemp(&strTemp[0]);
    if (fd < 0)
        return false;
    bool bOk = fchmod(fd, mode) == 0 && WriteFully(fd, strData) && fsync(fd) == 0;
    bOk = (close(fd) == 0) && bOk;
    bOk = bOk && rename(strTemp.c_str(), strPath.c_str()) == 0;
    if (!bOk) {
        unlink(strTemp.c_str());
        return false;
    }
    SyncFolder(strFolder);
    return true;
}

} // namespace

CProfileStore::CProfileStore(std::string strPath) : m_strPath(std::move(strPath)) {}

std::string CProfileStore::GetString(const std::string& strSection, const std::string& strKey,
                                     const std::string& strDefault, int nMaxChars) const {
    std::string strValue;
    if (!LookUp(m_strPath, strSection, strKey, strValue))
        strValue = strDefault;
    return LimitChars(strValue, nMaxChars);
}

int CProfileStore::GetInt(const std::string& strSection, const std::string& strKey,
                          int nDefault) const {
    std::string strValue;
    if (!LookUp(m_strPath, strSection, strKey, strValue) || strValue.empty())
        return nDefault;
    size_t i = 0;
    while (i < strValue.size() && IsBlank(strValue[i]))
        ++i;
    bool bNegative = i < strValue.size() && strValue[i] == '-';
    if (i < strValue.size() && (strValue[i] == '-' || strValue[i] == '+'))
        ++i;
    long long nValue = 0; // saturates at the int range instead of overflowing
    for (; i < strValue.size() && strValue[i] >= '0' && strValue[i] <= '9'; ++i)
        nValue = std::min<long long>(nValue * 10 + (strValue[i] - '0'), 1LL + INT_MAX);
    if (bNegative)
        nValue = -nValue;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, nValue)));
}

bool CProfileStore::WriteString(const std::string& strSection, const std::string& strKey,
                                const std::string& strValue) {
    std::string strSectionName = Trim(strSection);
    std::string strKeyName = Trim(strKey);
    if (!IsStorableSection(strSectionName) || !IsStorableKey(strKeyName))
        return false;
    std::string strPath = ResolveTarget(m_strPath);
    mode_t mode = 0600;
    FileImage image = LoadImage(strPath, &mode);
    if (image.state == FileState::Failed)
        return false; // a file we cannot read must not be replaced by one that lacks its lines
    PutKey(image, strSectionName, strKeyName, OneLine(strValue));
    std::string strData;
    for (const Line& line : image.lines)
        strData += line.strText + line.strEnding;
    return ReplaceFile(strPath, strData, mode);
}

bool CProfileStore::WriteInt(const std::string& strSection, const std::string& strKey,
                             int nValue) {
    return WriteString(strSection, strKey, std::to_string(nValue));
}
