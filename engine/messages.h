// Every message the calculator shows in a box.
#pragma once

#include "engine/text.h"

namespace zandrel {

// An evaluation, a conversion or a unit entry beyond the largest duration.
inline const Text kOverflowMessage = u"桁あふれです";
// A percent whose result does not fit the seconds display.
inline const Text kPercentOverflowMessage = u"桁あふれです.";
inline const Text kDivisionByZeroMessage = u"ゼロによる割り算が実行されました";
// The quit key's question, answered Yes or No.
inline const Text kQuitQuestion = u"終了します．よろしいですか?";

}  // namespace zandrel
