// The codes of the calculation, and the texts that stand for them on the
// display and the tape.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/duration/hms_text.h"
#include "engine/number/exact_number.h"
#include "engine/text.h"

namespace zandrel {

// How values are entered and shown. The settings file stores the number.
enum class Mode : std::int8_t { HmsAuto = 0, Seconds = 1, HmsUnit = 2 };

// How a register text spells its value: H:M:S fields in fixed places, or a
// number of seconds. Seconds mode holds its registers in seconds form, both
// H:M:S modes in H:M:S form.
enum class ValueForm : std::uint8_t { Hms, Seconds };
constexpr ValueForm formOf(Mode mode) { return mode == Mode::Seconds ? ValueForm::Seconds : ValueForm::Hms; }

// The operation waiting for its second operand. Equals means "a result is
// shown"; Percent, Root and Wrap (to a day) stand only while their result
// is rendered.
enum class Operator : std::int8_t {
    None = 0, Add, Subtract, Multiply, Divide, Equals, Percent, Root, Wrap,
};

// The four operators that combine the first value with the second.
constexpr bool isArithmetic(Operator op) {
    switch (op) {
        case Operator::Add:
        case Operator::Subtract:
        case Operator::Multiply:
        case Operator::Divide: return true;
        case Operator::None:
        case Operator::Equals:
        case Operator::Percent:
        case Operator::Root:
        case Operator::Wrap: return false;
    }
    return false;
}

// The registers: the first operand and result, the second operand, a unit
// entry being typed, and the tape's separator. The batch output prints the
// numbers.
enum class Register : std::int8_t { Accumulator = 0, Operand = 1, UnitEntry = 2, Separator = 4 };

// Where the typing of hundredths stands in an H:M:S entry.
enum class HundredthsStage : std::int8_t { NoPoint = 0, PointTyped, FirstDigit, SecondDigit };

// The three unit keys, in the order of their factors.
enum class Unit : std::int8_t { Hours = 0, Minutes, Seconds };
inline constexpr std::array<Unit, 3> kUnits = {Unit::Hours, Unit::Minutes, Unit::Seconds};

// A register's sign. Register texts hold magnitudes. Unset is the sign of a
// result that was never computed (the separator's, or an overflowing first
// evaluation's): it multiplies a value to 0 and reads as +.
enum class Sign : std::int8_t { Negative = -1, Unset = 0, Positive = 1 };
constexpr int factor(Sign s) { return static_cast<int>(s); }
constexpr Sign negated(Sign s) { return static_cast<Sign>(-static_cast<int>(s)); }
inline Sign signOf(const ExactNumber& v) { return v.sign() < 0 ? Sign::Negative : Sign::Positive; }

// The separator register's text.
inline const Text kSeparatorText = Text(kSecondsWidth, u'￣');

// What stands for an operator: on the display and the tape; in the History
// CSV file, the ASCII form where there is one, as a spreadsheet user types
// it. What a screen reader says is speech's (engine/speech/spoken_words.h).
struct OperatorTexts {
    Operator op;
    TextView symbol;            // " ", "＋", ...
    std::string_view csvField;  // "", "+", ... (UTF-8)
};
const OperatorTexts& operatorTexts(Operator op);
inline TextView operatorSymbol(Operator op) { return operatorTexts(op).symbol; }

// What stands for a mode: the display's mode caption ("" in seconds mode),
// and the Auto/Unit key's caption in it ("" in seconds mode).
struct ModeTexts {
    Mode mode;
    TextView caption;
    TextView unitKeyCaption;
};
const ModeTexts& modeTexts(Mode mode);
inline TextView modeName(Mode mode) { return modeTexts(mode).caption; }

TextView signSymbol(Sign sign);  // "-" or " "

}  // namespace zandrel
