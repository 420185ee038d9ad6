/*
 * Converts setting texts to numbers and back: reading turns what is not finite or out of range
 * into 0, writing rounds first and then makes the text.
 */
#include "engine/settings/stored_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/number/number_text.h"

namespace zandrel {

double storedPosition(const Text& value) {
    double v = settingTextValue(value);
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return 0;
    return v;
}

std::int16_t storedInt16(const Text& value) {
    double v = settingTextValue(value);
    // NaN fails both comparisons.
    if (!(v >= -32768.5 && v <= 32767.5)) return 0;
    double r = std::floor(v);
    double fraction = v - r;
    // A half goes to the even side: 2.5 stays 2, 3.5 becomes 4.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
    // 32767.5 passes the first test but rounds to 32768, which gives 0 here.
    if (r < -32768 || r > 32767) return 0;
    return static_cast<std::int16_t>(r);
}

Text storedText(double number) {
    double v = number;
    if (std::isfinite(v) && v != 0) {
        char buf[32];
        // Six digits after the first make seven significant ones.
        auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6);
        double rounded = 0;
        if (std::from_chars(buf, res.ptr, rounded).ec == std::errc{}) v = rounded;
    }
    Text t = settingNumberText(v);
    if (t.starts_with(u' ')) t.erase(0, 1);
    return t;
}

}  // namespace zandrel
