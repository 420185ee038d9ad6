// The History tape: its lines as data, and the selection. Their texts are
// drawn from the lines (tapeLineText), never kept beside them.
#pragma once

#include <vector>

#include "engine/calc/codes.h"
#include "engine/tape/tape_line.h"

namespace zandrel {

class Tape {
public:
    // The tape holds this many lines; the oldest goes when another comes.
    static constexpr int kCapacity = 41;

    const std::vector<TapeLine>& lines() const { return lines_; }  // oldest first
    int lineCount() const { return static_cast<int>(lines_.size()); }
    int selected() const { return selected_; }  // the highlighted line, -1 for none
    bool lineRecalled() const { return lineRecalled_; }
    int revision() const { return revision_; }  // changes with every change of lines or selection

    // Another line at the end. It is selected unless a recall came since
    // the last line.
    void append(const TapeLine& line);
    // The last line's operator becomes op (a second operator key replaced
    // the first).
    void changeLastOperator(Operator op);
    // The highlighted line; -1, or a line that does not exist, for none.
    void select(int line);
    // A recall came after the last line: the next line leaves the selection.
    void markRecalled() { lineRecalled_ = true; }
    // Discards every line (Clear History, or the window closed by its close box).
    void clear();
    // The line is a separator, drawn under a result.
    bool isSeparator(int line) const;
    // Removes a value line (a separator stays; false for one, or for a line
    // that does not exist); the lines after it move up, and nothing is
    // selected.
    bool deleteLine(int line);

private:
    std::vector<TapeLine> lines_;
    bool lineRecalled_ = false;
    int selected_ = -1;
    int revision_ = 0;
};

}  // namespace zandrel
