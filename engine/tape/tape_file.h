// The History tape as Keep History stores it between two runs: a small
// UTF-8 text, one line for each tape line, oldest first, that gives back
// the very lines (and what a recall of each takes) when it is read.
//
//   zandrel history 1
//   value<TAB>hms<TAB>+<TAB>add<TAB>    13000.00
//   separator<TAB>seconds<TAB>+<TAB>none<TAB>￣￣￣...
//
// Fields: the line's kind (value, separator), its layout (hms, seconds),
// the value's sign (+, -), the operator that followed it (none, add,
// subtract, multiply, divide, equals, percent, root, wrap) and the register
// text as it was, blanks included.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calc/codes.h"
#include "engine/tape/tape.h"
#include "engine/tape/tape_line.h"

namespace zandrel {

// The tape's lines in the file's form.
std::string keptHistoryText(const Tape& tape);

// The lines of a file in that form; nothing for a file that is not one
// (another header, a field that does not read, more lines than the tape
// holds): such a file is set aside rather than half read.
std::optional<std::vector<TapeLine>> readKeptHistory(std::string_view text);

// The tape as the lines give it: every line appended in turn, none selected.
void restoreTape(Tape& tape, const std::vector<TapeLine>& lines);

}  // namespace zandrel
