/*
 * Keeps what each key shows, taking captions, groups and face widths from the key table. A press
 * sets one face and records the key's group; releaseHeldKey later restores that whole group.
 * Availability and mode captions are worked out from the calculation's state at the moment of the
 * call, so they must be shown again after that state changes.
 */
#include "engine/keypad/keypad_model.h"

#include "engine/keypad/key_availability.h"

namespace zandrel {

namespace {

Face pressedFace(KeyId k) { return keyRow(k).wide ? Face::WidePressed : Face::Pressed; }
Face releasedFace(KeyId k) { return keyRow(k).wide ? Face::WideReleased : Face::Released; }

}  // namespace

KeypadModel::KeypadModel() {
    for (const KeyRow& row : keyTable()) key(row.id).caption = row.caption;
    // The unit keys start off, until the mode is known.
    for (Unit u : kUnits) key(unitKey(u)).enabled = false;
}

void KeypadModel::showPressed(KeyId k) {
    key(k).face = pressedFace(k);
    heldKey_ = keyGroup(k);
}

void KeypadModel::showFacePressed(KeyId k) { key(k).face = pressedFace(k); }

void KeypadModel::showReleased(KeyId k) { key(k).face = releasedFace(k); }

void KeypadModel::releaseHeldKey() {
    if (heldKey_ == KeyGroup::None) return;
    // If Add and then Subtract are shown pressed, two faces are down but one group is held;
    // restoring the whole group lifts both.
    for (const KeyRow& row : keyTable())
        if (row.group == heldKey_) showReleased(row.id);
    heldKey_ = KeyGroup::None;
}

void KeypadModel::releaseAllKeys() {
    for (const KeyRow& row : keyTable()) showReleased(row.id);
}

void KeypadModel::showAvailability(const CalculationState& s) {
    for (const KeyRow& row : keyTable()) {
        const bool available = keyAvailable(row.id, s);
        key(row.id).enabled = available;
        key(row.id).captionColor = available ? kLitColor : kDimColor;
    }
}

void KeypadModel::showModeCaptions(const CalculationState& s) {
    // Until the display has shown an H:M:S mode the key shows its own caption.
    key(KeyId::AutoUnit).caption =
        s.lastHmsModeShown ? Text(modeTexts(*s.lastHmsModeShown).unitKeyCaption) : Text(keyRow(KeyId::AutoUnit).buttonCaption);
    key(KeyId::SecondsMode).caption = s.mode == Mode::Seconds ? u"S>HMS" : u"HMS>S";
}

void KeypadModel::showStartCaption(Mode mode) {
    // Seconds mode takes the HmsAuto caption here, as does HmsAuto itself.
    key(KeyId::AutoUnit).caption = modeTexts(mode == Mode::HmsUnit ? Mode::HmsUnit : Mode::HmsAuto).unitKeyCaption;
}

}  // namespace zandrel
