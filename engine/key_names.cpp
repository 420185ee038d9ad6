#include "engine/key_names.h"

namespace zandrel {

std::optional<KeyId> PadKeyNamed(std::string_view name) {
    static constexpr struct {
        std::string_view name;
        KeyId id;
    } kNames[] = {
        {"0", KeyId::Digit0}, {"1", KeyId::Digit1}, {"2", KeyId::Digit2}, {"3", KeyId::Digit3},
        {"4", KeyId::Digit4}, {"5", KeyId::Digit5}, {"6", KeyId::Digit6}, {"7", KeyId::Digit7},
        {"8", KeyId::Digit8}, {"9", KeyId::Digit9}, {".", KeyId::Point},   {"+", KeyId::Plus},
        {"-", KeyId::Minus},  {"*", KeyId::Times},  {"/", KeyId::Divide},  {"=", KeyId::Equals},
        {"H", KeyId::UnitH},  {"M", KeyId::UnitM},  {"S", KeyId::UnitS},   {"%", KeyId::Percent},
        {"R", KeyId::Root},   {"CE", KeyId::CE},    {"AC", KeyId::AC},     {"HMS", KeyId::HmsSec},
        {"UNIT", KeyId::AutoUnit},
    };
    for (const auto& n : kNames)
        if (n.name == name) return n.id;
    return std::nullopt;
}

}  // namespace zandrel
