// Backspace takes back the last digit or point of the number being typed,
// as if it had not been typed: everything the user sees (display, keypad,
// tape) and everything the next key depends on is as it was before it.
#include <random>

#include "fixtures/engine_fixture.h"

namespace zandrel::test {
namespace {

// Everything the batch output shows of the calculator, and the state the
// next key works on, in one text: two calculators agree when these do.
std::string Everything(const Engine& e) {
    const CalculationState& s = e.s();
    const DisplayModel& d = e.c.display();
    std::string out = toUtf8(d.value) + "|" + toUtf8(d.sign) + "|" + toUtf8(d.operatorSymbol) + "|" +
                      toUtf8(d.modeName) + "\n";
    for (Register r : {Register::Accumulator, Register::Operand, Register::UnitEntry})
        out += Shown(s.reg(r).text) + std::to_string(static_cast<int>(s.reg(r).sign)) + " ";
    auto n = [](auto code) { return std::to_string(static_cast<int>(code)); };
    out += "\ncur " + n(s.entryRegister) + " ret " + n(s.unitReturnRegister) + " pending " + n(s.pendingOperator) +
           " digits " + std::to_string(s.enteredLength) + " dot " + n(s.hundredthsStage) + " mode " + n(s.mode) +
           " saved " + n(s.modeBeforeSeconds) + " toggled " + n(s.firstEntryNegated) + " result " +
           n(s.lastResultSign) + " typed " + n(s.typedSinceOperator) + " hms " +
           (s.lastHmsModeShown ? n(*s.lastHmsModeShown) : "-") + "\nkeys ";
    for (const KeyState& k : e.c.keypad().keys())
        out += std::string(k.enabled ? "1" : "0") + (k.captionColour == kLitColour ? "lit" : "dim") + toUtf8(k.caption) + ",";
    out += "\ntape";
    for (const Text& line : LineTexts(e.c.tape())) out += "\n" + toUtf8(line);
    return out;
}

std::string After(Mode mode, std::string_view keys) {
    Engine e(mode);
    e.Keys(keys);
    return Everything(e);
}

struct TakenBack {
    Mode mode;
    const char* typed;     // keys, then one Backspace for each key of `taken`
    const char* taken;
};

TEST(Backspace, TakesBackTheLastKeysAsIfNeverTyped) {
    const TakenBack cases[] = {
        // The clock digits shift back to the right, the hundredths go first.
        {kAuto, "1 3 0 0", "0"},
        {kAuto, "1 3 0 0 . 2 5", "5"},
        {kAuto, "1 3 0 0 . 2 5", "2 5"},
        {kAuto, "1 3 0 0 . 2 5", ". 2 5"},
        {kAuto, "1 2 3 4 5 6 7 8 9", "9 8 7 6 5 4 3 2 1"},
        {kAuto, ". 5", ". 5"},
        // The second operand: the first operand and its operator come back.
        {kAuto, "1 3 0 0 + 4 5", "4 5"},
        {kAuto, "1 + 2 = 7", "7"},
        {kAuto, "- 1 3 0", "3 0"},
        {kSeconds, "1 2 . 5", "5"},
        {kSeconds, "1 2 . 5", ". 5"},
        {kSeconds, ". 0 0 7", "0 7"},
        {kSeconds, "9 + 1 2 3", "1 2 3"},
        {kSeconds, "1 2 3 4 5 6 7 8 9 0 1 2 3 4", "4"},
        // Within the number not yet tagged with its unit.
        {kUnit, "1 2", "2"},
        {kUnit, "1 2", "1 2"},
        {kUnit, "1 H 3 0", "0"},
        {kUnit, "1 H 3 0", "3 0"},
        {kUnit, "1 H 3 0 + 4 5", "5"},
    };
    for (const TakenBack& c : cases) {
        Engine e(c.mode);
        e.Keys(c.typed);
        for ([[maybe_unused]] std::string_view k : words(c.taken)) EXPECT_FALSE(e.c.perform(Command::Backspace).ignored) << c.typed;
        std::string kept(c.typed);
        kept.resize(kept.size() - std::string_view(c.taken).size());
        EXPECT_EQ(Everything(e), After(c.mode, kept)) << "mode " << static_cast<int>(c.mode) << ": " << c.typed
                                                      << " less " << c.taken;
    }
}

TEST(Backspace, DoesNothingWhereNoNumberIsBeingTyped) {
    const struct {
        Mode mode;
        const char* keys;
    } cases[] = {
        {kAuto, ""},            {kAuto, "1 3 +"},       {kAuto, "1 3 + 2 ="},  {kAuto, "1 3 CE"},
        {kAuto, "1 3 AC"},      {kAuto, "1 3 HMS"},     {kAuto, "UNIT 1 3 M"},   {kSeconds, "9 %"},
        {kSeconds, "9 R"},      {kUnit, "1 2 H"},       {kUnit, "1 H 3 0 M"},  {kSeconds, "1 2 3 BS BS BS"},
        {kAuto, "1 3 = RECALL"},
    };
    for (const auto& c : cases) {
        Engine e(c.mode);
        std::string keys(c.keys);
        bool recall = false;
        if (keys.ends_with("RECALL")) {
            keys.resize(keys.size() - 6);
            recall = true;
        }
        for (std::string_view k : words(keys)) {
            if (k == "BS") e.c.perform(Command::Backspace);
            else e.Keys(k);
        }
        if (recall) {
            e.c.perform(Command::History);
            e.c.perform(CommandCall{Command::SelectLine, Gesture::Click, {}, 0});
            e.c.perform(CommandCall{Command::RecallLine, Gesture::Click, {}, e.c.tape().selected()});
        }
        const std::string before = Everything(e);
        EXPECT_TRUE(e.c.perform(Command::Backspace).ignored) << c.keys;
        EXPECT_EQ(Everything(e), before) << c.keys;
    }
}

TEST(Backspace, PastedAndTypedAlike) {
    Engine pasted(kAuto);
    pasted.Keys("1 +");
    ASSERT_FALSE(pasted.c.perform(CommandCall{Command::Paste, Gesture::Click, u"1:30:15.5", -1}).ignored);
    EXPECT_FALSE(pasted.c.perform(Command::Backspace).ignored);
    EXPECT_EQ(Everything(pasted), After(kAuto, "1 + CE 1 3 0 1 5 ."));
}

// From the keyboard: the key going down takes back one digit, each repeat
// of it one more, its release none.
TEST(Backspace, OneDigitForEachKeyDownNoneForTheRelease) {
    Engine e(kAuto);
    e.Keys("1 2 3");
    for (Gesture g : {Gesture::KeyDown, Gesture::KeyUp}) e.c.perform(CommandCall{Command::Backspace, g, {}, -1});
    EXPECT_EQ(Everything(e), After(kAuto, "1 2"));
    for (Gesture g : {Gesture::KeyDown, Gesture::KeyDown, Gesture::KeyUp})
        e.c.perform(CommandCall{Command::Backspace, g, {}, -1});
    EXPECT_EQ(Everything(e), After(kAuto, ""));
}

// Any sequence of keys; wherever a digit or the point changed something,
// Backspace right after it leaves everything as it was before it, and the
// calculator goes on from there as if it had never been typed.
TEST(Backspace, RandomSequences) {
    std::mt19937 random(24);
    std::vector<std::string> names;
    for (const CommandRow& row : keypadRows()) names.emplace_back(row.name);
    for (Mode mode : {kAuto, kSeconds, kUnit}) {
        for (int run = 0; run < 1000; ++run) {
            Engine typed(mode), plain(mode);
            std::string keys;
            for (int i = 0; i < 24; ++i) {
                // Digits and the point most often, so that long numbers come up.
                const std::string& name = random() % 3 != 0 ? names[random() % 10] : names[random() % names.size()];
                const std::string before = Everything(typed);
                typed.Keys(name);
                const bool typing = name.size() == 1 && (std::isdigit(static_cast<unsigned char>(name[0])) || name == ".");
                if (typing && Everything(typed) != before && random() % 4 == 0) {
                    ASSERT_FALSE(typed.c.perform(Command::Backspace).ignored) << keys << name;
                    ASSERT_EQ(Everything(typed), before) << "mode " << static_cast<int>(mode) << ": " << keys << name;
                    continue;
                }
                plain.Keys(name);
                keys += name + " ";
            }
            ASSERT_EQ(Everything(typed), Everything(plain)) << "mode " << static_cast<int>(mode) << ": " << keys;
        }
    }
}

}  // namespace
}  // namespace zandrel::test
