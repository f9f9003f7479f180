#include "settings/settings_file.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "evaluator/char_class.h"
#include "evaluator/decimal_reader.h"
#include "presentation/number_text.h"
#include "settings/settings_keys.h"

namespace {

using CharClass::IsSpace;
using SettingsKey::SRow;

// Entry i of a row of texts or numbers, its default when it is absent.
CString ReadText(const CProfileImage& image, const SRow& row, int i)
{
    return image.GetString(row.pszSection, row.Key(i), row.pszDefault, row.nMaxChars);
}

bool IsBlankChar(char ch)
{
    return ch == ' ' || ch == '\t';
}

bool StartsWithNoCase(const char* psz, const char* pszPrefix)
{
    for (; *pszPrefix != '\0'; ++psz, ++pszPrefix) {
        char ch = (*psz >= 'a' && *psz <= 'z') ? char(*psz - 'a' + 'A') : *psz;
        if (ch != *pszPrefix)
            return false;
    }
    return true;
}

// The store drops blanks around a value and a pair of quotes around it; a text that would
// lose either is kept whole inside one more pair of quotes. Without this a history entry of
// blanks would come back empty and end the history there.
CString StoredText(const CString& strText)
{
    if (strText.empty())
        return strText;
    char chFirst = strText.front();
    char chLast = strText.back();
    bool bBlankEdge = IsBlankChar(chFirst) || IsBlankChar(chLast);
    bool bQuoted = strText.size() >= 2 && chFirst == chLast && (chFirst == '"' || chFirst == '\'');
    return (bBlankEdge || bQuoted) ? "\"" + strText + "\"" : strText;
}

} // namespace

double CSettingsFile::ReadVariable(const CString& strText)
{
    const char* psz = strText.c_str();
    const char* pszEnd = psz;
    double dValue = CDecimalReader::Read(psz, &pszEnd);
    if (pszEnd != psz)
        return dValue;
    // No decimal number: the texts FormatVariable gives a value that is none, read back as
    // that value (as strtod reads them, in any case and with a sign).
    while (IsSpace(*psz))
        ++psz;
    bool bNegative = *psz == '-';
    if (*psz == '-' || *psz == '+')
        ++psz;
    if (StartsWithNoCase(psz, CNumberText::kInfinity))
        return bNegative ? -HUGE_VAL : HUGE_VAL;
    if (StartsWithNoCase(psz, CNumberText::kNotANumber))
        return std::copysign(std::numeric_limits<double>::quiet_NaN(), bNegative ? -1.0 : 1.0);
    return 0.0;
}

CString CSettingsFile::FormatVariable(double dValue)
{
    return CNumberText::FormatG15(dValue); // and the values that are not finite as it writes them
}

CSettingsFile::~CSettingsFile()
{
    Commit();
}

bool CSettingsFile::Commit()
{
    if (!m_bSaving)
        return true;
    m_bSaving = false;
    return m_store.CommitWrites();
}

const CProfileImage& CSettingsFile::ForReading() const
{
    if (!m_pRead)
        m_pRead = m_store.Read();
    return *m_pRead;
}

void CSettingsFile::Write(const char* pszSection, const CString& strKey, const CString& strValue)
{
    if (!m_bSaving) {
        m_store.BeginWrites();
        m_bSaving = true;
    }
    m_store.WriteString(pszSection, strKey, strValue);
    m_pRead.reset(); // a load after this sees it
}

void CSettingsFile::LoadVariables(CEvaluator& evaluator) const
{
    for (int i = 0; i < VARIABLE_COUNT; ++i)
        evaluator.SetVariable(i, ReadVariable(ReadText(ForReading(), SettingsKey::kVariable, i)));
}

void CSettingsFile::LoadUserFunctions(CEvaluator& evaluator) const
{
    for (int i = 0; i < FUNCTION_COUNT; ++i) {
        evaluator.SetUserFunction(i, ReadText(ForReading(), SettingsKey::kFunctionName, i),
                                  ReadText(ForReading(), SettingsKey::kFunctionExpr, i));
    }
}

std::vector<CString> CSettingsFile::LoadHistory() const
{
    std::vector<CString> history;
    for (int j = 0; j < HISTORY_COUNT; ++j) {
        CString strText = ReadText(ForReading(), SettingsKey::kHistory, j);
        if (strText.empty())
            break;
        history.push_back(strText);
    }
    return history;
}

// Keys beyond the list are left as they are: a gap stops the next load before them.
void CSettingsFile::SaveHistory(const std::vector<CString>& history)
{
    for (size_t i = 0; i < history.size(); ++i)
        Write(SettingsKey::kHistory.pszSection, SettingsKey::kHistory.Key(static_cast<int>(i)),
              StoredText(history[i]));
}

void CSettingsFile::SaveVariables(const CEvaluator& evaluator)
{
    for (int i = 0; i < VARIABLE_COUNT; ++i)
        Write(SettingsKey::kVariable.pszSection, SettingsKey::kVariable.Key(i),
              FormatVariable(evaluator.GetVariable(i)));
}

void CSettingsFile::SaveUserFunctions(const CEvaluator& evaluator)
{
    for (int i = 0; i < FUNCTION_COUNT; ++i) {
        CString strName, strExpr;
        evaluator.GetUserFunction(i, strName, strExpr);
        Write(SettingsKey::kFunctionName.pszSection, SettingsKey::kFunctionName.Key(i),
              StoredText(strName));
        Write(SettingsKey::kFunctionExpr.pszSection, SettingsKey::kFunctionExpr.Key(i),
              StoredText(strExpr));
    }
}

int CSettingsFile::LoadXPosition(int nDefault) const
{
    const SRow& row = SettingsKey::kXPosition;
    return ForReading().GetInt(row.pszSection, row.Key(), nDefault);
}

int CSettingsFile::LoadYPosition(int nDefault) const
{
    const SRow& row = SettingsKey::kYPosition;
    return ForReading().GetInt(row.pszSection, row.Key(), nDefault);
}

void CSettingsFile::SaveWindowPosition(int nX, int nY)
{
    Write(SettingsKey::kXPosition.pszSection, SettingsKey::kXPosition.Key(), std::to_string(nX));
    Write(SettingsKey::kYPosition.pszSection, SettingsKey::kYPosition.Key(), std::to_string(nY));
}
