/*
 * Computes with numbers held exactly, either as a 64-bit mantissa over a power of ten or as a GMP
 * fraction, and turns texts into such numbers and back. Addition, multiplication and division try
 * 128-bit integers first and otherwise go through rational(). Both ways end in makeDecimal or
 * makeRational, which choose the form of the result, and fitRange then holds fractions inside the
 * range of a double. Reading runs from spellNumber through readNumber into the factories; writing
 * runs from formatNumber through roundToSignificant, which cuts the value to 15 digits. The
 * comparisons rely on the normal form that the two make functions keep.
 */
#include "engine/number/exact_number.h"

#include <charconv>
#include <limits>
#include <utility>
#include <vector>

namespace zandrel {

namespace {

// Powers of ten up to a little beyond what the range of a double and the
// 15 digits of a number text ever need; larger ones are computed on demand.
constexpr long kTablePowers = 700;

// Built on the first call and constant afterwards, so references to its entries stay valid.
const std::vector<mpz_class>& tenPowers() {
    static const std::vector<mpz_class> table = [] {
        std::vector<mpz_class> t(kTablePowers + 1);
        t[0] = 1;
        for (long i = 1; i <= kTablePowers; ++i) t[i] = t[i - 1] * 10;
        return t;
    }();
    return table;
}

// 10^e for e >= 0, into out.
void tenTo(mpz_class& out, long e) {
    if (e <= kTablePowers) {
        out = tenPowers()[static_cast<std::size_t>(e)];
    } else {
        mpz_ui_pow_ui(out.get_mpz_t(), 10, static_cast<unsigned long>(e));
    }
}

// Above the table the result lives in one scratch value per thread, which the next such call
// overwrites. Use the reference at once and never hold two of them.
const mpz_class& tenTo(long e) {
    static thread_local mpz_class scratch;
    if (e <= kTablePowers) return tenPowers()[static_cast<std::size_t>(e)];
    tenTo(scratch, e);
    return scratch;
}

// A double rounds a magnitude to infinity from (2 - 2^-53) * 2^1023 on
// (that halfway point goes to the even neighbour, 2^1024), and to 0 up to
// 2^-1075 (halfway to the smallest subnormal, whose even neighbour is 0).
const mpq_class& infinityFrom() {
    static const mpq_class v = [] {
        // (2^54 - 1) * 2^970 is 2^1024 - 2^970, the same number as (2 - 2^-53) * 2^1023, but built
        // from whole numbers alone.
        mpz_class m = (mpz_class(1) << 54) - 1;
        return mpq_class(m << 970);
    }();
    return v;
}

const mpq_class& zeroUpTo() {
    static const mpq_class v = [] {
        mpq_class q(1);
        mpq_div_2exp(q.get_mpq_t(), q.get_mpq_t(), 1075);
        return q;
    }();
    return v;
}

// For base 10 GMP may report one digit too many, so callers treat the result as an estimate and
// correct the exponent in a loop.
long decimalDigits(const mpz_class& z) { return static_cast<long>(mpz_sizeinbase(z.get_mpz_t(), 10)); }

__extension__ typedef unsigned __int128 UWide;
__extension__ typedef __int128 SWide;

constexpr unsigned long kTen14 = 100000000000000UL;
constexpr unsigned long kTen15 = kTen14 * 10;

// Exact, unlike the overload for mpz_class; 0 counts as one digit.
int decimalDigits(unsigned long v) {
    int count = 1;
    for (; v >= 10; v /= 10) ++count;
    return count;
}

UWide wideTenTo(int e) {
    UWide w = 1;
    for (int k = 0; k < e; ++k) w *= 10;
    return w;
}

// The 15 digits and exponent of p/q when both fit 64 bits and the scaling
// fits 128 bits: the common case of every register text. False otherwise.
bool roundSmall(unsigned long p, unsigned long q, unsigned long& n, long& e) {
    // The estimate is right or one too high. For 1/3 it starts at 0, 10^14 / 3 has only 14 digits,
    // so e drops to -1 and the next pass gives 333333333333333.
    e = decimalDigits(p) - decimalDigits(q);  // p/q in (10^(e-1), 10^(e+1))
    for (int tries = 0; tries < 3; ++tries) {
        const long s = 14 - e;
        // 10^19 is still below 2^64, so a 64-bit value times it fits 128 bits; 10^20 would not.
        if (s > 19 || s < -19) return false;
        UWide num = p, den = q;
        if (s >= 0) num *= wideTenTo(static_cast<int>(s));
        else den *= wideTenTo(static_cast<int>(-s));
        const UWide whole = num / den;
        if (whole < kTen14) {
            --e;
            continue;
        }
        if (whole >= kTen15) {
            ++e;
            continue;
        }
        const UWide rest = num - whole * den;
        n = static_cast<unsigned long>(whole);
        // Comparing rest with den - rest finds the half without doubling rest, which could
        // overflow 128 bits. A tie moves only an odd n. The result may be 10^15, which
        // finishDigits carries over.
        if (rest > den - rest || (rest == den - rest && (n & 1))) ++n;
        return true;
    }
    return false;
}

// Declared ahead because roundToSignificant calls it before its definition further down.
SignificantDigits finishDigits(unsigned long n, long e);

// 10^18 is the largest power of ten that fits a long, and floor() casts it to one. A mantissa
// times 10^18 also stays well inside 128 bits, which the sums and comparisons of decimals rely on.
constexpr int kMaxScale = 18;
// Indexed by exponent. It goes past kMaxScale because the division scales its numerator by up to
// 10^19.
constexpr SWide kTenWide[] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 10000000000,
    100000000000, 1000000000000, 10000000000000, 100000000000000, 1000000000000000,
    10000000000000000, 100000000000000000, 1000000000000000000, SWide(1000000000000000000) * 10,
    SWide(1000000000000000000) * 100,
};
constexpr SWide kLongMax = SWide(0x7FFFFFFFFFFFFFFFL);

mpz_class toMpz(SWide v) {
    const bool negative = v < 0;
    // Negating in unsigned arithmetic is defined even for the most negative 128-bit value. The
    // magnitude then goes over in two halves of 64 bits.
    UWide u = negative ? UWide(0) - UWide(v) : UWide(v);
    mpz_class z = static_cast<unsigned long>(u >> 64);
    z <<= 64;
    z += static_cast<unsigned long>(u & 0xFFFFFFFFFFFFFFFFULL);
    if (negative) z = -z;
    return z;
}

}  // namespace

ExactNumber::ExactNumber(long whole) : mantissa_(whole) {
    // The smallest long has no positive counterpart, so makeDecimal turns it into a rational. No
    // decimal mantissa ever holds it, and negating one cannot overflow.
    if (whole == std::numeric_limits<long>::min()) *this = makeDecimal(whole, 0);
}

// big_ is owned by a single object, so a copy needs its own fraction; for the other kinds it stays
// null.
ExactNumber::ExactNumber(const ExactNumber& other)
    : mantissa_(other.mantissa_), scale_(other.scale_), kind_(other.kind_),
      big_(other.big_ ? std::make_unique<mpq_class>(*other.big_) : nullptr) {}

ExactNumber& ExactNumber::operator=(const ExactNumber& other) {
    if (this != &other) {
        mantissa_ = other.mantissa_;
        scale_ = other.scale_;
        kind_ = other.kind_;
        big_ = other.big_ ? std::make_unique<mpq_class>(*other.big_) : nullptr;
    }
    return *this;
}

// Needs scale >= 0. Stripping zeros gives each decimal one spelling, which operator== depends on:
// 1.25 * 0.8 arrives as 1000 with scale 3 and leaves as 1 with scale 0. Zeros of a whole number
// stay in the mantissa.
ExactNumber ExactNumber::makeDecimal(Wide mantissa, int scale) {
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    if (scale <= kMaxScale && mantissa <= kLongMax && -mantissa <= kLongMax) {
        ExactNumber r;
        r.mantissa_ = static_cast<long>(mantissa);
        r.scale_ = mantissa == 0 ? 0 : scale;
        return r;
    }
    // Too many places or too large a mantissa, as after multiplying two long decimals. The
    // fraction must be reduced here because makeRational expects lowest terms.
    mpq_class q(toMpz(mantissa));
    mpz_class den;
    tenTo(den, scale);
    q.get_den() = den;
    q.canonicalize();
    return makeRational(std::move(q));
}

ExactNumber ExactNumber::makeRational(mpq_class q) {
    // A denominator of only 2s and 5s makes a decimal; keep those small.
    const mpz_class& den = q.get_den();
    // Up to 62 bits both parts can be read as machine words, and the product below fits 128 bits.
    // The size ignores the sign of the numerator.
    if (mpz_sizeinbase(den.get_mpz_t(), 2) <= 62 && mpz_sizeinbase(q.get_num_mpz_t(), 2) <= 62) {
        unsigned long d = den.get_ui();
        int twos = 0, fives = 0;
        while (d % 2 == 0) d /= 2, ++twos;
        while (d % 5 == 0) d /= 5, ++fives;
        // The larger count is the number of decimal places. For 3/8 there are three 2s, so the
        // scale is 3 and the mantissa 3 * (1000 / 8) = 375. In lowest terms this mantissa cannot
        // end in 0 when scale > 0, so the normal form holds.
        const int scale = twos > fives ? twos : fives;
        if (d == 1 && scale <= kMaxScale) {
            const Wide m = Wide(q.get_num().get_si()) * (kTenWide[scale] / Wide(den.get_ui()));
            if (m <= kLongMax && -m <= kLongMax) {
                ExactNumber r;
                r.mantissa_ = static_cast<long>(m);
                r.scale_ = scale;
                return r;
            }
        }
    }
    // What remains is a fraction such as 1/3 or a number too long for a mantissa; only these can
    // lie near the ends of the range.
    ExactNumber r;
    r.kind_ = Kind::Rational;
    r.big_ = std::make_unique<mpq_class>(std::move(q));
    r.fitRange();
    return r;
}

ExactNumber ExactNumber::decimal(long mantissa, long exponent10) {
    if (exponent10 >= -kMaxScale && exponent10 <= kMaxScale) {
        return exponent10 >= 0 ? makeDecimal(Wide(mantissa) * kTenWide[exponent10], 0)
                               : makeDecimal(mantissa, static_cast<int>(-exponent10));
    }
    mpq_class q(mantissa);
    // Zero skips the scaling, since no power of ten changes it.
    if (mantissa != 0) {
        if (exponent10 >= 0) q.get_num() *= tenTo(exponent10);
        else tenTo(q.get_den(), -exponent10);
        q.canonicalize();
    }
    return makeRational(std::move(q));
}

ExactNumber ExactNumber::fromRational(mpq_class q) {
    // Callers may have set numerator and denominator separately, and GMP's rational arithmetic
    // requires lowest terms with a positive denominator.
    q.canonicalize();
    return makeRational(std::move(q));
}

ExactNumber ExactNumber::infinity(bool negative) {
    // The mantissa stays 0 in this kind and in the undefined one, so a test of the value must look
    // at kind_ first, as isZero() does.
    ExactNumber r;
    r.kind_ = negative ? Kind::MinusInfinity : Kind::PlusInfinity;
    return r;
}

ExactNumber ExactNumber::undefined() {
    ExactNumber r;
    r.kind_ = Kind::Undefined;
    return r;
}

void ExactNumber::fitRange() {
    if (kind_ != Kind::Rational) return;  // a decimal is always well inside
    const mpq_class& q = *big_;
    const int s = sgn(q);
    // p in [2^(bp-1), 2^bp), q in [2^(bq-1), 2^bq): |x| in (2^(bp-bq-1), 2^(bp-bq+1)).
    const long bp = static_cast<long>(mpz_sizeinbase(q.get_num_mpz_t(), 2));
    const long bq = static_cast<long>(mpz_sizeinbase(q.get_den_mpz_t(), 2));
    // Bit lengths alone settle nearly every value; only those close to an end pay for the exact
    // comparisons below.
    if (bp - bq + 1 <= 1023 && bp - bq - 1 >= -1075) return;
    const int high = s > 0 ? cmp(q, infinityFrom()) : -cmp(q, -infinityFrom());
    if (high >= 0) {
        *this = infinity(s < 0);
        // The assignment has released the fraction that q refers to, so nothing may read q after
        // it.
        return;
    }
    const int low = s > 0 ? cmp(q, zeroUpTo()) : -cmp(q, -zeroUpTo());
    if (low <= 0) *this = ExactNumber();
}

bool ExactNumber::isShortDecimal() const {
    if (kind_ != Kind::Decimal) return false;
    // Negating as unsigned avoids signed overflow. Zeros at the end of a whole number count here,
    // so 10^15 answers false.
    const unsigned long magnitude = mantissa_ < 0 ? 0UL - static_cast<unsigned long>(mantissa_) : static_cast<unsigned long>(mantissa_);
    return magnitude < kTen15;
}

int ExactNumber::sign() const {
    switch (kind_) {
        case Kind::Decimal: return mantissa_ > 0 ? 1 : mantissa_ < 0 ? -1 : 0;
        case Kind::Rational: return sgn(*big_);
        case Kind::PlusInfinity: return 1;
        case Kind::MinusInfinity: return -1;
        case Kind::Undefined: return 0;
    }
    return 0;
}

// Call it for finite values only: an infinity or the undefined value would come out as 0.
mpq_class ExactNumber::rational() const {
    if (kind_ == Kind::Rational) return *big_;
    mpq_class q(mantissa_);
    if (scale_ > 0) {
        tenTo(q.get_den(), scale_);
        // 25 with scale 2 starts as 25/100 and must become 1/4 before GMP calculates with it.
        q.canonicalize();
    }
    return q;
}

ExactNumber ExactNumber::abs() const { return sign() < 0 ? -*this : *this; }

ExactNumber ExactNumber::operator-() const {
    ExactNumber r = *this;
    if (kind_ == Kind::MinusInfinity) r.kind_ = Kind::PlusInfinity;
    else if (kind_ == Kind::PlusInfinity) r.kind_ = Kind::MinusInfinity;
    else if (kind_ == Kind::Decimal) r.mantissa_ = -mantissa_;
    else if (kind_ == Kind::Rational) mpq_neg(r.big_->get_mpq_t(), big_->get_mpq_t());
    return r;
}

ExactNumber& ExactNumber::operator+=(const ExactNumber& b) {
    // Both mantissas are brought to the larger scale: 1.5 + 0.25 becomes 150 + 25 with scale 2.
    // Each term stays below 10^37, so the sum cannot overflow.
    if (kind_ == Kind::Decimal && b.kind_ == Kind::Decimal) {
        const int scale = scale_ > b.scale_ ? scale_ : b.scale_;
        *this = makeDecimal(Wide(mantissa_) * kTenWide[scale - scale_] + Wide(b.mantissa_) * kTenWide[scale - b.scale_],
                            scale);
    } else if (isFinite() && b.isFinite()) {
        *this = makeRational(rational() + b.rational());
    } else if (isUndefined() || b.isUndefined() || (isInfinite() && b.isInfinite() && kind_ != b.kind_)) {
        *this = undefined();
    } else if (b.isInfinite()) {
        *this = b;
    }
    // An infinite left side with a finite b matches no branch and keeps its value.
    return *this;
}

// Adding the negated value reuses the cases of the sum: infinity minus the same infinity meets
// opposite signs there and becomes undefined.
ExactNumber& ExactNumber::operator-=(const ExactNumber& b) { return *this += -b; }

ExactNumber& ExactNumber::operator*=(const ExactNumber& b) {
    // Two 63-bit magnitudes multiply to less than 2^126. The scales may add up to 36, which
    // makeDecimal reduces or hands on as a fraction.
    if (kind_ == Kind::Decimal && b.kind_ == Kind::Decimal) {
        *this = makeDecimal(Wide(mantissa_) * Wide(b.mantissa_), scale_ + b.scale_);
        return *this;
    }
    if (isFinite() && b.isFinite()) {
        *this = makeRational(rational() * b.rational());
        return *this;
    }
    // Both signs are read before *this is overwritten. Here at least one side is not finite, so a
    // sign of 0 means zero times infinity or an undefined operand.
    const int s = sign() * b.sign();
    if (isUndefined() || b.isUndefined() || s == 0) *this = undefined();
    else *this = infinity(s < 0);
    return *this;
}

ExactNumber& ExactNumber::operator/=(const ExactNumber& b) {
    // The order of the cases matters: 0/0 and infinity over infinity must be caught before the
    // tests for a single zero or infinity. A zero divisor counts as positive, so -5 / 0 gives
    // minus infinity.
    if (isUndefined() || b.isUndefined() || (isInfinite() && b.isInfinite()) || (isZero() && b.isZero())) {
        *this = undefined();
    } else if (b.isInfinite()) {
        *this = ExactNumber();
    } else if (b.isZero() || isInfinite()) {
        *this = infinity(sign() * (b.isZero() ? 1 : b.sign()) < 0);
    } else if (kind_ == Kind::Decimal && b.kind_ == Kind::Decimal) {
        // A quotient that is a short decimal stays small.
        const int places = b.scale_ <= 1 ? kMaxScale : 19 - b.scale_;
        // places is chosen so that the exponent never exceeds 19, which keeps num inside 128 bits.
        // For 1/8 num is 10^18 and den 8; the quotient 125000000000000000 with scale 18 is
        // stripped to 125 with scale 3.
        const Wide num = Wide(mantissa_) * kTenWide[b.scale_ + places];
        const Wide den = Wide(b.mantissa_) * kTenWide[scale_];
        // A remainder means the quotient does not end within these places, so the fraction takes
        // over and nothing is lost.
        if (num % den == 0) *this = makeDecimal(num / den, places);
        else *this = makeRational(rational() / b.rational());
    } else {
        *this = makeRational(rational() / b.rational());
    }
    return *this;
}

ExactNumber ExactNumber::floor() const {
    if (kind_ == Kind::Decimal) {
        const long unit = static_cast<long>(kTenWide[scale_]);
        long whole = mantissa_ / unit;
        // Integer division cuts toward zero, so a negative value with a remainder goes one lower:
        // -2.5 gives -2 first, then -3.
        if (mantissa_ % unit != 0 && mantissa_ < 0) --whole;
        return ExactNumber(whole);
    }
    if (!isFinite()) return *this;
    mpz_class whole;
    // This GMP division already rounds toward minus infinity, so negative values need no
    // correction.
    mpz_fdiv_q(whole.get_mpz_t(), big_->get_num_mpz_t(), big_->get_den_mpz_t());
    return makeRational(mpq_class(whole));
}

ExactNumber ExactNumber::floorDividedBy(long divisor) const {
    if (kind_ == Kind::Decimal) {
        // Scaling the divisor instead of dividing first avoids a fraction: 7384.5 by 3600 is 73845
        // / 36000, which gives 2. The correction below looks only at the sign of the mantissa,
        // hence the need for a positive divisor.
        const Wide unit = Wide(divisor) * kTenWide[scale_];
        Wide whole = Wide(mantissa_) / unit;
        if (Wide(mantissa_) % unit != 0 && mantissa_ < 0) --whole;
        return makeDecimal(whole, 0);
    }
    return (*this / ExactNumber(divisor)).floor();
}

ExactNumber ExactNumber::roundHalfEven() const {
    if (!isFinite()) return *this;
    const ExactNumber whole = floor();
    // Twice the part above the floor, from 0 up to but not including 2, so 1 marks the exact half.
    // -2.5 has floor -3, which is odd, and goes up to -2; 2.5 has floor 2 and stays there.
    const ExactNumber rest = (*this - whole) * ExactNumber(2);
    const bool odd = whole.kind_ == Kind::Decimal ? (whole.mantissa_ & 1) != 0 : mpz_odd_p(whole.big_->get_num_mpz_t());
    if (rest > ExactNumber(1) || (rest == ExactNumber(1) && odd)) return whole + ExactNumber(1);
    return whole;
}

bool operator==(const ExactNumber& a, const ExactNumber& b) {
    using Kind = ExactNumber::Kind;
    if (a.isUndefined() || b.isUndefined()) return false;
    // Comparing the fields is enough because each decimal value has a single mantissa and scale.
    if (a.kind_ == Kind::Decimal && b.kind_ == Kind::Decimal) return a.mantissa_ == b.mantissa_ && a.scale_ == b.scale_;
    // The same value can be a decimal on one side and a rational on the other, for instance a
    // whole number of 63 bits, so the kinds must not be compared here.
    if (a.isFinite() && b.isFinite()) return a.rational() == b.rational();
    return a.kind_ == b.kind_;
}

bool operator<(const ExactNumber& a, const ExactNumber& b) {
    using Kind = ExactNumber::Kind;
    using Wide = ExactNumber::Wide;
    if (a.isUndefined() || b.isUndefined()) return false;
    if (a.kind_ == Kind::Decimal && b.kind_ == Kind::Decimal) {
        const int scale = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
        return Wide(a.mantissa_) * kTenWide[scale - a.scale_] < Wide(b.mantissa_) * kTenWide[scale - b.scale_];
    }
    if (a.isFinite() && b.isFinite()) return a.rational() < b.rational();
    // At least one side is infinite now. Minus infinity ranks -1, finite values 0 and plus
    // infinity 1, so equal infinities are not below each other.
    auto rank = [](const ExactNumber& x) { return x.isFinite() ? 0 : x.sign(); };
    return rank(a) < rank(b);
}

// Reads sign, digits and exponent in one pass and stops at the first character that does not fit.
// " -0.0450E2" collects the digits 450 with four fraction digits; the result is negative, digits
// 45, scale -1, lead 0, which is -4.5.
NumberSpelling spellNumber(std::u16string_view t) {
    NumberSpelling spelt;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < t.size() && t[i] == u' ') ++i;
    };
    auto digit = [&] { return i < t.size() && t[i] >= u'0' && t[i] <= u'9'; };
    skip();
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        spelt.negative = t[i] == u'-';
        ++i;
        skip();
    }
    // The significant digits (leading zeros left out), and the power of ten
    // of the last digit read.
    std::string& digits = spelt.digits;
    long fractionDigits = 0;
    bool anyDigit = false, point = false;
    while (i < t.size()) {
        if (digit()) {
            anyDigit = true;
            if (!digits.empty() || t[i] != u'0') digits.push_back(static_cast<char>(t[i]));
            // Counted even for zeros that are not stored, since they still move the point: .05
            // needs scale -2.
            if (point) ++fractionDigits;
        } else if (t[i] == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        ++i;
        skip();
    }
    if (!anyDigit) {
        digits.clear();
        return spelt;
    }
    long exponent = 0;
    // An E without digits after it leaves the exponent at 0.
    if (i < t.size() && (t[i] == u'E' || t[i] == u'e')) {
        ++i;
        skip();
        bool expNegative = false;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
            expNegative = t[i] == u'-';
            ++i;
            skip();
        }
        // Far beyond any exponent that leaves a value inside the range.
        constexpr long kExponentCap = 1000000000;
        while (digit()) {
            // Past the cap the digits are still consumed but no longer added, so the exponent
            // stays below 10^10 and cannot overflow.
            if (exponent < kExponentCap) exponent = exponent * 10 + (t[i] - u'0');
            ++i;
            skip();
        }
        if (expNegative) exponent = -exponent;
    }
    // A zero such as "0.00E5" has no stored digits; scale and lead keep their 0, and the search
    // for trailing zeros below must not run on an empty string.
    if (digits.empty()) return spelt;
    std::size_t kept = digits.size();
    while (digits[kept - 1] == '0') --kept;
    // Each dropped trailing zero raises the scale by one, so the value stays the same.
    spelt.scale = exponent - fractionDigits + static_cast<long>(digits.size() - kept);
    digits.resize(kept);
    spelt.lead = spelt.scale + static_cast<long>(kept) - 1;
    return spelt;
}

ExactNumber readNumber(std::u16string_view t) {
    const NumberSpelling spelt = spellNumber(t);
    const std::string& digits = spelt.digits;
    const bool negative = spelt.negative;
    const long scale = spelt.scale;
    const std::size_t kept = digits.size();
    if (digits.empty()) return ExactNumber();
    // The place of the first digit settles all but the edges of the range.
    if (spelt.lead > 309) return ExactNumber::infinity(negative);
    // Both returns also spare the work on huge powers: 1E999999999 becomes infinity without that
    // power of ten being computed. Values nearer the limits are decided by fitRange.
    if (spelt.lead < -325) return ExactNumber();
    if (kept <= 18 && scale >= -18 && scale <= 18) {
        // Up to 18 digits: a small decimal, no GMP needed.
        long m = 0;
        for (char c : digits) m = m * 10 + (c - '0');
        return ExactNumber::decimal(negative ? -m : m, scale);
    }
    mpq_class q;
    if (kept <= 18) {
        unsigned long m = 0;
        for (char c : digits) m = m * 10 + static_cast<unsigned long>(c - '0');
        q.get_num() = m;
    } else {
        q.get_num().set_str(digits, 10);
    }
    if (negative) q.get_num() = -q.get_num();
    // The fraction may not be in lowest terms after this; fromRational reduces it.
    if (scale >= 0) q.get_num() *= tenTo(scale);
    else tenTo(q.get_den(), -scale);
    return ExactNumber::fromRational(std::move(q));
}

namespace {

// num/den = p/q * 10^s, with the power of ten on whichever side keeps both whole.
void scaleByPowerOfTen(const mpz_class& p, const mpz_class& q, long s, mpz_class& num, mpz_class& den) {
    if (s >= 0) {
        num = p * tenTo(s);
        den = q;
    } else {
        num = p;
        den = q * tenTo(-s);
    }
}

}  // namespace

// Needs a positive finite value, since the mantissa is read as unsigned. The two paths for
// decimals and fractions both end with n in 10^14 to 10^15 and the exponent of its first digit.
SignificantDigits roundToSignificant(const ExactNumber& magnitude) {
    unsigned long n = 0;
    long e = 0;
    if (magnitude.kind_ == ExactNumber::Kind::Decimal) {
        const unsigned long m = static_cast<unsigned long>(magnitude.mantissa_);
        const int count = decimalDigits(m);
        // For 0.045 the mantissa 45 has two digits and scale 3, so e is -2 and n becomes
        // 450000000000000.
        e = count - 1 - magnitude.scale_;
        if (count <= 15) {
            n = m * static_cast<unsigned long>(kTenWide[15 - count]);
        } else {
            const unsigned long unit = static_cast<unsigned long>(kTenWide[count - 15]);
            n = m / unit;
            const unsigned long rest = m % unit;
            // 1000000000000005 leaves n = 100000000000000 and rest 5 of unit 10, a tie with an
            // even n, so it is not raised.
            if (rest > unit - rest || (rest == unit - rest && (n & 1))) ++n;
        }
        return finishDigits(n, e);
    }
    const mpq_class x = magnitude.rational();
    const mpz_class& p = x.get_num();
    const mpz_class& q = x.get_den();
    if (!(mpz_fits_ulong_p(p.get_mpz_t()) && mpz_fits_ulong_p(q.get_mpz_t()) && roundSmall(p.get_ui(), q.get_ui(), n, e))) {
        // Starts afresh, because roundSmall may have changed e before giving up. The loop moves e
        // until the whole part has exactly 15 digits.
        e = decimalDigits(p) - decimalDigits(q);
        mpz_class num, den, whole, rest;
        for (;;) {
            scaleByPowerOfTen(p, q, 14 - e, num, den);
            mpz_tdiv_qr(whole.get_mpz_t(), rest.get_mpz_t(), num.get_mpz_t(), den.get_mpz_t());
            if (whole < kTen14) --e;
            else if (whole >= kTen15) ++e;
            else break;
        }
        n = whole.get_ui();
        const int c = cmp(rest * 2, den);
        if (c > 0 || (c == 0 && (n & 1))) ++n;
    }
    return finishDigits(n, e);
}

namespace {

SignificantDigits finishDigits(unsigned long n, long e) {
    // Rounding 999999999999999.5 up gives a sixteenth digit; it becomes 100000000000000 with the
    // exponent one higher, so that exactly 15 characters are written.
    if (n == kTen15) {
        n = kTen14;
        ++e;
    }
    SignificantDigits d{};
    std::to_chars(d.digits, d.digits + 15, n);
    // to_chars writes no terminator.
    d.digits[15] = '\0';
    d.exponent10 = static_cast<int>(e);
    return d;
}

}  // namespace

std::u16string formatNumber(const ExactNumber& x) {
    std::u16string out;
    out.reserve(24);  // the longest number text, at once
    out.push_back(x.sign() < 0 ? u'-' : u' ');
    if (x.isZero()) {
        out.push_back(u'0');
        return out;
    }
    if (!x.isFinite()) {  // never reaches a register; kept readable anyway
        out += x.isUndefined() ? u"NaN" : u"Inf";
        return out;
    }
    const SignificantDigits r = roundToSignificant(x.abs());
    int last = 14;
    while (last > 0 && r.digits[last] == '0') --last;  // trailing zeros go
    // Tested on the rounded exponent, so 999999999999999.5 comes out as 1E+15 and not as 16 plain
    // digits.
    if (r.exponent10 >= 15 || r.exponent10 < -4) {
        out.push_back(static_cast<char16_t>(r.digits[0]));
        if (last > 0) {
            out.push_back(u'.');
            for (int i = 1; i <= last; ++i) out.push_back(static_cast<char16_t>(r.digits[i]));
        }
        out.push_back(u'E');
        int e = r.exponent10;
        out.push_back(e < 0 ? u'-' : u'+');
        if (e < 0) e = -e;
        char eb[8];
        auto er = std::to_chars(eb, eb + sizeof eb, e);
        // The exponent has at least two digits: 0.000015 gives 1.5E-05.
        if (er.ptr - eb < 2) out.push_back(u'0');
        for (char* q = eb; q < er.ptr; ++q) out.push_back(static_cast<char16_t>(*q));
        return out;
    }
    if (r.exponent10 < 0) {
        out.push_back(u'.');
        // One zero for each place between the point and the first digit: 0.045 has exponent -2,
        // hence one zero and the text .045.
        for (int i = -1; i > r.exponent10; --i) out.push_back(u'0');
        for (int i = 0; i <= last; ++i) out.push_back(static_cast<char16_t>(r.digits[i]));
        return out;
    }
    // Runs to the units place even beyond last, so 1500 keeps the zeros that the trimming passed
    // over.
    for (int i = 0; i <= r.exponent10; ++i) out.push_back(static_cast<char16_t>(r.digits[i]));
    if (last > r.exponent10) {
        out.push_back(u'.');
        for (int i = r.exponent10 + 1; i <= last; ++i) out.push_back(static_cast<char16_t>(r.digits[i]));
    }
    return out;
}

ExactNumber squareRoot(const ExactNumber& x) {
    if (x.isUndefined() || x.sign() < 0) return ExactNumber::undefined();
    if (x.isInfinite() || x.isZero()) return x;
    constexpr unsigned long kLow = kTen14;
    constexpr unsigned long kHigh = kTen15;
    const mpq_class value = x.rational();
    const mpz_class& p = value.get_num();
    const mpz_class& q = value.get_den();
    // The root's first digit stands at 10^e; its 15 digits are the whole
    // part n of sqrt(S) for S = x * 10^(2 * (14 - e)).
    long e = (decimalDigits(p) - decimalDigits(q)) / 2;
    mpz_class num, den, n;
    for (;;) {
        // The power of ten is even, so the root shifts by exactly 14 - e places. For x = 2 this
        // gives S = 2 * 10^28 and n = 141421356237309.
        scaleByPowerOfTen(p, q, 2 * (14 - e), num, den);
        mpz_class whole = num / den;
        mpz_sqrt(n.get_mpz_t(), whole.get_mpz_t());  // floor(sqrt(floor(S))) = floor(sqrt(S))
        if (n < kLow) --e;
        else if (n >= kHigh) ++e;
        else break;
    }
    // Up when sqrt(S) >= n + 1/2, that is 4 * num >= (2n + 1)^2 * den.
    mpz_class odd = 2 * n + 1;
    // Squaring both sides keeps the rounding test in whole numbers. For x = 2 the root of S lies
    // just above n + 1/2, so n becomes 141421356237310.
    const int c = cmp(4 * num, odd * odd * den);
    if (c > 0 || (c == 0 && mpz_odd_p(n.get_mpz_t()))) n += 1;
    // An n raised to 10^15 needs no carry here, because decimal() accepts any mantissa and
    // normalizes it.
    return ExactNumber::decimal(static_cast<long>(n.get_ui()), e - 14);
}

}  // namespace zandrel
