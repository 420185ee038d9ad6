// What a calculation step did that the world outside it must act on, in
// the order it happened: a message box shows the window as it is at that
// moment.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/calc/codes.h"
#include "engine/messages.h"
#include "engine/tape/tape_entry.h"

namespace zandrel {

struct ReportItem {
    enum class Kind : std::uint8_t {
        Message,          // a message box with `message`
        TapeLine,         // a tape line for `entry`, ending with `op`'s symbol
        TapeOperator,     // the last tape line's operator becomes `op`
        KeysReleased,     // every key face comes back up
        UnitKeyPressed,   // `unit`'s key shows pressed: a unit entry is finished
    };
    Kind kind = Kind::Message;
    Message message = Message::Overflow;
    TapeEntry entry;
    Operator op = Operator::None;
    Unit unit = Unit::Seconds;

    static ReportItem showMessage(Message m) { return {Kind::Message, m, {}, Operator::None, Unit::Seconds}; }
    static ReportItem tapeLine(const TapeEntry& e, Operator o) { return {Kind::TapeLine, Message::Overflow, e, o, Unit::Seconds}; }
    static ReportItem tapeOperator(Operator o) { return {Kind::TapeOperator, Message::Overflow, {}, o, Unit::Seconds}; }
    static ReportItem keysReleased() { return {Kind::KeysReleased, Message::Overflow, {}, Operator::None, Unit::Seconds}; }
    static ReportItem unitKeyPressed(Unit u) { return {Kind::UnitKeyPressed, Message::Overflow, {}, Operator::None, u}; }
};

struct Report {
    std::vector<ReportItem> items;
    bool shown = false;  // the display shows the state anew
};

}  // namespace zandrel
