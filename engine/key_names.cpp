/*
 * Turns script names into keys and back by walking one table in either direction, so both lookups
 * share the same pairs.
 */
#include "engine/key_names.h"

namespace zandrel {

namespace {

constexpr struct {
    std::string_view name;
    KeyId id;
} kNames[] = {
    {"0", KeyId::Digit0}, {"1", KeyId::Digit1}, {"2", KeyId::Digit2}, {"3", KeyId::Digit3},
    {"4", KeyId::Digit4}, {"5", KeyId::Digit5}, {"6", KeyId::Digit6}, {"7", KeyId::Digit7},
    {"8", KeyId::Digit8}, {"9", KeyId::Digit9}, {".", KeyId::Point},   {"+", KeyId::Add},
    {"-", KeyId::Subtract},  {"*", KeyId::Multiply},  {"/", KeyId::Divide},  {"=", KeyId::Equals},
    {"H", KeyId::Hours},  {"M", KeyId::Minutes},  {"S", KeyId::Seconds},   {"%", KeyId::Percent},
    {"R", KeyId::Root},   {"CE", KeyId::ClearEntry},    {"AC", KeyId::ClearAll},     {"HMS", KeyId::SecondsMode},
    {"UNIT", KeyId::AutoUnit},
};

}  // namespace

// The match is exact and case-sensitive: "CE" gives ClearEntry, "ce" gives nothing.
std::optional<KeyId> padKeyNamed(std::string_view name) {
    for (const auto& n : kNames)
        if (n.name == name) return n.id;
    return std::nullopt;
}

std::string_view padKeyName(KeyId key) {
    for (const auto& n : kNames)
        if (n.id == key) return n.name;
    // An id without a row gives an empty view. The other views point at string literals, so they
    // never dangle.
    return {};
}

}  // namespace zandrel
