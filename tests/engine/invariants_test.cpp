// Long runs of pseudo-random user actions from every way the program can
// start; after startup and after every action the rules of tests/invariants.h
// must hold.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "fixtures/invariants.h"

namespace zandrel::check {
namespace {

// Drives a calculator through thousands of random actions per start byte and asks Violations after
// each for the rules now broken, an empty list meaning none. A second test turns this round: it
// spoils one thing in a Snapshot and expects the list to fill. The random numbers are seeded from
// the start byte alone, so a failing run can be repeated.
struct StartCase {
    const char* name;
    std::uint8_t start;  // see Start: mode in bits 0-1, quit answer bit 2, HIS bit 3, position bits 4-5
};

std::string Describe(const std::vector<std::string>& v) {
    std::ostringstream out;
    for (const auto& s : v) out << "\n  " << s;
    return out.str();
}

class InvariantsFrom : public ::testing::TestWithParam<StartCase> {};

TEST_P(InvariantsFrom, HoldAfterEveryAction) {
    constexpr int kActions = 4000;
    const std::uint8_t start = GetParam().start;
    Random rng(start + 1);
    auto driver = std::make_unique<Driver>(Start(start));
    auto broken = Violations(driver->calc);
    ASSERT_TRUE(broken.empty()) << "after startup:" << Describe(broken);
    for (int step = 0; step < kActions; ++step) {
        // A session that quit is replaced by one with the same start byte, but rng goes on from
        // where it was, so the new session meets other actions.
        if (driver->Ended()) driver = std::make_unique<Driver>(Start(start));
        const int a = RandomAction(rng, /*quits=*/true);
        driver->Act(a, static_cast<std::uint8_t>(rng.Below(256)));
        if (driver->Ended()) continue;  // the program is gone; nothing to look at
        broken = Violations(driver->calc);
        // Stops at the first violation, since later steps would only build on a broken state.
        ASSERT_TRUE(broken.empty()) << "step " << step << ", action " << a << ":" << Describe(broken);
    }
}

// 0x16 is binary 010110: position choice 1, HIS off, quit answer set, mode 2. The lambda's names
// become part of the test names, so gtest needs them unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Startups, InvariantsFrom,
    ::testing::Values(StartCase{"HmsAuto", 0x00}, StartCase{"Seconds", 0x01}, StartCase{"HmsUnit", 0x02},
                      StartCase{"StoredSeven", 0x03}, StartCase{"StoredHalf", 0x83},
                      StartCase{"HistoryOpenQuitYes", 0x0C}, StartCase{"SecondsHistoryOpen", 0x09},
                      StartCase{"UnitMinus255", 0x16}, StartCase{"SecondsHugePosition", 0x35}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The checker itself must notice a broken state, or the runs above prove
// nothing.
TEST(InvariantsChecker, NoticesBrokenStates) {
    struct Case {
        const char* what;
        const char* keys;  // pressed first
        void (*breakIt)(Snapshot&);
    };
    // Rows that touch lines[0] press "=" first, because an empty tape has no entry to spoil. The
    // last row has to fill the tape before one more line is too many.
    const Case cases[] = {
        {"mode out of range", "", [](Snapshot& c) { c.state.mode = static_cast<Mode>(3); }},
        {"pending 6 left behind", "", [](Snapshot& c) { c.state.pendingOperator = Operator::Percent; }},
        {"short display", "", [](Snapshot& c) { c.display.value = u"0"; }},
        {"infinity in a register", "", [](Snapshot& c) { c.state.accumulator.text = u" Inf"; }},
        {"minus sign in a register text", "", [](Snapshot& c) { c.state.operand.text = u"-5"; }},
        {"a digit key disabled", "", [](Snapshot& c) { c.keys[static_cast<std::size_t>(Command::Digit7)].enabled = false; }},
        {"a tape entry that is no text of its layout", "=", [](Snapshot& c) { c.lines[0].entry.text += u"5"; }},
        {"a value line holding the separator", "=", [](Snapshot& c) { c.lines[0].entry.text = Text(14, u'￣'); }},
        {"a 42nd line", "= 1 = 1 = 1 = 1 = 1 = 1 = 1 = 1 = 1 = 1 = 1 = 1 = 1 = 1",
         [](Snapshot& c) { c.lines.push_back(c.lines.back()); }},
    };
    for (const Case& k : cases) {
        Driver d{Start(0)};
        for (std::string_view name : words(k.keys)) d.calc.perform(*commandNamed(name));
        Snapshot snapshot = SnapshotOf(d.calc);
        // Without this check, a violation already there before the break would let the last
        // expectation pass.
        ASSERT_TRUE(Violations(snapshot).empty()) << k.what;
        k.breakIt(snapshot);
        EXPECT_FALSE(Violations(snapshot).empty()) << k.what;
    }
}

}  // namespace
}  // namespace zandrel::check
