// What must hold after every event the calculator takes, whatever came
// before: the checker shared by the invariants test, the key-sequence fuzzer
// and the soak benchmark, and the driver that turns one byte into one user
// action (a mouse click, a key on the keyboard, a recall, CLIP, the clock...).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/calculator.h"

namespace zandrel::check {

// ---------------------------------------------------------------------------
// Text forms

inline bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

inline std::size_t Count(TextView t, char16_t c) {
    std::size_t n = 0;
    for (char16_t x : t) n += x == c;
    return n;
}

// The text of a register in an H:M:S mode: blanks, digits and at most one
// point, which (read by the last 12 characters) stands between the seconds
// and the hundredths. The longest is the zero text of a clear (15).
inline bool IsHmsText(TextView t) {
    if (t.size() > 15) return false;
    for (char16_t c : t)
        if (c != u' ' && c != u'.' && !IsDigit(c)) return false;
    const Text fitted = Fit_Right(t, 12);
    const std::size_t points = Count(fitted, u'.');
    return Count(t, u'.') == points && (points == 0 || (points == 1 && fitted[9] == u'.'));
}

// Only blanks and zeros: a text that reads as 0.
inline bool IsBlankZeros(TextView t) {
    for (char16_t c : t)
        if (c != u' ' && c != u'0') return false;
    return true;
}

// The text of a register in seconds mode: leading blanks, then digits with
// at most one point and at most one exponent mark, a sign only right after
// the mark (texts hold magnitudes; the sign lives in RegSign). No "Inf" or
// "NaN" ever.
//
// The point may follow the exponent: a recalled " 1E-05" counts as entered
// (DigitCount is its length), so a point typed next is appended to it.
//
// Length: typing stops at 14 counted characters, but a number typed on top
// of a converted or recalled text keeps that text in front (a recalled "5"
// is fitted to 14 characters and 13 more digits follow; 999999999.99 typed
// in H:M:S-Auto becomes " 360002439.99" in seconds mode and 5 more digits
// follow), so 27 characters can be reached. Zeros typed while DigitCount is
// 0 and DotStage is not (a point typed first in H:M:S-Auto, then the mode
// key) are appended without being counted and so without limit; such a text
// is blanks and zeros only.
inline constexpr std::size_t kLongestSecondsText = 27;

inline bool IsSecondsText(TextView t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == u' ') ++i;
    std::size_t points = 0, marks = 0;
    for (std::size_t k = i; k < t.size(); ++k) {
        const char16_t c = t[k];
        if (IsDigit(c)) continue;
        if (c == u'.') { ++points; continue; }
        if (c == u'E') { ++marks; continue; }
        if ((c == u'+' || c == u'-') && k > 0 && t[k - 1] == u'E') continue;
        return false;
    }
    if (points > 1 || marks > 1) return false;
    return t.size() <= kLongestSecondsText || IsBlankZeros(t);
}

// The unit entry of H:M:S-Unit mode while it is typed: digits after blanks
// (11 blanks and "0" after CE, or the H:M:S text of a recall, with one point).
inline bool IsUnitEntry(TextView t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == u' ') ++i;
    if (t.size() > 12 + 14) return false;
    std::size_t points = 0;
    for (std::size_t k = i; k < t.size(); ++k) {
        if (t[k] == u'.') ++points;
        else if (!IsDigit(t[k])) return false;
    }
    return points <= 1;
}

inline Text Separator() { return Text(14, u'￣'); }

// The characters 2 to 17 of the tape line that the entry letter and the
// recorded register text give.
inline Text LineBody(char16_t letter, const Text& raw) {
    if (letter == u'H') {
        const Text t = Fit_Right(raw, 12);
        return u" " + t.substr(0, 5) + u"°" + t.substr(5, 2) + u"’" + t.substr(7, 5) + u"”";
    }
    return Fit_Right(raw, 14) + u"  ";
}

inline bool IsClockText(TextView t) {
    // mm-dd-yyyy hh:mm:ss and a blank
    if (t.size() != 20) return false;
    static constexpr char kShape[] = "00-00-0000 00:00:00 ";
    for (std::size_t i = 0; i < 20; ++i) {
        if (kShape[i] == '0' ? !IsDigit(t[i]) : t[i] != static_cast<char16_t>(kShape[i])) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The checker

class Report {
public:
    void Fail(std::string what) { items_.push_back(std::move(what)); }
    void Expect(bool ok, const char* what) {
        if (!ok) Fail(what);
    }
    void ExpectText(bool ok, const char* what, TextView t) {
        if (!ok) Fail(std::string(what) + ": \"" + ToUtf8(t) + "\"");
    }
    const std::vector<std::string>& items() const { return items_; }

private:
    std::vector<std::string> items_;
};

// Every rule that holds between two events, after startup. Returns the broken
// ones, empty when all hold.
inline std::vector<std::string> Violations(const Calculator& c) {
    Report r;
    const CoreState& s = c.s;
    const KeypadModel& pad = c.pad;
    const DisplayModel& d = c.display;
    const Tape& tape = c.tape;

    // Codes and counters.
    r.Expect(s.HmsMode >= 0 && s.HmsMode <= 2, "HmsMode is 0, 1 or 2");
    r.Expect(s.CurReg >= 0 && s.CurReg <= 2, "CurReg is 0, 1 or 2");
    r.Expect(s.CurReg != 2 || s.HmsMode == 2, "register 2 is current only in H:M:S-Unit mode");
    // 6 and 7 stand only while percent or square root renders its result.
    r.Expect(s.PendingOp >= 0 && s.PendingOp <= 5, "PendingOp is 0 to 5 between events");
    r.Expect(s.HmsModeSaved >= 0 && s.HmsModeSaved <= 2, "HmsModeSaved is 0, 1 or 2");
    r.Expect(s.HmsMode != 1 || s.HmsModeSaved == 0 || s.HmsModeSaved == 2,
             "in seconds mode HmsModeSaved names an H:M:S mode");
    r.Expect(s.DotStage >= 0 && s.DotStage <= 3, "DotStage is 0 to 3");
    // A recall sets DigitCount to the length of the recorded text, which can
    // be longer than 15 in seconds mode (see IsSecondsText).
    r.Expect(s.DigitCount >= 0 && s.DigitCount <= static_cast<int>(kLongestSecondsText) + 1,
             "DigitCount is 0 to 28");
    r.Expect(s.SignToggled == 0 || s.SignToggled == 1, "SignToggled is 0 or 1");
    r.Expect(s.UnitSavedReg == 0 || s.UnitSavedReg == 1, "UnitSavedReg is 0 or 1");
    r.Expect(s.ResultSign >= -1 && s.ResultSign <= 1, "ResultSign is -1, 0 or +1");
    // A first evaluation that overflows leaves ResultSign at its initial 0,
    // and register 0 takes it: 0 is a legitimate sign (it reads as +).
    for (int i = 0; i < 3; ++i)
        r.Expect(s.RegSign[i] >= -1 && s.RegSign[i] <= 1, "RegSign(0..2) is -1, 0 or +1");
    r.Expect(s.RegSign[4] == 0, "RegSign(4) keeps its initial 0");
    r.Expect(s.Reg[3].empty(), "Reg(3) is never written");
    r.ExpectText(s.Reg[4] == Separator(), "Reg(4) is the separator", s.Reg[4]);
    r.Expect(s.MaxSeconds == 359999999 && s.HmsWidth == 12 && s.SecWidth == 14, "constants");

    // Register texts.
    for (int i = 0; i < 2; ++i) {
        const Text& t = s.Reg[i];
        if (s.HmsMode == 1) r.ExpectText(IsSecondsText(t), "Reg(0/1) is a seconds text", t);
        else r.ExpectText(IsHmsText(t), "Reg(0/1) is an H:M:S text", t);
    }
    if (s.CurReg == 2) {
        r.ExpectText(IsUnitEntry(s.Reg[2]), "Reg(2) is a unit entry", s.Reg[2]);
    } else {
        r.ExpectText(s.Reg[2].empty() || s.Reg[2] == Blanks(14),
                     "Reg(2) is empty or 14 blanks outside a unit entry", s.Reg[2]);
    }

    // Keys.
    for (int k = 0; k < kKeyCount; ++k) {
        const KeyFace& f = pad.keys[k];
        r.Expect(f.picture == f.Pressed() || f.picture == f.Released(),
                 "every face shows a picture of its own pair");
    }
    auto available = [&](KeyId k) { return pad[k].enabled && pad[k].captionColor == pad.LitColor; };
    auto unavailable = [&](KeyId k) { return !pad[k].enabled && pad[k].captionColor == pad.DimColor; };
    for (int dgt = 0; dgt < 10; ++dgt) r.Expect(available(DigitKey(dgt)), "digit keys are available");
    r.Expect(available(KeyId::CE) && available(KeyId::AC), "CE and AC are available");
    r.Expect(pad.PressedKey == 0 || (pad.PressedKey >= 10 && pad.PressedKey <= 29),
             "PressedKey is 0 or a key code");

    const bool seconds = s.HmsMode == 1, unit = s.HmsMode == 2;
    r.Expect(seconds ? available(KeyId::Percent) && available(KeyId::Root)
                     : unavailable(KeyId::Percent) && unavailable(KeyId::Root),
             "% and root are available exactly in seconds mode");
    for (int u = 0; u < 3; ++u)
        r.Expect(unit ? available(UnitKey(u)) : unavailable(UnitKey(u)),
                 "H, M and S are available exactly in H:M:S-Unit mode");
    r.Expect(unit ? unavailable(KeyId::Point) : available(KeyId::Point),
             "the point is available except in H:M:S-Unit mode");
    const bool entering = s.CurReg == 2;
    for (int op = 1; op <= 4; ++op)
        r.Expect(entering ? unavailable(OperatorKey(op)) : available(OperatorKey(op)),
                 "operators are available exactly outside a unit entry");
    r.Expect(entering ? unavailable(KeyId::Equals) : available(KeyId::Equals),
             "= is available exactly outside a unit entry");
    r.Expect(entering ? unavailable(KeyId::HmsSec) : available(KeyId::HmsSec),
             "the H:M:S/seconds key is available exactly outside a unit entry");
    r.Expect(available(KeyId::AutoUnit) || unavailable(KeyId::AutoUnit),
             "the Auto/Unit key's button and caption agree");
    r.Expect(!pad[KeyId::AutoUnit].enabled || (!seconds && s.DigitCount == 0),
             "the Auto/Unit key is available only in an H:M:S mode with nothing typed");

    // Display.
    r.Expect(d.Timer1.enabled && (d.Timer1.interval == 65535 || d.Timer1.interval == 250),
             "the timer runs, idle wait or clock");
    if (d.Timer1.interval == 250) {
        r.ExpectText(IsClockText(d.Disp), "the clock shows the date and time", d.Disp);
        r.Expect(d.MODE == u"NOW" && d.ENZANSI.empty() && d.Hugou.empty(), "clock labels");
    } else {
        const Text& t = d.Disp;
        r.ExpectText(t.size() == 15, "Disp is 15 characters", t);
        const bool hmsForm = s.HmsMode == 0 || (s.HmsMode == 2 && s.CurReg != 2);
        if (t.size() == 15 && hmsForm) {
            bool ok = t[5] == u'°' && t[8] == u'’' && t[14] == u'”';
            for (std::size_t i = 0; i < 15; ++i) {
                if (i == 5 || i == 8 || i == 14) continue;
                ok = ok && (t[i] == u' ' || IsDigit(t[i]) || (i == 11 && t[i] == u'.'));
            }
            r.ExpectText(ok, "Disp has the H:M:S form", t);
        } else if (t.size() == 15) {
            r.ExpectText(t[14] == u' ' && (IsSecondsText(t.substr(0, 14)) ||
                                              (s.CurReg == 2 && IsUnitEntry(t.substr(0, 14)))),
                         "Disp has the seconds form", t);
        }
        r.Expect(d.Hugou == u" " || d.Hugou == u"-", "Hugou is a blank or a minus");
        r.Expect(d.MODE == s.ModeName[s.HmsMode], "MODE names the mode");
        // Percent and root render with their own symbol and then leave 5.
        r.ExpectText(d.ENZANSI == s.OpSymbol[s.PendingOp] ||
                         (s.PendingOp == 5 && (d.ENZANSI == s.OpSymbol[6] || d.ENZANSI == s.OpSymbol[7])),
                     "ENZANSI shows the pending operator", d.ENZANSI);
    }

    // The tape.
    r.Expect(tape.HisLast == 40, "HisLast is 40");
    r.Expect(tape.HisCount >= 0 && tape.HisCount <= 41, "the tape holds at most 41 lines");
    r.Expect(tape.lines.size() == static_cast<std::size_t>(tape.HisCount), "HisCount counts the lines");
    r.Expect(tape.selected >= -1 && tape.selected < tape.HisCount, "the selection is a line or none");
    r.Expect(tape.Recalled == 0 || tape.Recalled == 1, "Recalled is 0 or 1");
    for (std::size_t i = 0; i < tape.lines.size() && i < tape.HisData.size(); ++i) {
        const Text& line = tape.lines[i];
        const Text& entry = tape.HisData[i];
        if (line.size() != 18) {
            r.ExpectText(false, "a tape line is 18 characters", line);
            continue;
        }
        if (entry.size() < 2 || (entry[0] != u'H' && entry[0] != u'S') || (entry[1] != u' ' && entry[1] != u'-')) {
            r.ExpectText(false, "a data entry starts with H or S and a sign character", entry);
            continue;
        }
        const Text raw = entry.substr(2);
        r.ExpectText(entry[1] == line[0], "the entry's sign is the line's", line);
        r.ExpectText(line.substr(1, 16) == LineBody(entry[0], raw), "the line shows its entry", line);
        bool symbol = false;
        for (int op = 0; op <= 7; ++op) symbol = symbol || TextView(line).substr(17) == s.OpSymbol[op];
        r.ExpectText(symbol, "a tape line ends with an operator symbol", line);
        if (entry[0] == u'H') r.ExpectText(IsHmsText(raw), "an H entry holds an H:M:S text", entry);
        else r.ExpectText(raw == Separator() || IsSecondsText(raw), "an S entry holds a seconds text", entry);
    }
    for (std::size_t i = tape.lines.size(); i < tape.HisData.size(); ++i)
        if (!tape.HisData[i].empty()) {
            r.Fail("no data entry beyond the last line");
            break;
        }
    return r.items();
}

// ---------------------------------------------------------------------------
// Ports for driving a calculator without a window

class DrivePorts final : public PlainPorts {
public:
    DrivePorts() { now = {1997, 5, 28, 14, 3, 9}; }
    void ShowOk(const Text&) override { ++messages; }
    Text Ini_Read(const Text& section, const Text& key) override {
        if (section == kSectionMode && key == u"HMS") return hms;
        if (section == kSectionMode && key == u"HIS") return his;
        if (section == kSectionXY) return position;
        return u"-";
    }
    void Ini_Write(const Text&, const Text&, const Text&) override { ++writes; }

    Text hms = u"-", his = u"-", position = u"-";
    long messages = 0, writes = 0;
};

// The settings a run starts with, picked by one byte: the stored mode (the
// three modes, or a value the program never writes), whether the History
// window was open, the stored position and the answer to the quit question.
struct Start {
    explicit Start(std::uint8_t b) : byte(b) {}
    std::uint8_t byte;

    Text Hms() const {
        static const Text odd[] = {u"7", u"-1", u"2.5", u"1E+9"};
        const int m = byte & 3;
        return m < 3 ? Text(1, static_cast<char16_t>(u'0' + m)) : odd[(byte >> 6) & 3];
    }
    Text His() const { return byte & 8 ? u"1" : u"-"; }
    Text Position() const {
        static const Text positions[] = {u"-", u"-255", u"1530", u"1E+39"};
        return positions[(byte >> 4) & 3];
    }
    bool AnswerYes() const { return byte & 4; }
};

// The keyboard codes the window's handlers know, and two they do not.
inline constexpr std::array<int, 33> kKeyCodes = {
    96, 97, 98, 99, 100, 101, 102, 103, 104, 105,             // keypad digits
    vk::Enter, vk::End, vk::Home, vk::Delete,                 //
    vk::Multiply, vk::Add, vk::Subtract, vk::Divide, vk::Decimal,
    'T', 'H', 'M', 'S', vk::Space, 'P', 'R', 'U', 'C', 'L', 'A', 'F',
    16,  // Shift alone
    '1', // a top-row digit
};

// One calculator after startup, and the user actions a byte stands for.
class Driver {
public:
    explicit Driver(Start start) {
        ports.hms = start.Hms();
        ports.his = start.His();
        ports.position = start.Position();
        ports.answerYes = start.AnswerYes();
        calc.Load();
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    static constexpr int kActions = 129;
    static constexpr int kRecall = 118;

    // Whether the program has ended (quit or closed); nothing follows then.
    bool Ended() const { return ports.ended || closed_; }

    // Performs action `a` (0 to kActions - 1); `arg` is the line number for
    // a recall.
    void Act(int a, std::uint8_t arg = 0) {
        Calculator& c = calc;
        if (a < 25) {  // a click on a key
            const KeyId k = static_cast<KeyId>(a);
            if (c.MouseDown(k)) c.MouseUp(k);
        } else if (a < 50) {  // a key held down with the mouse
            const KeyId k = static_cast<KeyId>(a - 25);
            if (c.MouseDown(k)) held_ = static_cast<int>(k);
        } else if (a == 50) {  // the held key let go
            if (held_ >= 0) c.MouseUp(static_cast<KeyId>(held_));
            held_ = -1;
        } else if (a == 51) {
            c.MouseMove();
        } else if (a < 52 + 33) {  // a key typed on the keyboard
            const int code = kKeyCodes[static_cast<std::size_t>(a - 52)];
            c.KeyDown(code);
            if (!Ended()) c.KeyUp(code);
        } else if (a < 52 + 66) {  // a key-down alone: held, repeating
            c.KeyDown(kKeyCodes[static_cast<std::size_t>(a - 52 - 33)]);
        } else if (a == kRecall) {  // a double-click on line arg - 1
            c.SelectTapeLine(static_cast<int>(arg % 48) - 1);
            c.Recall();
        } else if (a == 119) {
            c.CLIP_COPY_Click();
        } else if (a == 120) {
            c.NowTime_Click();
        } else if (a == 121) {  // the timer fires: only while it is enabled and armed
            if (c.display.Timer1.enabled && c.display.Timer1.interval > 0) c.Timer1_Tick();
        } else if (a == 122) {
            c.His_Click();
        } else if (a == 123) {
            c.About_Click();
        } else if (a == 124) {  // the About box's OK
            if (c.life.AboutVisible) c.About_Closed();
        } else if (a == 125) {  // the History window's close box
            if (c.life.HisVisible) c.HistoryUnloaded();
        } else if (a == 126) {  // minimise or restore the main window
            ports.minimized = !ports.minimized;
            c.ResizeHandler();
        } else if (a == 127) {
            c.OFF_Click();
        } else {
            c.UnloadHandler();
            closed_ = true;
        }
    }

    DrivePorts ports;
    Calculator calc{Build32(), Ports{ports, ports, ports, ports, ports, ports}};

private:
    int held_ = -1;
    bool closed_ = false;
};

// A small, fast, reproducible source of actions.
class Random {
public:
    explicit Random(std::uint64_t seed) : x_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t Next() {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 7;
        x_ ^= x_ << 17;
        return x_;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t x_;
};

inline bool Quits(int action) {
    constexpr int kTypedF = 52 + 30, kHeldF = 52 + 33 + 30;
    return action == kTypedF || action == kHeldF || action >= 127;  // F, OFF, close
}

// Random actions weighted towards the keypad, the way a user works: mostly
// clicks and typed keys, now and then a recall, CLIP or the clock, rarely a
// window action. Without `quits` the quit key and the window's close are
// left out, so that a run goes on.
inline int RandomAction(Random& rng, bool quits = false) {
    for (;;) {
        const int roll = rng.Below(100);
        int a;
        if (roll < 60) a = rng.Below(25);                 // clicks
        else if (roll < 80) a = 52 + rng.Below(33);       // typed keys
        else if (roll < 84) a = 25 + rng.Below(25);       // held with the mouse
        else if (roll < 87) a = 50 + rng.Below(2);        // let go, mouse move
        else if (roll < 92) a = Driver::kRecall;
        else if (roll < 94) a = 52 + 33 + rng.Below(33);  // key-down alone
        else a = 119 + rng.Below(quits ? 10 : 8);         // CLIP, clock, windows, quit
        if (quits || !Quits(a)) return a;
    }
}

}  // namespace zandrel::check
