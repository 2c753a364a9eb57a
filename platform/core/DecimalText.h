#pragma once
// Internal to the number formatting: a number as its exact decimal digits, so rounding to a
// number of decimals, scaling by powers of ten (percent) and grouping are done on digits, never
// by float arithmetic that would move the value.
#include <string>

namespace engine {

struct DecimalText {
    bool negative = false;
    // Significant digits, without leading or trailing zeros; empty for zero.
    std::string digits;
    // Where the decimal point sits, counted from the start of `digits` (may be negative or past
    // the end): digits "325", point 1 is 3.25; digits "5", point -2 is 0.005.
    int point = 0;

    bool IsZero() const { return digits.empty(); }
    // Decimal exponent of the first significant digit (3.25 -> 0, 0.005 -> -3).
    int Exponent() const { return point - 1; }

    // Exact value of the double (every finite double has a finite decimal expansion).
    static DecimalText Exact(double value);
    // Shortest digits that read back to the same double / float.
    static DecimalText Shortest(double value);
    static DecimalText Shortest(float value);
    static DecimalText FromInteger(unsigned long long magnitude, bool negative);

    // Round half away from zero to `decimals` digits after the point.
    void RoundToDecimals(int decimals);
    // Round half away from zero to `count` significant digits.
    void RoundToSignificant(int count);
    // Multiply by 10^n exactly.
    void Shift(int n) {
        if (!IsZero()) point += n;
    }

    // Digits before the point ("" for values below 1), zero-padded to at least minDigits.
    std::string IntegerDigits(int minDigits = 0) const;
    // The first `count` digits after the point, zero-padded.
    std::string FractionDigits(int count) const;
    // Digits after the point that are significant (none for integers).
    int FractionLength() const;
    // Strips leading and trailing zeros, keeping the value.
    void Normalize();

private:
    void RoundAtIndex(int keep);
};

// "1234567" -> "1,234,567".
std::string GroupThousands(const std::string& integerDigits);

} // namespace engine
