// The keypad keys by the names scripts use for them ("0" … "9", ".", "+",
// "-", "*", "/", "=", "H", "M", "S", "%", "R", "CE", "AC", "HMS", "UNIT").
#pragma once

#include <optional>
#include <string_view>

#include "engine/keypad_model.h"

namespace zandrel {

std::optional<KeyId> padKeyNamed(std::string_view name);
std::string_view padKeyName(KeyId key);

}  // namespace zandrel
