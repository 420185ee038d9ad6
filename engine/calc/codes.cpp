#include "engine/calc/codes.h"

#include <cstddef>
#include <iterator>

namespace zandrel {

namespace {

// One row per code, in the order of the codes' values.
constexpr OperatorTexts kOperatorTexts[] = {
    {Operator::None, u" ", ""},
    {Operator::Add, u"＋", "+"},
    {Operator::Subtract, u"－", "-"},
    {Operator::Multiply, u"×", "×"},
    {Operator::Divide, u"÷", "÷"},
    {Operator::Equals, u"＝", "="},
    {Operator::Percent, u"％", "%"},
    {Operator::Root, u"√", "√"},
    {Operator::Wrap, u"↻", "wrap"},
};

constexpr ModeTexts kModeTexts[] = {
    {Mode::HmsAuto, u"H:M:S-Auto", u"Auto>Unit"},
    {Mode::Seconds, u"", u""},
    {Mode::HmsUnit, u"H:M:S-Unit", u"Unit>Auto"},
};

template <typename Row, std::size_t n>
constexpr bool inOrderOfCodes(const Row (&rows)[n], auto codeOf) {
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<std::size_t>(codeOf(rows[i])) != i) return false;
    return true;
}
static_assert(inOrderOfCodes(kOperatorTexts, [](const OperatorTexts& r) { return r.op; }));
static_assert(std::size(kOperatorTexts) == static_cast<std::size_t>(Operator::Wrap) + 1);
static_assert(inOrderOfCodes(kModeTexts, [](const ModeTexts& r) { return r.mode; }));
static_assert(std::size(kModeTexts) == static_cast<std::size_t>(Mode::HmsUnit) + 1);

}  // namespace

// A code outside its enum comes only from a damaged state (the invariant
// checks make one on purpose): it reads as blank texts, never past a table.
const OperatorTexts& operatorTexts(Operator op) {
    const auto row = static_cast<std::size_t>(op);
    return row < std::size(kOperatorTexts) ? kOperatorTexts[row] : kOperatorTexts[0];
}

const ModeTexts& modeTexts(Mode mode) {
    static constexpr ModeTexts kNoMode{Mode::Seconds, u"", u""};
    const auto row = static_cast<std::size_t>(mode);
    return row < std::size(kModeTexts) ? kModeTexts[row] : kNoMode;
}

TextView signSymbol(Sign sign) { return sign == Sign::Negative ? u"-" : u" "; }

}  // namespace zandrel
