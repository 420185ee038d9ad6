/*
 * Reads a register text's magnitude by its form, then multiplies the sign in.
 */
#include "engine/calc/signed_seconds.h"

#include "engine/duration/hms_text.h"
#include "engine/number/number_text.h"

namespace zandrel {

ExactNumber signedSeconds(TextView text, Sign sign, ValueForm form) {
    ExactNumber magnitude;
    switch (form) {
        // 1:00:00.50 becomes 3600.5 here; a Negative sign then makes it -3600.5.
        case ValueForm::Hms: magnitude = roundedAsText(secondsOfHms(text)); break;
        case ValueForm::Seconds: magnitude = textValue(text); break;
    }
    return magnitude * ExactNumber(factor(sign));
}

}  // namespace zandrel
