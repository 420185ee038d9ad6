#include "engine/tape/tape.h"

namespace zandrel {

void Tape::append(const TapeLine& line) {
    // At capacity the oldest line goes first.
    if (lineCount() == kCapacity) lines_.erase(lines_.begin());
    lines_.push_back(line);
    if (!lineRecalled_) selected_ = lineCount() - 1;
    lineRecalled_ = false;
    ++revision_;
}

void Tape::changeLastOperator(Operator op) {
    // Nothing to change on an empty tape, nor on a separator: the line of the
    // operator was deleted from History, and the separator has no operator.
    if (lines_.empty() || lines_.back().kind != TapeLineKind::Value) return;
    lines_.back().op = op;
    // The line is removed and inserted again, which takes a selection on it away.
    if (selected_ == lineCount() - 1) selected_ = -1;
    ++revision_;
}

void Tape::select(int line) {
    selected_ = line >= 0 && line < lineCount() ? line : -1;
    ++revision_;
}

bool Tape::isSeparator(int line) const {
    return line >= 0 && line < lineCount() && lines_[static_cast<std::size_t>(line)].kind == TapeLineKind::Separator;
}

bool Tape::deleteLine(int line) {
    if (line < 0 || line >= lineCount() || isSeparator(line)) return false;
    lines_.erase(lines_.begin() + line);
    selected_ = -1;
    ++revision_;
    return true;
}

void Tape::clear() {
    lines_.clear();
    selected_ = -1;
    ++revision_;
}

}  // namespace zandrel
