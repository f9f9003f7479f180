// The result field and the controls that change how it shows the last value without
// evaluating again: the base and angle buttons, the copy button, ENG+ and ENG-.

#include <cmath>
#include <cstdlib>

#include "dialogs/option_dialog.h"
#include "evaluator/decimal_reader.h"
#include "presentation/number_text.h"
#include "resources/resource_ids.h"
#include "shell/calculator_dialog.h"
#include "shell/platform/edit.h"

namespace {

const int kBaseDecimal = 3;
const int kEngStepLimit = 5; // four shifts either side of the split form

bool IsDecimalBase(int nBase)
{
    return nBase != 0 && nBase != 1 && nBase != 2 && nBase != 4;
}

} // namespace

void CCalculatorDialog::FormatResult()
{
    UpdateData(TRUE);
    double dValue = m_context.GetValue();
    if (IsDecimalBase(m_nBase) && m_bEngineering)
        m_strResult = CNumberText::FormatEngineering(m_dEngMantissa, m_nEngExponent);
    else
        m_strResult = CNumberText::FormatForBase(dValue, IsDecimalBase(m_nBase) ? kBaseDecimal : m_nBase);
    UpdateData(FALSE);
    GotoExpression();
    COptionDialog options;
    if (options.m_bAutoCopy)
        OnCopyResult();
}

void CCalculatorDialog::OnBaseChanged()
{
    m_bEngineering = 0;
    FormatResult();
}

// The unit clicked takes effect at the next calculation.
void CCalculatorDialog::OnAngleChanged()
{
    GotoExpression();
}

void CCalculatorDialog::OnCopyResult()
{
    if (CEdit* pResult = GetDlgItem<CEdit>(IDC_RESULT)) {
        pResult->SetSel(0, -1);
        pResult->Copy();
    }
    GotoExpression();
}

// The "%.15lE" text split at its "E"; the exponent then moves to the multiple of three nearer
// to zero (the remainder truncates toward zero, so -4 becomes -3).
void CCalculatorDialog::SplitEngineering(double dValue)
{
    if (!std::isfinite(dValue)) {
        // "INF" has no exponent to split; it shows as it is.
        m_dEngMantissa = dValue;
        m_nEngExponent = 0;
        return;
    }
    CString strText = CNumberText::FormatE15(dValue);
    CString::size_type nE = strText.find('E');
    m_dEngMantissa = CDecimalReader::Read(strText.substr(0, nE).c_str());
    m_nEngExponent = static_cast<int>(std::strtol(strText.c_str() + nE + 1, nullptr, 10));
    int r = m_nEngExponent % 3;
    if (r != 0) {
        m_dEngMantissa = std::pow(10.0, r) * m_dEngMantissa;
        m_nEngExponent = m_nEngExponent - r;
    }
}

// Steps 1 and -1 both show the split form; the sign says from which side it was reached.
void CCalculatorDialog::OnEngPlus()
{
    UpdateData(TRUE);
    double dValue = m_context.GetValue();
    if (dValue == 0 || std::isnan(dValue)) {
        GotoExpression();
        return;
    }
    if (!m_bEngineering) {
        m_bEngineering = 1;
        m_nEngStep = 1;
        SplitEngineering(dValue);
    } else if (m_nEngStep < kEngStepLimit) {
        if (++m_nEngStep == 0) {
            m_nEngStep = 2;
            SplitEngineering(dValue);
        }
        m_dEngMantissa = 1000 * m_dEngMantissa;
        m_nEngExponent = m_nEngExponent - 3;
    }
    FormatResult();
    GotoExpression();
}

void CCalculatorDialog::OnEngMinus()
{
    UpdateData(TRUE);
    double dValue = m_context.GetValue();
    if (dValue == 0 || std::isnan(dValue)) {
        GotoExpression();
        return;
    }
    if (!m_bEngineering) {
        m_bEngineering = 1;
        m_nEngStep = -1;
        SplitEngineering(dValue);
    } else if (m_nEngStep > -kEngStepLimit) {
        if (--m_nEngStep == 0) {
            m_nEngStep = -2;
            SplitEngineering(dValue);
        }
        m_dEngMantissa = 0.001 * m_dEngMantissa;
        m_nEngExponent = m_nEngExponent + 3;
    }
    FormatResult();
    GotoExpression();
}
