#include "engine/paste.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zandrel {

namespace {

// Widths of what each mode can take in without losing a character.
constexpr std::size_t kMaxClockDigits = 9;
constexpr std::size_t kMaxHundredthsDigits = 2;
constexpr std::size_t kMaxSecondsCharacters = 14;
constexpr std::size_t kMaxSecondsWholeDigits = 12;  // a point typed after more is dropped
constexpr std::size_t kMaxUnitFieldDigits = 14;
// A comma with more digits after it may separate thousands, so it is no
// decimal comma.
constexpr std::size_t kMaxDecimalCommaDigits = 2;

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v'; }
bool isLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

std::string withoutLeadingZeros(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

std::string withoutTrailingZeros(std::string digits) {
    const std::size_t last = digits.find_last_not_of('0');
    digits.resize(last == std::string::npos ? 0 : last + 1);
    return digits;
}

// A pasted value, split into its parts; digits as ASCII.
struct PastedValue {
    bool duration = false;
    std::string whole;       // a plain number's digits before the point
    std::string fraction;    // the digits after the point
    bool point = false;      // a plain number's point was there
    std::string hours, minutes, seconds;  // a duration's fields
};

bool allDigits(TextView t) {
    for (char16_t c : t)
        if (!isDigit(c)) return false;
    return true;
}

std::string ascii(TextView t) { return std::string(t.begin(), t.end()); }

TextView trimmed(TextView text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// What a Japanese input method types: full-width digits, colon and point,
// read as their ASCII forms.
Text withAsciiDigits(TextView text) {
    Text out(text);
    for (char16_t& c : out) {
        if (c >= u'\uFF10' && c <= u'\uFF19') c = static_cast<char16_t>(u'0' + (c - u'\uFF10'));
        else if (c == u'\uFF1A') c = u':';
        else if (c == u'\uFF0E') c = u'.';
    }
    return out;
}

// A comma with one or two digits after it, and no point anywhere, is the
// decimal comma of many languages: "12,5", "1:30,25".
void readDecimalComma(Text& text) {
    const std::size_t comma = text.find(u',');
    if (comma == Text::npos || text.find(u',', comma + 1) != Text::npos || text.find(u'.') != Text::npos) return;
    const TextView after = TextView(text).substr(comma + 1);
    if (!after.empty() && after.size() <= kMaxDecimalCommaDigits && allDigits(after)) text[comma] = u'.';
}

// A two-digit field from 00 to 59.
bool isSexagesimalField(TextView t) { return t.size() == 2 && allDigits(t) && t[0] <= u'5'; }

std::optional<PastedValue> parse(TextView text) {
    PastedValue v;

    // The hundredths of a duration, or the fraction of a plain number.
    TextView body = text;
    const std::size_t point = text.find(u'.');
    if (point != TextView::npos) {
        const TextView fraction = text.substr(point + 1);
        if (!allDigits(fraction)) return std::nullopt;
        v.point = true;
        v.fraction = ascii(fraction);
        body = text.substr(0, point);
    }

    if (body.find(u':') == TextView::npos) {
        if (!body.empty() && body.front() == u'+') body.remove_prefix(1);
        if (!allDigits(body) || (body.empty() && v.fraction.empty())) return std::nullopt;
        v.whole = ascii(body);
        return v;
    }

    v.duration = true;
    if (v.point && (v.fraction.empty() || v.fraction.size() > kMaxHundredthsDigits)) return std::nullopt;
    const std::size_t first = body.find(u':');
    const std::size_t second = body.find(u':', first + 1);
    TextView head = body.substr(0, first);
    if (second == TextView::npos) {  // M:SS, the minutes up to 59
        if (head.empty() || head.size() > 2 || !allDigits(head)) return std::nullopt;
        if (head.size() == 2 && head[0] > u'5') return std::nullopt;
        const TextView secs = body.substr(first + 1);
        if (!isSexagesimalField(secs)) return std::nullopt;
        v.minutes = ascii(head);
        v.seconds = ascii(secs);
    } else {  // H:MM:SS
        const TextView mins = body.substr(first + 1, second - first - 1);
        const TextView secs = body.substr(second + 1);
        if (head.empty() || !allDigits(head) || !isSexagesimalField(mins) || !isSexagesimalField(secs))
            return std::nullopt;
        v.hours = ascii(head);
        v.minutes = ascii(mins);
        v.seconds = ascii(secs);
    }
    return v;
}

// Exact arithmetic on digit strings of any length, each step linear in it,
// so that a huge pasted number is refused as fast as a short one.
std::string timesDigits(const std::string& n, int factor) {
    std::string out;
    out.reserve(n.size() + 4);
    int carry = 0;
    for (std::size_t i = n.size(); i-- > 0;) {
        const int d = (n[i] - '0') * factor + carry;
        out.push_back(static_cast<char>('0' + d % 10));
        carry = d / 10;
    }
    for (; carry; carry /= 10) out.push_back(static_cast<char>('0' + carry % 10));
    std::reverse(out.begin(), out.end());
    return out;
}

std::string plusDigits(std::string a, std::string b) {
    if (a.size() < b.size()) a.swap(b);
    b.insert(0, a.size() - b.size(), '0');
    int carry = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        const int d = (a[i] - '0') + (b[i] - '0') + carry;
        a[i] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    if (carry) a.insert(a.begin(), '1');
    return a;
}

// A non-negative exact decimal: whole digits without leading zeros, fraction
// digits without trailing zeros; zero is two empty strings.
struct Decimal {
    std::string whole;
    std::string fraction;
};

Decimal decimalOf(std::string digits, std::size_t fractionDigits) {
    if (digits.size() <= fractionDigits) digits.insert(0, fractionDigits + 1 - digits.size(), '0');
    const std::size_t split = digits.size() - fractionDigits;
    return {withoutLeadingZeros(digits.substr(0, split)), withoutTrailingZeros(digits.substr(split))};
}

Decimal times(const Decimal& x, int factor) { return decimalOf(timesDigits(x.whole + x.fraction, factor), x.fraction.size()); }

Decimal plus(const Decimal& x, const Decimal& y) {
    const std::size_t scale = std::max(x.fraction.size(), y.fraction.size());
    auto scaled = [scale](const Decimal& d) { return d.whole + d.fraction + std::string(scale - d.fraction.size(), '0'); };
    return decimalOf(plusDigits(scaled(x), scaled(y)), scale);
}

// The text that types a value in seconds mode: no zero before the point, no
// trailing zeros after it, "0" for zero.
std::string typedText(const Decimal& x) {
    if (x.whole.empty() && x.fraction.empty()) return "0";
    return x.fraction.empty() ? x.whole : x.whole + "." + x.fraction;
}

// A duration's value in seconds, written as number texts are.
std::string secondsText(const PastedValue& v) {
    const std::string whole =
        plusDigits(plusDigits(timesDigits(v.hours.empty() ? "0" : v.hours, 3600), timesDigits(v.minutes, 60)), v.seconds);
    return typedText({withoutLeadingZeros(whole), withoutTrailingZeros(v.fraction)});
}

// A duration with a unit on every number: "1h30m", "1h 30m 15.5s", "1.5h".
// Hours, minutes and seconds come in that order, each at most once.
constexpr std::size_t kHours = 0, kMinutes = 1, kSeconds = 2, kUnitCount = 3;
using UnitAmounts = std::array<Decimal, kUnitCount>;
constexpr int kUnitFactor[kUnitCount] = {3600, 60, 1};
constexpr KeyId kUnitKey[kUnitCount] = {KeyId::Hours, KeyId::Minutes, KeyId::Seconds};

std::optional<std::size_t> unitNamed(char16_t c) {
    switch (c) {
        case u'h': case u'H': return kHours;
        case u'm': case u'M': return kMinutes;
        case u's': case u'S': return kSeconds;
        default: return std::nullopt;
    }
}

std::optional<UnitAmounts> parseUnits(TextView text) {
    UnitAmounts amounts;
    std::size_t nextUnit = kHours;
    std::size_t i = 0;
    auto digitsFrom = [&text, &i] {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        return ascii(text.substr(start, i - start));
    };
    while (i < text.size()) {
        while (isBlank(text[i])) ++i;  // blanks between parts; the text ends in none
        const std::string whole = digitsFrom();
        std::string fraction;
        if (i < text.size() && (text[i] == u'.' || text[i] == u',')) {
            const bool comma = text[i] == u',';
            ++i;
            fraction = digitsFrom();
            if (fraction.empty() || (comma && fraction.size() > kMaxDecimalCommaDigits)) return std::nullopt;
        }
        // A digit first, so that "1h,5m" or "1h.5m" is no half minute.
        if (whole.empty()) return std::nullopt;
        const std::optional<std::size_t> unit = i < text.size() ? unitNamed(text[i]) : std::nullopt;
        if (!unit || *unit < nextUnit) return std::nullopt;
        ++i;
        amounts[*unit] = {withoutLeadingZeros(whole), withoutTrailingZeros(fraction)};
        nextUnit = *unit + 1;
    }
    return amounts;
}

void pressDigits(std::vector<KeyId>& keys, const std::string& digits) {
    for (char c : digits) keys.push_back(digitKey(c - '0'));
}

std::optional<std::vector<KeyId>> hmsAutoKeys(const PastedValue& v) {
    std::vector<KeyId> keys{KeyId::ClearEntry};
    if (!v.duration) {
        if (withoutLeadingZeros(v.whole).size() > kMaxClockDigits || v.fraction.size() > kMaxHundredthsDigits)
            return std::nullopt;
        pressDigits(keys, v.whole);
        if (v.point) keys.push_back(KeyId::Point);
        pressDigits(keys, v.fraction);
        return keys;
    }
    std::string clock = withoutLeadingZeros(v.hours + v.minutes + v.seconds);
    if (clock.size() > kMaxClockDigits) return std::nullopt;
    if (clock.empty() && v.fraction.empty()) clock.assign(1, '0');
    pressDigits(keys, clock);
    if (v.point) {
        keys.push_back(KeyId::Point);
        pressDigits(keys, v.fraction);
    }
    return keys;
}

// Typed in seconds mode, leading zeros count for nothing; up to 14
// characters are taken, a point only after at most 12 digits.
std::optional<std::vector<KeyId>> typedSecondsKeys(const std::string& typed) {
    const std::size_t point = typed.find('.');
    const std::size_t wholeDigits = withoutLeadingZeros(typed.substr(0, point)).size();
    if (point == std::string::npos) {
        if (wholeDigits > kMaxSecondsCharacters) return std::nullopt;
    } else if (wholeDigits > kMaxSecondsWholeDigits || wholeDigits + (typed.size() - point) > kMaxSecondsCharacters) {
        return std::nullopt;
    }
    std::vector<KeyId> keys{KeyId::ClearEntry};
    for (char c : typed) keys.push_back(c == '.' ? KeyId::Point : digitKey(c - '0'));
    return keys;
}

std::optional<std::vector<KeyId>> secondsKeys(const PastedValue& v) {
    if (v.duration) {
        // More hour digits than seconds mode takes: refused before working
        // out the value.
        if (withoutLeadingZeros(v.hours).size() > kMaxSecondsCharacters) return std::nullopt;
        return typedSecondsKeys(secondsText(v));
    }
    return typedSecondsKeys(v.point ? v.whole + "." + v.fraction : v.whole);
}

std::optional<std::vector<KeyId>> hmsUnitKeys(const PastedValue& v) {
    if (v.point) return std::nullopt;  // the point key is not available
    std::vector<KeyId> keys{KeyId::ClearEntry};
    if (!v.duration) {
        if (withoutLeadingZeros(v.whole).size() > kMaxUnitFieldDigits) return std::nullopt;
        pressDigits(keys, v.whole);
        return keys;
    }
    const struct {
        const std::string& digits;
        KeyId unit;
    } fields[] = {{v.hours, KeyId::Hours}, {v.minutes, KeyId::Minutes}, {v.seconds, KeyId::Seconds}};
    for (const auto& f : fields) {
        const std::string digits = withoutLeadingZeros(f.digits);
        if (digits.size() > kMaxUnitFieldDigits) return std::nullopt;
        if (digits.empty()) continue;
        pressDigits(keys, digits);
        keys.push_back(f.unit);
    }
    if (keys.size() == 1) keys.push_back(KeyId::Digit0);
    return keys;
}

Decimal totalSeconds(const UnitAmounts& amounts) {
    Decimal total;
    for (std::size_t u = 0; u < kUnitCount; ++u) total = plus(total, times(amounts[u], kUnitFactor[u]));
    return total;
}

// In H:M:S-Auto, the digits of the same value as H:MM:SS.hh.
std::optional<std::vector<KeyId>> unitsHmsAutoKeys(const UnitAmounts& amounts) {
    const Decimal total = totalSeconds(amounts);
    constexpr std::size_t kMaxWholeSecondsDigits = 10;  // more is far beyond the clock's hours
    if (total.fraction.size() > kMaxHundredthsDigits || total.whole.size() > kMaxWholeSecondsDigits)
        return std::nullopt;
    const std::uint64_t seconds = total.whole.empty() ? 0 : std::stoull(total.whole);
    auto twoDigits = [](std::uint64_t n) { return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; };
    PastedValue v;
    v.duration = true;
    v.hours = std::to_string(seconds / 3600);
    v.minutes = twoDigits(seconds / 60 % 60);
    v.seconds = twoDigits(seconds % 60);
    v.point = !total.fraction.empty();
    v.fraction = total.fraction;
    return hmsAutoKeys(v);
}

// In H:M:S-Unit, each number with its unit key; a fraction of an hour or a
// minute goes into the next unit down ("1.5h" is 1 H 3 0 M), since there is
// no point key. A fraction of a second cannot be entered.
std::optional<std::vector<KeyId>> unitsHmsUnitKeys(const UnitAmounts& amounts) {
    std::vector<KeyId> keys{KeyId::ClearEntry};
    Decimal carried;
    for (std::size_t u = 0; u < kUnitCount; ++u) {
        const Decimal amount = plus(amounts[u], carried);
        if (u + 1 < kUnitCount) carried = times({std::string(), amount.fraction}, 60);
        else if (!amount.fraction.empty()) return std::nullopt;
        if (amount.whole.size() > kMaxUnitFieldDigits) return std::nullopt;
        if (amount.whole.empty()) continue;
        pressDigits(keys, amount.whole);
        keys.push_back(kUnitKey[u]);
    }
    if (keys.size() == 1) keys.push_back(KeyId::Digit0);
    return keys;
}

}  // namespace

std::optional<std::vector<KeyId>> pasteKeys(TextView pasted, Mode mode) {
    Text text = withAsciiDigits(trimmed(pasted));
    if (std::any_of(text.begin(), text.end(), isLetter)) {
        const std::optional<UnitAmounts> amounts = parseUnits(text);
        if (!amounts) return std::nullopt;
        switch (mode) {
            case Mode::HmsAuto: return unitsHmsAutoKeys(*amounts);
            case Mode::Seconds: return typedSecondsKeys(typedText(totalSeconds(*amounts)));
            case Mode::HmsUnit: return unitsHmsUnitKeys(*amounts);
        }
        return std::nullopt;
    }
    readDecimalComma(text);
    const std::optional<PastedValue> value = parse(text);
    if (!value) return std::nullopt;
    switch (mode) {
        case Mode::HmsAuto: return hmsAutoKeys(*value);
        case Mode::Seconds: return secondsKeys(*value);
        case Mode::HmsUnit: return hmsUnitKeys(*value);
    }
    return std::nullopt;
}

}  // namespace zandrel
