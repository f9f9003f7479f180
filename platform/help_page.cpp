/*
 * Cuts style, svg and script elements out of a page with plain text searches, tags and contents
 * together, without parsing the HTML.
 */
#include "platform/help_page.h"

#include <algorithm>
#include <cctype>

namespace {

// Where strWord begins in strText from nFrom, ASCII letters compared without case.
size_t FindWithoutCase(const std::string& strText, const std::string& strWord, size_t nFrom)
{
    auto it = std::search(strText.begin() + static_cast<std::ptrdiff_t>(nFrom), strText.end(),
                          strWord.begin(), strWord.end(), [](char a, char b) {
                              // The casts matter because tolower is undefined for negative values,
                              // which UTF-8 bytes above 0x7F become where char is signed.
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
    return it == strText.end() ? std::string::npos : static_cast<size_t>(it - strText.begin());
}

} // namespace

std::string WithoutBrowserParts(std::string strHtml)
{
    for (const char* pszElement : {"style", "svg", "script"}) {
        // Left without ">" so that a tag with attributes is found too.
        const std::string strOpen = std::string("<") + pszElement;
        const std::string strClose = std::string("</") + pszElement + ">";
        size_t nStart;
        while ((nStart = FindWithoutCase(strHtml, strOpen, 0)) != std::string::npos) {
            size_t nEnd = FindWithoutCase(strHtml, strClose, nStart);
            // With the opening at 10 and "</svg>" at 40, 40 + 6 - 10 = 36 bytes go. Without a
            // closing tag everything from the opening on is dropped.
            strHtml.erase(nStart, nEnd == std::string::npos ? std::string::npos
                                                            : nEnd + strClose.size() - nStart);
        }
    }
    return strHtml;
}
