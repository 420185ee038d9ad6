// Engine texts: one UTF-16 unit per character (every character the program
// shows is in the Basic Multilingual Plane), and the few conversions the
// batch driver and the settings file need.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zandrel {

using Text = std::u16string;
using TextView = std::u16string_view;

// An ASCII text in code.
Text fromAscii(std::string_view s);
std::string toUtf8(TextView t);
// Well-formed UTF-8: shortest forms, no surrogates, nothing past U+10FFFF.
bool isUtf8(std::string_view bytes);
// The text of well-formed UTF-8 (isUtf8); a character beyond U+FFFF,
// which no text of the program holds, becomes U+FFFD.
Text fromUtf8(std::string_view bytes);
Text blanks(std::size_t n);

// A UTF-8 byte-order mark: passed over at the start of a settings file and
// of the batch driver's input.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A blank within a line: space, tab, carriage return, form feed or vertical
// tab. Key names stand between blanks, and settings names and values lose
// them at their ends.
constexpr bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\f' || c == U'\v'; }

// The words of a line of key names: what stands between blanks.
std::vector<std::string_view> words(std::string_view line);

}  // namespace zandrel
