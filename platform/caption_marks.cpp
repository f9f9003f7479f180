#include "platform/caption_marks.h"

#include <cstring>
#include <initializer_list>

#include "platform/user_language.h"

namespace {

constexpr char kRomanMark = '\x1E';
constexpr char kKanaMark = '\x1F';

// The bytes of the UTF-8 character at i (a stray byte counts alone).
size_t CharBytes(const CString& str, size_t i)
{
    auto ch = static_cast<unsigned char>(str[i]);
    size_t n = ch < 0xC0 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
    return n < str.size() - i ? n : str.size() - i;
}

// The bytes of the text at i if it is one of aWords, else 0.
size_t OneOf(const CString& str, size_t i, std::initializer_list<const char*> aWords)
{
    for (const char* pszWord : aWords) {
        if (str.compare(i, std::strlen(pszWord), pszWord) == 0)
            return std::strlen(pszWord);
    }
    return 0;
}

size_t Opening(const CString& str, size_t i)
{
    return OneOf(str, i, {"(", "\xEF\xBC\x88"}); // ( and （
}

size_t Closing(const CString& str, size_t i)
{
    return OneOf(str, i, {")", "\xEF\xBC\x89"});
}

bool IsBlank(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// The blanks a name is folded at: ASCII's, the no-break space and the ideographic one.
size_t Space(const CString& str, size_t i)
{
    return IsBlank(str[i]) ? 1 : OneOf(str, i, {"\xC2\xA0", "\xE3\x80\x80"});
}

// Drops each bracket that holds a Roman mark and no other bracket, with the blanks before it.
CString WithoutAccessKeyNotes(const CString& str)
{
    CString strOut;
    size_t nCopied = 0;
    size_t i = 0;
    while (i < str.size()) {
        size_t nOpen = Opening(str, i);
        if (nOpen == 0) {
            ++i;
            continue;
        }
        size_t j = i + nOpen;
        bool bMark = false;
        for (; j < str.size() && !Opening(str, j) && !Closing(str, j); ++j)
            bMark = bMark || str[j] == kRomanMark;
        if (j < str.size() && Closing(str, j) && bMark) {
            size_t nStart = i;
            while (nStart > nCopied && IsBlank(str[nStart - 1]))
                --nStart;
            strOut += str.substr(nCopied, nStart - nCopied);
            nCopied = i = j + Closing(str, j);
        } else {
            i = j < str.size() && Opening(str, j) ? j : j + 1;
        }
    }
    return strOut + str.substr(nCopied);
}

CString Convert(const CString& strIn, bool bMnemonic)
{
    CString strOut;
    for (size_t i = 0; i < strIn.size(); ++i) {
        char ch = strIn[i];
        if (ch == kKanaMark) {
            if (i + 1 < strIn.size())
                i += CharBytes(strIn, i + 1);
        } else if (ch == kRomanMark) {
            if (bMnemonic && i + 1 < strIn.size() && strIn[i + 1] != '&')
                strOut += '&';
        } else if (ch == '&' && bMnemonic) {
            strOut += "&&";
        } else if (ch == '\r') {
            strOut += '\n';
            if (i + 1 < strIn.size() && strIn[i + 1] == '\n')
                ++i;
        } else {
            strOut += ch;
        }
    }
    return strOut;
}

// Blanks at the ends dropped, each run inside one space.
CString Folded(const CString& str)
{
    CString strOut;
    bool bSpaceDue = false;
    for (size_t i = 0; i < str.size();) {
        if (size_t n = Space(str, i)) {
            bSpaceDue = !strOut.empty();
            i += n;
            continue;
        }
        if (bSpaceDue)
            strOut += ' ';
        bSpaceDue = false;
        strOut += str[i++];
    }
    return strOut;
}

} // namespace

CString CaptionToMnemonic(const CString& strCaption)
{
    return Convert(TranslateText(strCaption), true);
}

CString CaptionToPlain(const CString& strCaption)
{
    return Convert(TranslateText(strCaption), false);
}

CString CaptionToName(const CString& strCaption)
{
    // A bracket that holds a Roman mark is the access key's annotation.
    CString strName = Folded(Convert(WithoutAccessKeyNotes(TranslateText(strCaption)), false));
    for (;;) {
        if (!strName.empty() && strName.back() == ':')
            strName.pop_back();
        else if (strName.size() >= 3 && strName.compare(strName.size() - 3, 3, "\xEF\xBC\x9A") == 0)
            strName.resize(strName.size() - 3); // ：
        else
            return strName;
    }
}
