// The batch driver: key names in, one JSON line of state per key out.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/session/session.h"

namespace zandrel {

// Reads key names from `in` and writes the startup line and one line per key
// to `out`. `storedHms` is the HMS value as if read from the settings file.
// Returns 0, or 2 after writing a one-line message to `err` for an unknown
// key name. The message begins with "`program`: " as a program's own error
// lines do; the in-process callers (tests, fuzzers) may leave it out.
int runBatch(std::istream& in, std::ostream& out, std::ostream& err, const BuildTexts& build,
             const std::optional<std::string>& storedHms, std::string_view program = {});

}  // namespace zandrel
