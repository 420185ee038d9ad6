#include "engine/paste.h"

#include <cstddef>
#include <string>

namespace zandrel {

namespace {

// Widths of what each mode can take in without losing a character.
constexpr std::size_t kMaxClockDigits = 9;
constexpr std::size_t kMaxHundredthsDigits = 2;
constexpr std::size_t kMaxSecondsCharacters = 14;
constexpr std::size_t kMaxSecondsWholeDigits = 12;
constexpr std::size_t kMaxUnitFieldDigits = 14;

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v'; }

std::string withoutLeadingZeros(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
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

// A two-digit field from 00 to 59.
bool isSexagesimalField(TextView t) { return t.size() == 2 && allDigits(t) && t[0] <= u'5'; }

std::optional<PastedValue> parse(TextView text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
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

void pressDigits(std::vector<KeyId>& keys, const std::string& digits) {
    for (char c : digits) keys.push_back(digitKey(c - '0'));
}

// A duration's value in seconds, written as number texts are (no zero
// before the point, no trailing zeros after it).
std::string secondsText(const PastedValue& v) {
    // Whole seconds as a decimal string, added digit by digit so that any
    // number of hour digits stays exact.
    auto times = [](std::string n, int factor) {
        std::string out;
        int carry = 0;
        for (std::size_t i = n.size(); i-- > 0;) {
            const int d = (n[i] - '0') * factor + carry;
            out.insert(out.begin(), static_cast<char>('0' + d % 10));
            carry = d / 10;
        }
        while (carry) {
            out.insert(out.begin(), static_cast<char>('0' + carry % 10));
            carry /= 10;
        }
        return out;
    };
    auto plus = [](std::string a, std::string b) {
        if (a.size() < b.size()) a.swap(b);
        b.insert(0, a.size() - b.size(), '0');
        std::string out(a.size(), '0');
        int carry = 0;
        for (std::size_t i = a.size(); i-- > 0;) {
            const int d = (a[i] - '0') + (b[i] - '0') + carry;
            out[i] = static_cast<char>('0' + d % 10);
            carry = d / 10;
        }
        if (carry) out.insert(out.begin(), '1');
        return out;
    };
    std::string whole = plus(plus(times(v.hours.empty() ? "0" : v.hours, 3600), times(v.minutes, 60)), v.seconds);
    whole = withoutLeadingZeros(whole);
    std::string fraction = v.fraction;
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (whole.empty() && fraction.empty()) return "0";
    return fraction.empty() ? whole : whole + "." + fraction;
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

std::optional<std::vector<KeyId>> secondsKeys(const PastedValue& v) {
    std::string typed;
    if (v.duration) {
        typed = secondsText(v);
    } else {
        typed = v.whole;
        if (v.point) typed += "." + v.fraction;
    }
    const std::size_t wholeDigits = typed.find('.') == std::string::npos ? typed.size() : typed.find('.');
    if (typed.size() > kMaxSecondsCharacters || wholeDigits > kMaxSecondsWholeDigits) return std::nullopt;
    std::vector<KeyId> keys{KeyId::ClearEntry};
    for (char c : typed) keys.push_back(c == '.' ? KeyId::Point : digitKey(c - '0'));
    return keys;
}

std::optional<std::vector<KeyId>> hmsUnitKeys(const PastedValue& v) {
    if (v.point) return std::nullopt;  // the point key is not available
    std::vector<KeyId> keys{KeyId::ClearEntry};
    if (!v.duration) {
        if (v.whole.size() > kMaxUnitFieldDigits) return std::nullopt;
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

}  // namespace

std::optional<std::vector<KeyId>> pasteKeys(TextView text, Mode mode) {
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
