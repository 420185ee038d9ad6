// A fresh, started calculator for each test, ports that remember what the
// engine showed, and a way of pressing keys by name.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/calculator.h"

namespace zandrel::test {

enum Mode : int { kAuto = 0, kSeconds = 1, kUnit = 2 };

// A text with its blanks drawn as middle dots, so that a failure shows how
// many there are.
inline std::string Shown(TextView t) {
    std::string out = "\xe2\x80\xb9";  // ‹
    for (char16_t ch : t) out += ch == u' ' ? std::string("\xc2\xb7") : ToUtf8(TextView(&ch, 1));
    return out + "\xe2\x80\xba";  // ›
}

#define EXPECT_TEXT(actual, expected) \
    EXPECT_EQ(::zandrel::test::Shown(actual), ::zandrel::test::Shown(expected))

inline std::vector<std::string> ShownAll(const std::vector<Text>& texts) {
    std::vector<std::string> out;
    for (const Text& t : texts) out.push_back(Shown(t));
    return out;
}

// The message boxes shown so far, in order.
#define EXPECT_MESSAGES(engine, ...)                          \
    EXPECT_EQ(::zandrel::test::ShownAll((engine).ports.messages), \
              ::zandrel::test::ShownAll(std::vector<::zandrel::Text>{__VA_ARGS__}))

// Ports that answer every box with OK at once and keep a record.
class TestPorts : public PlainPorts {
public:
    void ShowOk(const Text& message) override { messages.push_back(message); }
    bool AskYesNo(const Text& question) override {
        questions.push_back(question);
        return answerYes;
    }
    Text Ini_Read(const Text& section, const Text& key) override {
        auto it = stored.find(section + u"/" + key);
        return it == stored.end() ? Text(u"-") : it->second;
    }
    void Ini_Write(const Text& section, const Text& key, const Text& value) override {
        stored[section + u"/" + key] = value;
    }

    std::vector<Text> messages;
    std::vector<Text> questions;
    std::map<Text, Text> stored;  // "SECTION/KEY" -> value
};

inline const Text kOverflow = u"桁あふれです";
inline const Text kPercentOverflow = u"桁あふれです.";
inline const Text kDivisionByZero = u"ゼロによる割り算が実行されました";

inline Text ZeroText() { return Blanks(14) + u"0"; }
inline Text SeparatorLine() { return u" " + Text(14, u'￣') + u"   "; }
inline Text SeparatorEntry() { return u"S " + Text(14, u'￣'); }

// A calculator after the startup of the main window, with the mode as
// stored in the settings file.
struct Engine {
    Engine() { c.Load(); }
    explicit Engine(int storedHms) : Engine(FromAscii(std::to_string(storedHms))) {}
    explicit Engine(const Text& storedHms) {
        ports.stored[Text(kSectionMode) + u"/HMS"] = storedHms;
        c.Load();
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Presses keys by name, blank-separated, through their press operations:
    // 0-9 . + - * / = H M S % R CE AC HMS UNIT.
    void Keys(std::string_view keys) {
        std::size_t i = 0;
        while (i < keys.size()) {
            while (i < keys.size() && keys[i] == ' ') ++i;
            std::size_t j = keys.find(' ', i);
            if (j == std::string_view::npos) j = keys.size();
            std::string_view k = keys.substr(i, j - i);
            i = j;
            if (k.empty()) continue;
            if (k.size() == 1 && k[0] >= '0' && k[0] <= '9') c.key_down(static_cast<std::int16_t>(k[0] - '0'));
            else if (k == ".") c.Kanma_Down();
            else if (k == "+") c.Enzan_Down(1);
            else if (k == "-") c.Enzan_Down(2);
            else if (k == "*") c.Enzan_Down(3);
            else if (k == "/") c.Enzan_Down(4);
            else if (k == "=") c.Eq_Down();
            else if (k == "H") c.H_Down(0);
            else if (k == "M") c.H_Down(1);
            else if (k == "S") c.H_Down(2);
            else if (k == "%") c.Per_Down();
            else if (k == "R") c.Root_Down();
            else if (k == "CE") c.Ce_Down();
            else if (k == "AC") c.AC_DOWN();
            else if (k == "HMS") c.Hms_Down();
            else if (k == "UNIT") c.Unit_Down();
            else ADD_FAILURE() << "no key named " << k;
        }
    }

    Text& Reg(int i) { return c.s.Reg[static_cast<std::size_t>(i)]; }
    std::int16_t& RegSign(int i) { return c.s.RegSign[static_cast<std::size_t>(i)]; }

    TestPorts ports;
    Calculator c{Build32(), Ports{ports, ports, ports, ports, ports, ports}};
};

// "available", "unavailable", or what is out of step.
inline std::string Availability(const KeypadModel& pad, KeyId k) {
    const KeyFace& f = pad[k];
    if (f.enabled && f.captionColor == kWhite) return "available";
    if (!f.enabled && f.captionColor == kLightGrey) return "unavailable";
    return std::string("button ") + (f.enabled ? "enabled" : "disabled") + ", caption " +
           (f.captionColor == kWhite ? "lit" : f.captionColor == kLightGrey ? "dim" : "other colour");
}

}  // namespace zandrel::test
