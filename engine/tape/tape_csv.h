// The history tape as a table, for a spreadsheet or a script.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/messages.h"
#include "engine/settings/atomic_file.h"

namespace zandrel {

class Tape;

// The tape as CSV (RFC 4180, UTF-8, every row ended by CR LF): a header row,
// then one row for each line that shows a number, oldest first (separator
// lines and lines left empty by an overflow or an operand never typed are
// left out): the line's number on the tape (1 for the oldest), its operator
// (+ - × ÷ = % √, or empty), the value as the tape shows it (sign, digits
// and marks, without the padding; a point typed alone in seconds form as
// 0), and the value in seconds as an exact decimal without trailing zeros.
std::string tapeCsv(const Tape& tape);

// Writes tapeCsv(tape) to file as writeFileAtomically does (a file there is
// replaced whole or stays as it was; a link there is replaced itself, never
// written through). The box that says why it failed, nothing once written.
std::optional<Message> writeTapeCsv(const std::filesystem::path& file, const Tape& tape,
                                    const WriteCalls& calls = {});
// The same for a table already made.
std::optional<Message> writeCsvFile(const std::filesystem::path& file, std::string_view csv,
                                    const WriteCalls& calls = {});

}  // namespace zandrel
