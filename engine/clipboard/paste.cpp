#include "engine/clipboard/paste.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/number/number_text.h"
#include "engine/text.h"

namespace zandrel {

namespace {

// A duration H:MM:SS has one or two digits of hundredths.
constexpr std::size_t kDurationHundredthsDigits = 2;
// A comma with more digits after it may separate thousands, so it is no
// decimal comma.
constexpr std::size_t kMaxDecimalCommaDigits = 2;

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// A pasted text may span lines: a line break is a blank too.
bool isPastedBlank(char16_t c) { return c == u'\n' || isBlank(c); }
bool isLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

std::string withoutLeadingZeros(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

// A run of leading zeros types as one: each is a key that changes nothing.
std::string withOneLeadingZeroAtMost(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    const std::size_t zeros = first == std::string::npos ? digits.size() : first;
    return zeros > 1 ? digits.substr(zeros - 1) : digits;
}

bool fits(std::size_t count, int capacity) { return count <= static_cast<std::size_t>(capacity); }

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
    while (!text.empty() && isPastedBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isPastedBlank(text.back())) text.remove_suffix(1);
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
        v.whole = withOneLeadingZeroAtMost(ascii(body));
        return v;
    }

    v.duration = true;
    if (v.point && (v.fraction.empty() || v.fraction.size() > kDurationHundredthsDigits)) return std::nullopt;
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

// The exact value of a number's digits before and after its point.
ExactNumber valueOfDigits(const std::string& whole, const std::string& fraction) {
    return textValue(fromAscii(whole + "." + fraction));
}

// The text that types x (0 or more) in seconds mode: all its digits, no zero
// before the point, no trailing zeros after it, "0" for zero. Nothing when x
// has more digits than a number text holds, far more than any mode takes.
std::optional<std::string> typedText(const ExactNumber& x) {
    if (roundedAsText(x) != x) return std::nullopt;
    const NumberSpelling spelt = spellNumber(numberText(x));
    const std::string& digits = spelt.digits;
    if (digits.empty()) return "0";
    if (spelt.scale >= 0) return digits + std::string(static_cast<std::size_t>(spelt.scale), '0');
    const long wholeDigits = static_cast<long>(digits.size()) + spelt.scale;
    if (wholeDigits <= 0) return "." + std::string(static_cast<std::size_t>(-wholeDigits), '0') + digits;
    const auto split = static_cast<std::size_t>(wholeDigits);
    return digits.substr(0, split) + "." + digits.substr(split);
}

// A duration's value in seconds.
ExactNumber durationSeconds(const PastedValue& v) {
    return ExactNumber(3600) * valueOfDigits(v.hours, std::string()) +
           ExactNumber(60) * valueOfDigits(v.minutes, std::string()) + valueOfDigits(v.seconds, v.fraction);
}

// A duration with a unit on every number: "1h30m", "1h 30m 15.5s", "1.5h".
// Hours, minutes and seconds come in that order, each at most once.
constexpr std::size_t kHours = 0, kMinutes = 1, kSeconds = 2, kUnitCount = 3;
using UnitAmounts = std::array<ExactNumber, kUnitCount>;
constexpr Command kUnitKey[kUnitCount] = {Command::Hours, Command::Minutes, Command::Seconds};
// More digits after the point are refused before any arithmetic: no mode
// takes such a number on its own, the sums would take seconds on a huge one,
// and an exact value holds no part that small.
constexpr std::size_t kMaxUnitFractionDigits = 300;

std::optional<std::size_t> unitNamed(char16_t c) {
    switch (c) {
        case u'h': case u'H': return kHours;
        case u'm': case u'M': return kMinutes;
        case u's': case u'S': return kSeconds;
        default: return std::nullopt;
    }
}

// A number with more whole digits than the entry takes is more than it
// takes in any unit (a clock's digits are never fewer than its seconds'):
// refused before any arithmetic.
std::optional<UnitAmounts> parseUnits(TextView text, const EntryCapacity& room) {
    UnitAmounts amounts;
    std::size_t nextUnit = kHours;
    std::size_t i = 0;
    auto digitsFrom = [&text, &i] {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        return ascii(text.substr(start, i - start));
    };
    while (i < text.size()) {
        while (isPastedBlank(text[i])) ++i;  // blanks between parts; the text ends in none
        // A number may begin with its point ("0.5h" as ".5h") where it
        // stands on its own: at the start or after a blank.
        const bool standsAlone = i == 0 || isPastedBlank(text[i - 1]);
        const std::string whole = digitsFrom();
        std::string fraction;
        if (i < text.size() && (text[i] == u'.' || text[i] == u',')) {
            const bool comma = text[i] == u',';
            ++i;
            fraction = digitsFrom();
            if (fraction.empty() || (comma && fraction.size() > kMaxDecimalCommaDigits)) return std::nullopt;
        }
        // Right after a unit a digit first, so that "1h,5m" or "1h.5m" is
        // no half minute.
        if (whole.empty() && (fraction.empty() || !standsAlone)) return std::nullopt;
        const std::optional<std::size_t> unit = i < text.size() ? unitNamed(text[i]) : std::nullopt;
        if (!unit || *unit < nextUnit) return std::nullopt;
        ++i;
        const std::string wholeDigits = withoutLeadingZeros(whole);
        const std::string fractionDigits = withoutTrailingZeros(fraction);
        // Before any arithmetic, so that a huge number is refused at once.
        if (!fits(wholeDigits.size(), room.digits) || fractionDigits.size() > kMaxUnitFractionDigits)
            return std::nullopt;
        amounts[*unit] = valueOfDigits(wholeDigits, fractionDigits);
        nextUnit = *unit + 1;
    }
    return amounts;
}

void pressDigits(std::vector<Command>& keys, const std::string& digits) {
    for (char c : digits) keys.push_back(digitKey(c - '0'));
}

std::optional<std::vector<Command>> hmsAutoKeys(const PastedValue& v, const EntryCapacity& room) {
    std::vector<Command> keys{Command::ClearEntry};
    if (!fits(v.fraction.size(), room.decimals)) return std::nullopt;
    if (!v.duration) {
        if (!fits(withoutLeadingZeros(v.whole).size(), room.digits)) return std::nullopt;
        pressDigits(keys, v.whole);
        if (v.point) keys.push_back(Command::Point);
        pressDigits(keys, v.fraction);
        return keys;
    }
    std::string clock = withoutLeadingZeros(v.hours + v.minutes + v.seconds);
    if (!fits(clock.size(), room.digits)) return std::nullopt;
    if (clock.empty() && v.fraction.empty()) clock.assign(1, '0');
    pressDigits(keys, clock);
    if (v.point) {
        keys.push_back(Command::Point);
        pressDigits(keys, v.fraction);
    }
    return keys;
}

// Typed in seconds mode, leading zeros count for nothing.
std::optional<std::vector<Command>> typedSecondsKeys(const std::optional<std::string>& text, const EntryCapacity& room) {
    if (!text) return std::nullopt;
    const std::string& typed = *text;
    const std::size_t point = typed.find('.');
    const std::size_t wholeDigits = withoutLeadingZeros(typed.substr(0, point)).size();
    if (point == std::string::npos) {
        if (!fits(wholeDigits, room.digits)) return std::nullopt;
    } else if (!fits(wholeDigits, room.digitsBeforePoint) || !fits(wholeDigits + (typed.size() - point), room.characters)) {
        return std::nullopt;
    }
    std::vector<Command> keys{Command::ClearEntry};
    for (char c : typed) keys.push_back(c == '.' ? Command::Point : digitKey(c - '0'));
    return keys;
}

std::optional<std::vector<Command>> secondsKeys(const PastedValue& v, const EntryCapacity& room) {
    if (v.duration) {
        // More hour digits than seconds mode takes: refused before working
        // out the value.
        if (!fits(withoutLeadingZeros(v.hours).size(), room.digits)) return std::nullopt;
        return typedSecondsKeys(typedText(durationSeconds(v)), room);
    }
    return typedSecondsKeys(v.point ? v.whole + "." + v.fraction : v.whole, room);
}

std::optional<std::vector<Command>> hmsUnitKeys(const PastedValue& v, const EntryCapacity& room) {
    if (v.point) return std::nullopt;  // the point key is not available
    std::vector<Command> keys{Command::ClearEntry};
    if (!v.duration) {
        if (!fits(withoutLeadingZeros(v.whole).size(), room.digits)) return std::nullopt;
        pressDigits(keys, v.whole);
        return keys;
    }
    const struct {
        const std::string& digits;
        Command unit;
    } fields[] = {{v.hours, Command::Hours}, {v.minutes, Command::Minutes}, {v.seconds, Command::Seconds}};
    for (const auto& f : fields)
        if (!fits(withoutLeadingZeros(f.digits).size(), room.digits)) return std::nullopt;
    // Each unit key adds its field to the duration: refused when the sum
    // would overflow, before the first key.
    if (durationSeconds(v) > room.unitSeconds) return std::nullopt;
    for (const auto& f : fields) {
        const std::string digits = withoutLeadingZeros(f.digits);
        if (digits.empty()) continue;
        pressDigits(keys, digits);
        keys.push_back(f.unit);
    }
    if (keys.size() == 1) keys.push_back(Command::Digit0);
    return keys;
}

ExactNumber totalSeconds(const UnitAmounts& amounts) {
    return ExactNumber(3600) * amounts[kHours] + ExactNumber(60) * amounts[kMinutes] + amounts[kSeconds];
}

bool isWhole(const ExactNumber& x) { return x.floor() == x; }

// In H:M:S-Auto, the digits of the same value as H:MM:SS.hh.
std::optional<std::vector<Command>> unitsHmsAutoKeys(const UnitAmounts& amounts, const EntryCapacity& room) {
    const ExactNumber total = totalSeconds(amounts);
    const ExactNumber farBeyondTheClock = ExactNumber::decimal(1, 10);  // seconds, far more than its hours
    if (total >= farBeyondTheClock || !isWhole(total * ExactNumber(100))) return std::nullopt;
    // At most 10 digits before the point and 2 after it: a number text spells it.
    const std::string typed = typedText(total).value_or("0");
    const std::size_t point = typed.find('.');
    const std::string wholeSeconds = typed.substr(0, point);
    const std::uint64_t seconds = wholeSeconds.empty() ? 0 : std::stoull(wholeSeconds);
    auto twoDigits = [](std::uint64_t n) { return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; };
    PastedValue v;
    v.duration = true;
    v.hours = std::to_string(seconds / 3600);
    v.minutes = twoDigits(seconds / 60 % 60);
    v.seconds = twoDigits(seconds % 60);
    v.point = point != std::string::npos;
    if (v.point) v.fraction = typed.substr(point + 1);
    return hmsAutoKeys(v, room);
}

// In H:M:S-Unit, each number with its unit key; a fraction of an hour or a
// minute goes into the next unit down ("1.5h" is 1 H 3 0 M), since there is
// no point key. A fraction of a second cannot be entered.
std::optional<std::vector<Command>> unitsHmsUnitKeys(const UnitAmounts& amounts, const EntryCapacity& room) {
    // The whole hours, the whole minutes after them and the seconds left,
    // each taken from a sum of the pasted parts: a difference could be a
    // part far too small for an exact value to keep.
    const ExactNumber inMinutes = ExactNumber(60) * amounts[kHours] + amounts[kMinutes];
    const ExactNumber inSeconds = totalSeconds(amounts);
    // Each unit key adds its field to the duration: refused when the sum
    // would overflow, before the first key.
    if (!isWhole(inSeconds) || inSeconds > room.unitSeconds) return std::nullopt;
    const ExactNumber hours = amounts[kHours].floor();
    const std::array<ExactNumber, kUnitCount> fields = {
        hours, inMinutes.floor() - ExactNumber(60) * hours, inSeconds - ExactNumber(60) * inMinutes.floor()};
    const ExactNumber tooMany = ExactNumber::decimal(1, room.digits);
    std::vector<Command> keys{Command::ClearEntry};
    for (std::size_t u = 0; u < kUnitCount; ++u) {
        if (fields[u] >= tooMany) return std::nullopt;
        if (fields[u].isZero()) continue;
        pressDigits(keys, typedText(fields[u]).value_or(std::string()));
        keys.push_back(kUnitKey[u]);
    }
    if (keys.size() == 1) keys.push_back(Command::Digit0);
    return keys;
}

}  // namespace

std::optional<std::vector<Command>> pasteKeys(TextView pasted, const EntryCapacity& room) {
    Text text = withAsciiDigits(trimmed(pasted));
    if (std::any_of(text.begin(), text.end(), isLetter)) {
        const std::optional<UnitAmounts> amounts = parseUnits(text, room);
        if (!amounts) return std::nullopt;
        switch (room.mode) {
            case Mode::HmsAuto: return unitsHmsAutoKeys(*amounts, room);
            case Mode::Seconds: return typedSecondsKeys(typedText(totalSeconds(*amounts)), room);
            case Mode::HmsUnit: return unitsHmsUnitKeys(*amounts, room);
        }
        return std::nullopt;
    }
    readDecimalComma(text);
    const std::optional<PastedValue> value = parse(text);
    if (!value) return std::nullopt;
    switch (room.mode) {
        case Mode::HmsAuto: return hmsAutoKeys(*value, room);
        case Mode::Seconds: return secondsKeys(*value, room);
        case Mode::HmsUnit: return hmsUnitKeys(*value, room);
    }
    return std::nullopt;
}

}  // namespace zandrel
