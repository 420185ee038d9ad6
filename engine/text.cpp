/*
 * Converts between the engine's UTF-16 texts and UTF-8 bytes, and splits lines into words. isUtf8
 * is the gate for outside bytes and fromUtf8 the decoder behind it, which repeats none of the
 * checks on form.
 */
#include "engine/text.h"

namespace zandrel {

Text fromAscii(std::string_view s) { return Text(s.begin(), s.end()); }

std::string toUtf8(TextView t) {
    // Sized once, then filled: the batch driver writes every display text,
    // register and tape line through here after every key.
    std::size_t size = 0;
    // These sizes must match the branches below, because p writes without a bounds check. For
    // example, U+00B0 counts as 2 and becomes C2 B0.
    for (char16_t c : t) size += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    std::string out(size, '\0');
    char* p = out.data();
    for (char16_t c : t) {
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

Text blanks(std::size_t n) { return Text(n, u' '); }

// The views point into line, and a line of blanks gives an empty list.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    for (;;) {
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        if (pos == line.size()) break;
        std::size_t end = pos;
        while (end < line.size() && !isBlank(line[end])) ++end;
        out.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return out;
}

bool isUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const int more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        // Lead bytes C0 and C1 could only spell characters below 0x80, which belong in one byte;
        // -1 marks a byte that can't start a character.
        if (more < 0 || (more == 1 && lead < 0xC2)) return false;
        if (bytes.size() - i <= static_cast<std::size_t>(more)) return false;  // cut short
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes.
        // C2 B0 gives 2, then 2 << 6 | 0x30 = 0xB0.
        unsigned codePoint = more == 0 ? lead : lead & (0x3Fu >> more);
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = codePoint << 6 | (next & 0x3F);
        }
        // Longer forms can be judged only once decoded: E0 80 80 has the right bit patterns but
        // yields 0, far below 0x800.
        if ((more == 2 && (codePoint < 0x800 || (codePoint >= 0xD800 && codePoint <= 0xDFFF))) ||
            (more == 3 && (codePoint < 0x10000 || codePoint > 0x10FFFF)))
            return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

Text fromUtf8(std::string_view bytes) {
    Text out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < bytes.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3Fu);
        // A four-byte character would need two units, so one U+FFFD keeps the rule of one unit per
        // character.
        out.push_back(c > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(c));
        i += length;
    }
    return out;
}

}  // namespace zandrel
