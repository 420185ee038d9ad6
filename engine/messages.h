// Every message the calculator shows in a box.
#pragma once

#include <cstdint>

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

inline const Text kOverflowMessage = u"桁あふれです";
inline const Text kPercentOverflowMessage = u"桁あふれです.";
inline const Text kDivisionByZeroMessage = u"ゼロによる割り算が実行されました";
inline const Text kQuitQuestion = u"終了します．よろしいですか?";

// The text of a message as the calculator has always shown it.
inline const Text& messageText(Message message) {
    switch (message) {
        case Message::Overflow: return kOverflowMessage;
        case Message::PercentOverflow: return kPercentOverflowMessage;
        case Message::DivisionByZero: return kDivisionByZeroMessage;
        case Message::QuitQuestion: return kQuitQuestion;
    }
    return kOverflowMessage;
}

}  // namespace zandrel
