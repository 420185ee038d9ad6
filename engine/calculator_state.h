// The codes and fixed sizes of the calculator state, and the texts that
// stand for them on the display and the tape.
#pragma once

#include <array>
#include <cstdint>

#include "engine/text.h"

namespace zandrel {

// How values are entered and shown. The settings file stores the number.
enum class Mode : std::int8_t { HmsAuto = 0, Seconds = 1, HmsUnit = 2 };

// The operation waiting for its second operand. Equals means "a result is
// shown"; Percent and Root stand only while their result is rendered.
enum class Operator : std::int8_t {
    None = 0, Add, Subtract, Multiply, Divide, Equals, Percent, Root,
};
inline constexpr std::array<Operator, 4> kArithmeticOperators = {
    Operator::Add, Operator::Subtract, Operator::Multiply, Operator::Divide};

// The registers: the first operand and result, the second operand, a unit
// entry being typed, and the tape's separator. There is no register 3.
enum class Register : std::int8_t { Accumulator = 0, Operand = 1, UnitEntry = 2, Separator = 4 };
inline constexpr std::size_t kRegisterSlots = 5;

// Where the typing of hundredths stands in an H:M:S entry.
enum class HundredthsStage : std::int8_t { NoPoint = 0, PointTyped, FirstDigit, SecondDigit };

// The three unit keys, in the order of their factors.
enum class Unit : std::int8_t { Hours = 0, Minutes, Seconds };

// A register's sign. Register texts hold magnitudes. Unset is the sign of a
// result that was never computed (the separator's, or an overflowing first
// evaluation's): it multiplies a value to 0 and reads as +.
enum class Sign : std::int8_t { Negative = -1, Unset = 0, Positive = 1 };
constexpr int factor(Sign s) { return static_cast<int>(s); }
constexpr Sign negated(Sign s) { return static_cast<Sign>(-static_cast<int>(s)); }
inline Sign signOf(const ExactNumber& v) { return v.sign() < 0 ? Sign::Negative : Sign::Positive; }

// Fixed sizes: the H:M:S text ("hhhhhmmss.hh"), the seconds text, and the
// largest duration in seconds an H:M:S text holds (99999:59:59.99).
inline constexpr int kHmsWidth = 12;
inline constexpr int kSecondsWidth = 14;
inline constexpr long kMaxSeconds = 359999999;

// The separator register's text.
inline const Text kSeparatorText = Text(kSecondsWidth, u'￣');

// The texts of the display labels and the tape.
TextView operatorSymbol(Operator op);  // " ", "＋", ... ; "" for a code without one
TextView modeName(Mode mode);          // "" in seconds mode
TextView signSymbol(Sign sign);        // "-" or " "
TextView unitKeyCaption(Mode mode);    // the Auto/Unit key's caption in an H:M:S mode

// An H:M:S register text as hours°minutes’seconds”: the text fitted to
// kHmsWidth, 15 characters.
Text hmsForm(TextView registerText);
// The same, appended to out.
void appendHmsForm(Text& out, TextView registerText);

}  // namespace zandrel
