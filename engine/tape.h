// The history tape as a model: its lines, the record behind each line, the
// selection.
#pragma once

#include <vector>

#include "engine/text.h"
#include "engine/calculator_state.h"

namespace zandrel {

// How a tape line lays out its register text.
enum class TapeLayout : std::uint8_t { Hms, Seconds };

// What a line recorded: enough to recall its value.
struct TapeEntry {
    TapeLayout layout = TapeLayout::Seconds;
    Sign sign = Sign::Positive;  // Negative or Positive
    Text text;                   // the register text as it was
};

struct Tape {
    // The tape holds this many lines; the oldest goes when another comes.
    static constexpr int kCapacity = 41;

    std::vector<Text> lines;         // the list's items, oldest first
    std::vector<TapeEntry> entries;  // entry i belongs to line i
    bool lineRecalled = false;       // a recall came after the last line: keep the selection
    int selected = -1;               // the highlighted line, -1 for none
    int revision = 0;                // bumped on every change of lines or selection

    int lineCount() const { return static_cast<int>(lines.size()); }

    // A line for the entry, ending with the operator's symbol. It is
    // selected unless a recall came since the last line.
    void append(const TapeEntry& entry, Operator op);
    // The last line's operator symbol becomes op's.
    void replaceLastOperator(Operator op);
    // Discards every line (the window was closed by its close box).
    void clear();

    // The line text of an entry and operator.
    static Text lineText(const TapeEntry& entry, Operator op);
    // The same, written over line.
    static void writeLineText(Text& line, const TapeEntry& entry, Operator op);
};

}  // namespace zandrel
