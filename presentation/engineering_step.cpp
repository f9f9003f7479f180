/*
 * Turns a result into a mantissa and an exponent divisible by three, and moves it three places at
 * a press. Press calls Split on the first press and afterwards shifts the form it kept, so the
 * caller must clear bEngineering when dValue becomes a new result.
 */
#include "presentation/engineering_step.h"

#include <cmath>
#include <cstdlib>

#include "evaluator/decimal_reader.h"
#include "presentation/number_text.h"

bool CEngineeringStep::Press(Form& form, double dValue, int nDirection)
{
    if (dValue == 0 || std::isnan(dValue))
        return false;
    if (!form.bEngineering) {
        form.bEngineering = 1;
        form.nStep = nDirection;
        Split(dValue, form.dMantissa, form.nExponent);
    } else if (form.nStep * nDirection < STEP_LIMIT) {
        form.nStep += nDirection;
        // Step 0 is skipped: ENG- from step 1 lands on -2, a fresh split shifted once, which also
        // drops rounding left by earlier shifts.
        if (form.nStep == 0) {
            form.nStep = 2 * nDirection;
            Split(dValue, form.dMantissa, form.nExponent);
        }
        form.dMantissa = (nDirection > 0 ? 1000 : 0.001) * form.dMantissa;
        form.nExponent = form.nExponent - 3 * nDirection;
    }
    return true;
}

void CEngineeringStep::Split(double dValue, double& dMantissa, int& nExponent)
{
    if (!std::isfinite(dValue)) {
        // "INF" has no exponent to split; it shows as it is.
        dMantissa = dValue;
        nExponent = 0;
        return;
    }
    CString strText = CNumberText::FormatE15(dValue);
    CString::size_type nE = strText.find('E');
    dMantissa = CDecimalReader::Read(strText.substr(0, nE).c_str());
    nExponent = static_cast<int>(std::strtol(strText.c_str() + nE + 1, nullptr, 10));
    // 12345 reads as 1.2345 and 4; r is 1, which gives 12.345 and 3.
    int r = nExponent % 3;
    if (r != 0) {
        dMantissa = std::pow(10.0, r) * dMantissa;
        nExponent = nExponent - r;
    }
}
