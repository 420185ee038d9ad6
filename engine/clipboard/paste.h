// Turning a pasted text into the keys a person would press to enter it.
#pragma once

#include <optional>
#include <vector>

#include "engine/calc/codes.h"
#include "engine/calc/entry.h"
#include "engine/command/command_table.h"
#include "engine/text.h"

namespace zandrel {

// The keys that enter `text` as a new entry in the mode of `room`, Clear
// entry first; or nothing when the text is refused. Accepted, once blanks at both ends are
// trimmed: a plain number (digits with at most one point, at least one digit,
// an optional leading "+"); a duration H:MM:SS or M:SS, either with a point
// and one or two digits of hundredths; a duration with a unit letter h, m or
// s (either case) after every number, in that order, blanks allowed between
// the parts ("1h 30m 15.5s", "90m", "1.5h"). Full-width digits, colon and
// point count as ASCII ones, and a comma with one or two digits after it as
// the point. Refused as well is whatever the entry could not take in full
// (more digits than it takes, a duration its unit keys would overflow), so
// a paste never enters less than it was given. A run of leading zeros is
// typed as one zero: the keys are few whatever the length of the text.
std::optional<std::vector<Command>> pasteKeys(TextView text, const EntryCapacity& room);

}  // namespace zandrel
