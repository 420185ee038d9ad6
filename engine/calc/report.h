// What a calculation step did that the world outside it must act on, in
// the order it happened: a message box shows the window as it is at that
// moment.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/calc/codes.h"
#include "engine/messages.h"
#include "engine/tape/tape_line.h"

namespace zandrel {

struct ReportItem {
    enum class Kind : std::uint8_t {
        Message,          // a message box with `message`
        TapeLine,         // `line` goes on the tape
        TapeOperator,     // the last tape line's operator becomes `op`
        KeysReleased,     // every key face comes back up
        UnitKeyPressed,   // `unit`'s key shows pressed: a unit entry is finished
    };
    Kind kind = Kind::Message;
    Message message = Message::Overflow;
    TapeLine line;
    Operator op = Operator::None;
    Unit unit = Unit::Seconds;

    static ReportItem showMessage(Message m) { return {Kind::Message, m, {}, Operator::None, Unit::Seconds}; }
    static ReportItem tapeLine(const TapeLine& l) { return {Kind::TapeLine, Message::Overflow, l, Operator::None, Unit::Seconds}; }
    static ReportItem tapeOperator(Operator o) { return {Kind::TapeOperator, Message::Overflow, {}, o, Unit::Seconds}; }
    static ReportItem keysReleased() { return {Kind::KeysReleased, Message::Overflow, {}, Operator::None, Unit::Seconds}; }
    static ReportItem unitKeyPressed(Unit u) { return {Kind::UnitKeyPressed, Message::Overflow, {}, Operator::None, u}; }
};

struct Report {
    std::vector<ReportItem> items;
    bool shown = false;  // the display shows the state anew
};

}  // namespace zandrel
