#include "engine/tape/tape.h"

#include <algorithm>
#include <utility>

#include "engine/duration/hms_text.h"
#include "engine/number/number_text.h"

namespace zandrel {

namespace {

// The line of an entry and operator, written over line.
void writeLine(Text& line, const TapeEntry& entry, Operator op) {
    line.assign(1, entry.sign == Sign::Negative ? u'-' : u' ');
    if (entry.layout == TapeLayout::Hms) {
        line += u" ";
        appendHmsForm(line, entry.text);
    } else {
        appendFitRight(line, entry.text, kSecondsWidth);
        line += u"  ";
    }
    line += operatorSymbol(op);
}

}  // namespace

void Tape::append(const TapeEntry& entry, Operator op) {
    if (lineCount() < kCapacity) {
        lines_.emplace_back();
        writeLine(lines_.back(), entry, op);
        entries_.push_back(entry);
        if (!lineRecalled_) selected_ = lineCount() - 1;
    } else {
        // Line i takes line i + 1 and its entry: the oldest line is gone.
        // (The moves hand the oldest line's storage on to the last line,
        // which the new line then fills.)
        std::move(lines_.begin() + 1, lines_.end(), lines_.begin());
        std::move(entries_.begin() + 1, entries_.end(), entries_.begin());
        writeLine(lines_.back(), entry, op);
        entries_.back() = entry;
        if (!lineRecalled_) selected_ = kCapacity - 1;
    }
    lineRecalled_ = false;
    ++revision_;
}

void Tape::replaceLastOperator(Operator op) {
    if (lines_.empty()) return;  // nothing to replace on an empty tape
    lines_.back().back() = operatorSymbol(op)[0];
    // The line is removed and inserted again, which takes a selection on it away.
    if (selected_ == lineCount() - 1) selected_ = -1;
    ++revision_;
}

void Tape::select(int line) {
    selected_ = line >= 0 && line < lineCount() ? line : -1;
    ++revision_;
}

bool Tape::isSeparator(int line) const {
    return line >= 0 && line < lineCount() && entries_[static_cast<std::size_t>(line)].text == kSeparatorText;
}

bool Tape::deleteLine(int line) {
    if (line < 0 || line >= lineCount() || isSeparator(line)) return false;
    lines_.erase(lines_.begin() + line);
    entries_.erase(entries_.begin() + line);
    selected_ = -1;
    ++revision_;
    return true;
}

void Tape::clear() {
    lines_.clear();
    entries_.clear();
    selected_ = -1;
    ++revision_;
}

}  // namespace zandrel
