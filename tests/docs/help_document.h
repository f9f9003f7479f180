#pragma once
// Reads the help page's marked-up examples: only the small, well-formed HTML that the page
// itself is written in (every element closed, attributes quoted).

#include <string>
#include <vector>

// One example: its inputs are evaluated in one run of mirvane-calc, in order.
struct HelpExample {
    int nLine = 0;                          // line of the element that holds it
    std::vector<std::string> astrOptions;   // data-opt, split at blanks
    std::vector<std::string> astrInputs;    // text of each class="in"
    std::vector<std::string> astrOutputs;   // text of each class="out"
    std::vector<std::string> astrPositions; // each class="pos", else data-pos split at blanks
};

// A terminal transcript: "$ " lines are commands, the others what they print.
struct HelpSession {
    int nLine = 0;
    std::string strScript;
    std::string strExpected;
};

// Running text outside pre, with the line where each piece starts.
struct HelpText {
    int nLine = 0;
    std::string strText;
};

struct HelpDocument {
    std::vector<HelpExample> examples;
    std::vector<HelpSession> sessions;
    std::vector<HelpText> texts;
    // Japanese running text in an element whose language (lang, inherited) is not "ja": a
    // screen reader would speak it with the page's voice.
    std::vector<HelpText> unmarkedJapanese;
    std::vector<std::string> astrProblems; // markup the reader could not make sense of
};

HelpDocument ReadHelpDocument(const std::string& strHtml);
