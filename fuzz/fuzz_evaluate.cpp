// libFuzzer target for the evaluator. The input is split at line feeds: the first piece is
// the expression, the next ones (up to five) the bodies of user-defined functions, written
// "name:body" or only "body" for the names fna to fne.

#include "evaluator/eval_context.h"
#include "evaluator/evaluator.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

class CFuzzProbe : public CEvaluator {
public:
    static bool StateIsBack() { return g_nCallDepth == 0 && g_nNestDepth == 0; }
};

std::vector<std::string> Split(const std::uint8_t* pData, std::size_t nSize)
{
    std::vector<std::string> astrPieces(1);
    for (std::size_t i = 0; i < nSize; ++i) {
        if (pData[i] == '\n' && astrPieces.size() < 1 + CEvaluator::FUNCTION_COUNT)
            astrPieces.emplace_back();
        else
            astrPieces.back() += static_cast<char>(pData[i]);
    }
    return astrPieces;
}

void SetFunctions(const std::vector<std::string>& astrPieces)
{
    static const char* const apszNames[] = {"fna", "fnb", "fnc", "fnd", "fne"};
    for (int i = 0; i < CEvaluator::FUNCTION_COUNT; ++i) {
        const std::size_t nPiece = static_cast<std::size_t>(i) + 1;
        if (nPiece >= astrPieces.size()) {
            CEvaluator::SetUserFunction(i, "", "");
            continue;
        }
        const std::string& str = astrPieces[nPiece];
        const std::size_t nColon = str.find(':');
        if (nColon != std::string::npos && nColon < 8)
            CEvaluator::SetUserFunction(i, str.substr(0, nColon), str.substr(nColon + 1));
        else
            CEvaluator::SetUserFunction(i, apszNames[i], str);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::vector<std::string> astrPieces = Split(pData, nSize);
    SetFunctions(astrPieces);
    for (int i = 0; i < CEvaluator::VARIABLE_COUNT; ++i)
        CEvaluator::SetVariable(i, 0.0);
    const std::string& strText = astrPieces[0]; // NUL-terminated by std::string
    const int nAngleMode = static_cast<int>(nSize % 4) - 1;
    {
        CEvalContext context;
        const int nResult = CEvaluator::Evaluate(strText.c_str(), nAngleMode);
        const int nPos = CEvaluator::GetErrorPos();
        // The caret must land inside the text typed, and nothing may stay open.
        if (nPos < 0 || static_cast<std::size_t>(nPos) > std::strlen(strText.c_str()))
            __builtin_trap();
        if (!CFuzzProbe::StateIsBack())
            __builtin_trap();
        if (nResult == 0 && CEvaluator::GetError().empty())
            __builtin_trap();
        (void)CEvaluator::GetValue();
    }
    return 0;
}
