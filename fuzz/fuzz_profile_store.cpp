// libFuzzer target for the profile store's reader and writer. The input up to its first NUL
// is the file; after it, each line "section\tkey\tvalue" is a write of UTF-8 texts, as the
// program writes them (other writes are skipped). Every key written must read back the same
// from memory and from the text written out, and writing out the text read back must give
// the same text again.

#include "settings/profile_image.h"

#include <cstddef>
#include <cstdint>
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
    if (CProfileImage(strRead).GetBytes() != strRead)
        __builtin_trap();
    for (const Write& write : writes) {
        (void)image.GetString(write.strSection, write.strKey, "", static_cast<int>(nSize % 300));
        (void)image.GetInt(write.strSection, write.strKey, 0);
        if (!image.WriteString(write.strSection, write.strKey, write.strValue))
            continue;
        std::string strValue;
        if (!image.Find(write.strSection, write.strKey, strValue))
            __builtin_trap();
    }
    const std::string strWritten = image.GetBytes();
    CProfileImage reread(strWritten);
    if (reread.GetBytes() != strWritten)
        __builtin_trap();
    for (const Write& write : writes) {
        std::string strInMemory, strOnDisk;
        bool bInMemory = image.Find(write.strSection, write.strKey, strInMemory);
        bool bOnDisk = reread.Find(write.strSection, write.strKey, strOnDisk);
        if (bInMemory != bOnDisk || strInMemory != strOnDisk)
            __builtin_trap();
    }
    return 0;
}
