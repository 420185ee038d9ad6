/*
 * Keeps what each keypad key shows, looping over the command table's keypad rows so that faces,
 * captions and availability follow that table. A press sets a face and remembers one held key; the
 * release uses that memory to find which faces come up. Availability and mode captions are derived
 * afresh from the calculation's state on each call and leave faces and the held key alone.
 */
#include "engine/keypad/keypad_model.h"

#include "engine/keypad/key_availability.h"

namespace zandrel {

namespace {

Face pressedFace(Command k) { return commandRow(k).wide ? Face::WidePressed : Face::Pressed; }
Face releasedFace(Command k) { return commandRow(k).wide ? Face::WideReleased : Face::Released; }

// A mode key's spoken name: the mode it leads to, from its row.
const char* spokenModeKey(Command k, bool leadsBack) {
    const CommandRow& row = commandRow(k);
    return leadsBack ? row.spokenNameBack : row.spokenName;
}

}  // namespace

KeypadModel::KeypadModel() {
    for (const CommandRow& row : keypadRows()) {
        key(row.command).caption = row.caption;
        key(row.command).spokenName = row.spokenName;
    }
    // The unit keys start off, until the mode is known.
    for (Unit u : kUnits) key(unitKey(u)).enabled = false;
}

// A second press replaces the held key, so the first one's face stays down unless both share a
// group or every key is released.
void KeypadModel::showPressed(Command k) {
    key(k).face = pressedFace(k);
    heldKey_ = k;
}

void KeypadModel::showFacePressed(Command k) { key(k).face = pressedFace(k); }

void KeypadModel::showReleased(Command k) { key(k).face = releasedFace(k); }

void KeypadModel::releaseHeldKey() {
    if (!heldKey_) return;
    const Command held = *heldKey_;
    const FaceGroup group = faceGroup(held);
    // Alone is shared by unrelated keys, so it must not match as a group: there only the held key
    // itself comes up.
    for (const CommandRow& row : keypadRows())
        if (row.command == held || (group != FaceGroup::Alone && row.faceGroup == group)) showReleased(row.command);
    heldKey_.reset();
}

void KeypadModel::releaseAllKeys() {
    for (const CommandRow& row : keypadRows()) showReleased(row.command);
}

// Button and colour come from one answer, so a key that is off is also dim.
void KeypadModel::showAvailability(const CalculationState& s, const Tape& tape) {
    for (const CommandRow& row : keypadRows()) {
        const bool available = commandAvailable(row.command, s, tape);
        key(row.command).enabled = available;
        key(row.command).captionColour = available ? kLitColour : kDimColour;
    }
}

void KeypadModel::showModeCaptions(const CalculationState& s) {
    // Until the display has shown an H:M:S mode the key shows its own caption.
    key(Command::AutoUnit).caption =
        s.lastHmsModeShown ? Text(modeTexts(*s.lastHmsModeShown).unitKeyCaption) : Text(commandRow(Command::AutoUnit).buttonCaption);
    // With no H:M:S mode shown yet, the empty optional compares unequal and the forward name is
    // taken.
    key(Command::AutoUnit).spokenName = spokenModeKey(Command::AutoUnit, s.lastHmsModeShown == Mode::HmsUnit);
    key(Command::SecondsMode).caption = s.mode == Mode::Seconds ? u"S>HMS" : u"HMS>S";
    key(Command::SecondsMode).spokenName = spokenModeKey(Command::SecondsMode, s.mode == Mode::Seconds);
}

void KeypadModel::showStartCaption(Mode mode) {
    // Seconds mode has no caption of its own here and falls to HmsAuto.
    key(Command::AutoUnit).caption = modeTexts(mode == Mode::HmsUnit ? Mode::HmsUnit : Mode::HmsAuto).unitKeyCaption;
    key(Command::AutoUnit).spokenName = spokenModeKey(Command::AutoUnit, mode == Mode::HmsUnit);
}

}  // namespace zandrel
