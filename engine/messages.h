// Every message the calculator shows in a box.
#pragma once

#include <cstdint>

#include "engine/messages_ja.h"
#include "engine/text.h"

namespace zandrel {

// The boxes by kind: the window shows each in the session's language, the
// batch driver by its text below.
enum class Message : std::uint8_t {
    Overflow,         // an evaluation, a conversion or a unit entry beyond the largest duration
    PercentOverflow,  // a percent whose result does not fit the seconds display
    DivisionByZero,
    QuitQuestion,     // the quit key's question, answered Yes or No
};

// The text of a message as the calculator has always shown it: the Japanese
// one, from the Japanese catalogue (desktop/translations/zandrel_ja.ts, the
// entry marked `//~ message NAME` in desktop/translations.cpp), whatever the
// session's language.
inline const Text& messageText(Message message) {
    switch (message) {
        case Message::Overflow: return kOverflowMessage;
        case Message::PercentOverflow: return kPercentOverflowMessage;
        case Message::DivisionByZero: return kDivisionByZeroMessage;
        case Message::QuitQuestion: return kQuitQuestionMessage;
    }
    return kOverflowMessage;
}

}  // namespace zandrel
