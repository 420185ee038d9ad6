// The history tape as a model: its lines, their data entries, the selection.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/text.h"

namespace zandrel {

struct Tape {
    std::vector<Text> lines;           // the list's items, oldest first
    std::array<Text, 129> entries{};   // entry i belongs to line i
    std::int16_t lineCount = 0;
    std::int16_t lastEntry = 0;
    std::int16_t recalledLine = 0;
    int selected = -1;                 // the highlighted line, -1 for none
    int revision = 0;                  // bumped on every change of lines or selection

    // Discards every line (the window was closed by its close box).
    void clear();
};

}  // namespace zandrel
