#pragma once
// ENG+ and ENG- on a DEC result: the engineering form, a mantissa and an exponent that is a
// multiple of three, shifted by three places at each press.

class CEngineeringStep {
public:
    enum { STEP_LIMIT = 5 }; // four shifts either side of the split form

    // What the calculator keeps between presses.
    struct Form {
        int bEngineering; // 1 while the engineering form is shown
        int nStep;        // -5..-1 and 1..5: where the form stands relative to the split form
        double dMantissa;
        int nExponent;
    };

    // One press for the last result dValue: nDirection 1 is ENG+, -1 is ENG-. Steps 1 and -1
    // both show the split form; the sign says from which side it was reached. False, with the
    // form untouched, for zero and NaN, which have no engineering form.
    static bool Press(Form& form, double dValue, int nDirection);

    // The "%.15lE" text split at its "E"; the exponent then moves to the multiple of three
    // nearer to zero (the remainder truncates toward zero, so -4 becomes -3).
    static void Split(double dValue, double& dMantissa, int& nExponent);
};
