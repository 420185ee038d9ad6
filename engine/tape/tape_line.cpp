/*
 * Draws a tape line's text from its data. Both public functions lay out the value through
 * appendValueField, so the padded line and the trimmed value can't show different digits;
 * tapeValueText only strips the outer blanks afterwards.
 */
#include "engine/tape/tape_line.h"

#include "engine/duration/hms_text.h"
#include "engine/number/number_text.h"

namespace zandrel {

namespace {

// The value in its layout's width: 16 characters between the sign and the
// operator.
void appendValueField(Text& out, const TapeEntry& entry) {
    switch (entry.layout) {
        case ValueForm::Hms:
            out += u" ";
            appendHmsForm(out, entry.text);
            break;
        case ValueForm::Seconds:
            appendFitRight(out, entry.text, kSecondsWidth);
            out += u"  ";
            break;
    }
}

}  // namespace

Text tapeLineText(const TapeLine& line) {
    Text out(1, line.entry.sign == Sign::Negative ? u'-' : u' ');
    appendValueField(out, line.entry);
    out += operatorSymbol(line.op);
    return out;
}

Text tapeValueText(const TapeLine& line) {
    Text field;
    appendValueField(field, line.entry);
    const TextView view(field);
    Text out = line.entry.sign == Sign::Negative ? u"-" : u"";
    const std::size_t first = view.find_first_not_of(u' ');
    // An all-blank field stops here with the sign at most; going on would call substr with npos,
    // which throws.
    if (first == TextView::npos) return out;
    const std::size_t last = view.find_last_not_of(u' ');
    out += view.substr(first, last - first + 1);
    return out;
}

}  // namespace zandrel
