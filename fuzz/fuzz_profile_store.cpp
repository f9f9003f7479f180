// libFuzzer target for the profile store's reader and writer. The input up to its first NUL
// is the file; after it, each line "section\tkey\tvalue" is a write of UTF-8 texts, as the
// program writes them (other writes are skipped). Every key written must read back the same
// from memory and from the text written out, and writing out the text read back must give
// the same text again. Every line the writes did not touch comes back byte for byte, in its
// order: a file read and written out without writes is the file itself.

#include "settings/profile_image.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

struct Write {
    std::string strSection, strKey, strValue;
};

std::vector<Write> ParseWrites(const std::string& strOps)
{
    std::vector<Write> writes;
    size_t nStart = 0;
    while (nStart < strOps.size() && writes.size() < 64) {
        size_t nEnd = strOps.find('\n', nStart);
        std::string strLine =
            strOps.substr(nStart, nEnd == std::string::npos ? nEnd : nEnd - nStart);
        nStart = nEnd == std::string::npos ? strOps.size() : nEnd + 1;
        size_t nTab1 = strLine.find('\t');
        size_t nTab2 = nTab1 == std::string::npos ? nTab1 : strLine.find('\t', nTab1 + 1);
        if (nTab2 == std::string::npos || !CProfileImage::IsValidUtf8(strLine))
            continue;
        writes.push_back({strLine.substr(0, nTab1), strLine.substr(nTab1 + 1, nTab2 - nTab1 - 1),
                          strLine.substr(nTab2 + 1)});
    }
    return writes;
}

// The file's lines, each as its text and its ending ("\r\n", "\n", or for a last line "\r" or
// nothing).
struct Line {
    std::string strText, strEnding;
};
std::vector<Line> Lines(const std::string& strText)
{
    std::vector<Line> lines;
    size_t nStart = 0;
    while (nStart < strText.size()) {
        size_t nLf = strText.find('\n', nStart);
        size_t nEnd = nLf == std::string::npos ? strText.size() : nLf + 1;
        size_t nTextEnd = nEnd - (nLf != std::string::npos);
        if (nTextEnd > nStart && strText[nTextEnd - 1] == '\r')
            --nTextEnd;
        lines.push_back(
            {strText.substr(nStart, nTextEnd - nStart), strText.substr(nTextEnd, nEnd - nTextEnd)});
        nStart = nEnd;
    }
    return lines;
}

std::string Folded(std::string str)
{
    size_t nBegin = str.find_first_not_of(" \t");
    size_t nEnd = str.find_last_not_of(" \t");
    str = nBegin == std::string::npos ? std::string() : str.substr(nBegin, nEnd - nBegin + 1);
    for (char& ch : str)
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
    return str;
}

// A line a write may have changed: one whose name before a '=' is a key written, or one that
// is no UTF-8, whose name may read as one in code page 932.
bool MayBeWritten(std::string strLine, bool bFirst, const std::set<std::string>& written)
{
    if (bFirst && strLine.compare(0, 3, "\xEF\xBB\xBF") == 0)
        strLine.erase(0, 3);
    size_t nEqual = strLine.find('=');
    if (nEqual == std::string::npos)
        return false;
    std::string strName = strLine.substr(0, nEqual);
    return !CProfileImage::IsValidUtf8(strLine) || written.count(Folded(strName)) != 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string strInput(reinterpret_cast<const char*>(pData), nSize);
    const size_t nNul = strInput.find('\0');
    const std::string strFile = strInput.substr(0, nNul);
    const std::vector<Write> writes =
        ParseWrites(nNul == std::string::npos ? std::string() : strInput.substr(nNul + 1));

    CProfileImage image(strFile);
    const std::string strRead = image.GetBytes();
    if (strRead != strFile)
        __builtin_trap();
    std::set<std::string> written;
    for (const Write& write : writes) {
        (void)image.GetString(write.strSection, write.strKey, "", static_cast<int>(nSize % 300));
        (void)image.GetInt(write.strSection, write.strKey, 0);
        if (!image.WriteString(write.strSection, write.strKey, write.strValue))
            continue;
        written.insert(Folded(write.strKey));
        std::string strValue;
        if (!image.Find(write.strSection, write.strKey, strValue))
            __builtin_trap();
    }
    const std::string strWritten = image.GetBytes();
    CProfileImage reread(strWritten);
    if (reread.GetBytes() != strWritten)
        __builtin_trap();
    // The lines no write touched, in their order among the lines written out; only a last
    // line without a LF may have got one, when lines were added after it.
    const std::vector<Line> before = Lines(strFile);
    const std::vector<Line> after = Lines(strWritten);
    size_t nAfter = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        if (MayBeWritten(before[i].strText, i == 0, written))
            continue;
        bool bMayEnd =
            i + 1 == before.size() && before[i].strEnding.find('\n') == std::string::npos;
        auto same = [&](const Line& line) {
            return line.strText == before[i].strText &&
                   (line.strEnding == before[i].strEnding || bMayEnd);
        };
        while (nAfter < after.size() && !same(after[nAfter]))
            ++nAfter;
        if (nAfter == after.size())
            __builtin_trap();
        ++nAfter;
    }
    for (const Write& write : writes) {
        std::string strInMemory, strOnDisk;
        bool bInMemory = image.Find(write.strSection, write.strKey, strInMemory);
        bool bOnDisk = reread.Find(write.strSection, write.strKey, strOnDisk);
        if (bInMemory != bOnDisk || strInMemory != strOnDisk)
            __builtin_trap();
    }
    return 0;
}
