// Exact values: a register text stands for the decimal value it spells, and
// every computation on such values is exact. Only the number text rounds.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zandrel {

struct SignificantDigits;

// A finite rational value, or an infinity with a sign, or the undefined
// outcome of an operation such as infinity minus infinity.
//
// Values stay within the range of a double: a finite result at or above the
// point where a double would round to infinity becomes that infinity, and
// one whose magnitude a double would round to 0 becomes 0. So no value ever
// carries an exponent beyond a few hundred digits.
class ExactNumber {
public:
    ExactNumber() = default;  // 0
    ExactNumber(long whole);  // NOLINT(google-explicit-constructor): constants such as 3600
    ExactNumber(int whole) : ExactNumber(static_cast<long>(whole)) {}  // NOLINT(google-explicit-constructor)
    // A double is no exact value of a text: say which text is meant.
    ExactNumber(double) = delete;
    // mantissa times 10 to the power exponent10, put into the range.
    static ExactNumber decimal(long mantissa, long exponent10);
    // Any rational, put into the range.
    static ExactNumber fromRational(mpq_class q);
    static ExactNumber infinity(bool negative);
    static ExactNumber undefined();

    ExactNumber(const ExactNumber& other);
    ExactNumber(ExactNumber&& other) noexcept = default;
    ExactNumber& operator=(const ExactNumber& other);
    ExactNumber& operator=(ExactNumber&& other) noexcept = default;
    ~ExactNumber() = default;

    bool isFinite() const { return kind_ == Kind::Decimal || kind_ == Kind::Rational; }
    bool isInfinite() const { return kind_ == Kind::PlusInfinity || kind_ == Kind::MinusInfinity; }
    bool isUndefined() const { return kind_ == Kind::Undefined; }
    bool isZero() const { return kind_ == Kind::Decimal && mantissa_ == 0; }
    // A decimal of at most 15 significant digits: its number text spells it
    // exactly.
    bool isShortDecimal() const;
    // -1, 0 or +1; 0 for the undefined value.
    int sign() const;
    // The rational of a finite value.
    mpq_class rational() const;

    ExactNumber abs() const;
    ExactNumber operator-() const;
    ExactNumber& operator+=(const ExactNumber& b);
    ExactNumber& operator-=(const ExactNumber& b);
    ExactNumber& operator*=(const ExactNumber& b);
    ExactNumber& operator/=(const ExactNumber& b);

    // The largest whole number not above a finite value.
    ExactNumber floor() const;
    // The largest whole number n with divisor * n not above the value
    // (divisor > 0).
    ExactNumber floorDividedBy(long divisor) const;
    // The nearest whole number, halves to the even one.
    ExactNumber roundHalfEven() const;

    // Ordered like doubles: the undefined value is neither equal to, below
    // nor above anything.
    friend bool operator==(const ExactNumber& a, const ExactNumber& b);
    friend bool operator<(const ExactNumber& a, const ExactNumber& b);
    friend bool operator!=(const ExactNumber& a, const ExactNumber& b) { return !(a == b); }
    friend bool operator>(const ExactNumber& a, const ExactNumber& b) { return b < a; }
    friend bool operator<=(const ExactNumber& a, const ExactNumber& b) { return a < b || a == b; }
    friend bool operator>=(const ExactNumber& a, const ExactNumber& b) { return b < a || a == b; }

    friend SignificantDigits roundToSignificant(const ExactNumber& magnitude);

private:
    // Decimal: mantissa_ / 10^scale_, the common case of every register
    // text, computed without allocating; scale_ is 0 or the mantissa does
    // not end in 0. Rational: *big_, in lowest terms, for everything else.
    enum class Kind : std::uint8_t { Decimal, Rational, PlusInfinity, MinusInfinity, Undefined };
    __extension__ typedef __int128 Wide;
    static ExactNumber makeDecimal(Wide mantissa, int scale);
    static ExactNumber makeRational(mpq_class q);  // lowest terms; put into the range
    void fitRange();

    long mantissa_ = 0;
    int scale_ = 0;
    Kind kind_ = Kind::Decimal;
    std::unique_ptr<mpq_class> big_;
};

inline ExactNumber operator+(ExactNumber a, const ExactNumber& b) { return a += b; }
inline ExactNumber operator-(ExactNumber a, const ExactNumber& b) { return a -= b; }
inline ExactNumber operator*(ExactNumber a, const ExactNumber& b) { return a *= b; }
inline ExactNumber operator/(ExactNumber a, const ExactNumber& b) { return a /= b; }

// The number at the start of a text, exactly: blanks count for nothing
// wherever they stand; an optional sign, digits with at most one point, and
// an optional exponent ("E" or "e", an optional sign, digits). 0 when there
// is no number. The value is put into the range of a double.
ExactNumber readNumber(std::u16string_view t);

// How the number at the start of a text is spelt, as readNumber reads it:
// value = ±digits * 10^scale, digits without leading or trailing zeros
// (empty for zero); lead is the power of ten of the first digit.
struct NumberSpelling {
    bool negative = false;
    std::string digits;
    long scale = 0;
    long lead = 0;
};
NumberSpelling spellNumber(std::u16string_view t);

// A positive finite value rounded to 15 significant digits, an exact tie to
// the even digit: value = digits * 10^(exponent10 - 14), so that the first
// digit stands at 10^exponent10. digits has exactly 15 characters.
struct SignificantDigits {
    char digits[16];
    int exponent10;
};
SignificantDigits roundToSignificant(const ExactNumber& magnitude);

// The number text: a leading blank or "-", the value rounded to 15
// significant digits, trailing zeros of the fraction dropped, no zero before
// the point, exponent form outside 0.0001 to 1E+15 (after rounding).
// Infinities and the undefined value come out as "Inf" and "NaN".
std::u16string formatNumber(const ExactNumber& x);

// The square root of a value of 0 or more, correctly rounded to 15
// significant digits (an exact tie to the even digit). Infinity stays
// infinity; a negative or undefined value gives the undefined value.
ExactNumber squareRoot(const ExactNumber& x);

}  // namespace zandrel
