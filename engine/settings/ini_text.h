// The settings file's text, as bytes: finding a value under its section and
// key, and the text after storing values, every other line kept byte for
// byte. The rules are those of settings_file.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text.h"

namespace zandrel {

// The longest value a read hands back; a longer one is cut.
inline constexpr std::size_t kMaxValueLength = 15;

// The bytes that end a line: "\r\n", "\n" or "\r" alone.
inline constexpr std::string_view kLineBreaks = "\r\n";

// One value to store.
struct ProfileValue {
    Text section;
    Text key;
    Text value;
};

// The value of key in section of a file's content, blanks around it trimmed
// and cut to its first kMaxValueLength characters; "-" when the section or
// the key is not there.
Text valueIn(std::string_view content, TextView section, TextView key);

// The content after storing each value in turn. Only one line changes per
// value: the key's line (its spelling and the blanks after '=' kept, the
// rest replaced) or a new "key=value" line after the last non-blank line of
// the section; a missing section is added at the end as "[section]" and the
// key line. New lines end the way the content's first line does. A value
// the file cannot hold (empty name, line breaks, '=' in a key, ']' in a
// section, characters beyond U+00FF) is left out; `stored` tells whether
// any value was stored.
std::string withValues(std::string content, const std::vector<ProfileValue>& values, bool& stored);

// The whole lines at the start of content: up to its last line break.
std::string_view wholeLines(std::string_view content);

}  // namespace zandrel
