#pragma once
// The help page as the program's own window shows it: without what a rich text view cannot
// show, its style sheet and its drawings, whose texts would stand in the page as a row of
// stray words. Plain C++, on the page's UTF-8.

#include <string>

std::string WithoutBrowserParts(std::string strHtml);
