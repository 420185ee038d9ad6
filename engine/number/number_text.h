// How register values become texts and texts become values (the Copy as
// forms and the stored settings have their own writers).
#pragma once

#include <cstddef>

#include "engine/number/exact_number.h"
#include "engine/text.h"

namespace zandrel {

// A number as text: a leading blank or "-", the exact value rounded to 15
// significant digits (an exact tie to the even digit), no zero before the
// point, exponent form outside 0.0001 to 1E+15.
Text numberText(const ExactNumber& x);

// The exact value of the number at the start of a text; blanks count for
// nothing wherever they stand; 0 when there is no number. A text beyond the
// range of a double reads as infinity, one too small for it as 0.
ExactNumber textValue(TextView t);

// x rounded the way its number text rounds it: textValue(numberText(x)),
// the value a register holding x's number text stands for.
ExactNumber roundedAsText(const ExactNumber& x);

// The settings file's numbers (window positions, stored codes) are no
// results: they are read and written as doubles, the same way.
Text settingNumberText(double x);
double settingTextValue(TextView t);

// The last n characters of n blanks followed by t.
Text fitRight(TextView t, std::size_t n);
// The same, appended to out.
void appendFitRight(Text& out, TextView t, std::size_t n);
// The same, in place of t.
void fitRightInPlace(Text& t, std::size_t n);

}  // namespace zandrel
