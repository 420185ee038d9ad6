// The value a register stands for, in seconds with its sign: what the
// arithmetic computes with, Copy as writes and the History CSV lists.
#pragma once

#include "engine/calc/codes.h"
#include "engine/number/exact_number.h"
#include "engine/text.h"

namespace zandrel {

// The register text's value in its form (an H:M:S text read as seconds and
// rounded as its number text rounds), times the sign: Unset, the sign of a
// result never computed, counts as 0. Not finite for a typed exponent beyond
// any number.
ExactNumber signedSeconds(TextView text, Sign sign, ValueForm form);

// The sign a register is read with where it is shown: Unset shows no minus,
// so it reads as positive.
constexpr Sign shownSign(Sign sign) { return sign == Sign::Negative ? Sign::Negative : Sign::Positive; }

}  // namespace zandrel
