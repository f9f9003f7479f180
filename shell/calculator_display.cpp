// The result field and the controls that change how it shows the last value without
// evaluating again: the base and angle buttons, the copy button, ENG+ and ENG-.

#include "dialogs/option_dialog.h"
#include "platform/edit.h"
#include "platform/user_language.h"
#include "presentation/engineering_step.h"
#include "presentation/number_text.h"
#include "resources/resource_ids.h"
#include "shell/calculator_dialog.h"

namespace {

bool IsDecimalBase(int nBase)
{
    return nBase != CNumberText::BASE_BIN && nBase != CNumberText::BASE_OCT &&
           nBase != CNumberText::BASE_HEX && nBase != CNumberText::BASE_SEXAGESIMAL;
}

} // namespace

void CCalculatorDialog::FormatResult()
{
    UpdateData(TRUE);
    double dValue = m_context.GetValue();
    if (IsDecimalBase(m_nBase) && m_bEngineering)
        m_strResult = CNumberText::FormatEngineering(m_dEngMantissa, m_nEngExponent);
    else // a number, or the over-range message in the user's language
        m_strResult = TranslateText(CNumberText::FormatForBase(
            dValue, IsDecimalBase(m_nBase) ? CNumberText::BASE_DEC : m_nBase));
    UpdateData(FALSE);
    GotoExpression();
    COptionDialog options;
    if (options.m_bAutoCopy)
        OnCopyResult();
}

// A screen reader speaks the result field only while it has the focus, which it never has.
void CCalculatorDialog::AnnounceResult(const CString& strBefore)
{
    if (CWnd* pResult = GetDlgItem(IDC_RESULT))
        pResult->Announce(strBefore.empty() ? m_strResult : strBefore + " " + m_strResult);
}

// The focus is back in the expression box before the button's own name is read, and "10"
// means something else in each base: the base is told with the value.
void CCalculatorDialog::OnBaseChanged()
{
    m_bEngineering = 0;
    FormatResult();
    CWnd* pBase = GetDlgItem(IDC_BASE_BIN + m_nBase);
    AnnounceResult(pBase != nullptr ? TranslateText(pBase->GetWindowText()) : CString());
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

// Both buttons take the same steps, in opposite directions.
void CCalculatorDialog::OnEngPlus()
{
    StepEngineering(1);
}

void CCalculatorDialog::OnEngMinus()
{
    StepEngineering(-1);
}

void CCalculatorDialog::StepEngineering(int nDirection)
{
    UpdateData(TRUE);
    CEngineeringStep::Form form{m_bEngineering, m_nEngStep, m_dEngMantissa, m_nEngExponent};
    if (!CEngineeringStep::Press(form, m_context.GetValue(), nDirection)) {
        GotoExpression();
        return;
    }
    m_bEngineering = form.bEngineering;
    m_nEngStep = form.nStep;
    m_dEngMantissa = form.dMantissa;
    m_nEngExponent = form.nExponent;
    CString strShown = m_strResult;
    FormatResult();
    GotoExpression();
    if (m_strResult != strShown) // the last step, or a base without the form, changes nothing
        AnnounceResult();
}
