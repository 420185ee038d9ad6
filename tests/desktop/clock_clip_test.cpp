// The Time key, the idle clock and the real timer behind them; the CLIP key.
#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "fixtures/desktop_fixture.h"
#include "desktop/local_clock.h"

namespace zandrel::gui::testing {
namespace {

using K = Command;

TEST(ClockTest, TimeKeyShowsTheClockAndBringsTheCalculatorBack) {
    Session s;
    s.click({K::Digit5, K::Subtract});
    s.clickFunction(Command::Clock);
    EXPECT_EQ(s.shownValue(), QStringLiteral("05-28-1997 14:03:09 "));
    EXPECT_EQ(s.mainWindow().modeName()->text(), QStringLiteral("NOW"));
    EXPECT_EQ(s.mainWindow().operatorSymbol()->text(), QString());
    EXPECT_TRUE(s.desk.idleTimer().isActive());
    EXPECT_EQ(s.desk.idleTimer().interval(), 1000);  // the next second of the test's clock

    s.clickFunction(Command::Clock);
    EXPECT_EQ(s.shownValue(), shown(u"·····°··’····0”"));
    EXPECT_EQ(s.mainWindow().modeName()->text(), QStringLiteral("H:M:S-Auto"));
    EXPECT_EQ(s.mainWindow().operatorSymbol()->text(), QStringLiteral("－"));
    EXPECT_EQ(s.desk.idleTimer().interval(), 65535);
}

TEST(ClockTest, TimerWaitsForTheIdleTickAfterEveryRendering) {
    Session s;
    EXPECT_TRUE(s.desk.idleTimer().isActive());
    EXPECT_EQ(s.desk.idleTimer().interval(), 65535);
    // The restart count is compared because an active timer with an unchanged interval looks the
    // same whether or not it was started anew.
    const int before = s.desk.calculator().display().idleTimer.restarts;
    s.click(K::Digit2);
    EXPECT_GT(s.desk.calculator().display().idleTimer.restarts, before);
    EXPECT_TRUE(s.desk.idleTimer().isActive());
    EXPECT_LE(s.desk.idleTimer().remainingTime(), 65535);
    // The lower bound leaves about 5.5 seconds for a slow machine between the key and this check.
    EXPECT_GT(s.desk.idleTimer().remainingTime(), 60000);  // started anew, not long ago
}

TEST(ClockTest, IdleTickBringsTheClockThenEveryTickRedrawsIt) {
    Session s;
    s.click(K::Digit2);
    s.desk.idleTimerFired();  // what 65,535 ms without a rendering lead to
    EXPECT_EQ(s.shownValue(), QStringLiteral("05-28-1997 14:03:09 "));
    EXPECT_EQ(s.desk.idleTimer().interval(), 1000);
    // Each tick waits for the start of the next second.
    s.clock.time = DateTime{1997, 5, 28, 14, 3, 10, 600};
    s.desk.idleTimerFired();
    EXPECT_EQ(s.shownValue(), QStringLiteral("05-28-1997 14:03:10 "));
    EXPECT_TRUE(s.desk.idleTimer().isActive());
    EXPECT_EQ(s.desk.idleTimer().interval(), 400);
    // A key that renders puts the calculator back, the key's effect applied.
    s.click(K::Digit3);
    EXPECT_EQ(s.shownValue(), shown(u"·····°··’23.00”"));
    EXPECT_EQ(s.desk.idleTimer().interval(), 65535);
    // The Time key switches a clock off that the idle tick started.
    s.desk.idleTimerFired();
    s.clickFunction(Command::Clock);
    EXPECT_EQ(s.mainWindow().modeName()->text(), QStringLiteral("H:M:S-Auto"));
}

// While a screen reader reads the program, the idle wait brings no clock:
// it would speak unasked and hide the result. T still shows it, and it ticks.
TEST(ClockTest, UnderAScreenReaderTheIdleWaitLeavesTheValue) {
    Session s;
    s.click(K::Digit2);
    const QString value = s.shownValue();
    s.screenReader.running = true;
    s.desk.idleTimerFired();
    EXPECT_EQ(s.shownValue(), value);
    s.clickFunction(Command::Clock);
    EXPECT_EQ(s.shownValue(), QStringLiteral("05-28-1997 14:03:09 "));
    s.clock.time = DateTime{1997, 5, 28, 14, 3, 10};
    s.desk.idleTimerFired();
    EXPECT_EQ(s.shownValue(), QStringLiteral("05-28-1997 14:03:10 "));
}

// The real clock: the local time as the C library gives it in the zone TZ
// names, to the second, with the time into the second that the next tick
// waits for.
TEST(ClockTest, LocalClockReadsTheLocalTime) {
    const QString zone = QStringLiteral("/usr/share/zoneinfo/Etc/GMT+5");  // five hours behind UTC
    if (!QFileInfo::exists(zone)) GTEST_SKIP() << "no time zone files (tzdata)";
    const QByteArray oldTz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", zone.toLocal8Bit());
    {
        LocalClock clock;
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-5 * 3600);
        const DateTime t = clock.now();
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(-5 * 3600);
        const QDateTime shown(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, t.millisecond), Qt::UTC);
        EXPECT_LE(before.toMSecsSinceEpoch() - 1, shown.toMSecsSinceEpoch()) << qPrintable(shown.toString(Qt::ISODateWithMs));
        EXPECT_LE(shown.toMSecsSinceEpoch(), after.toMSecsSinceEpoch() + 1) << qPrintable(shown.toString(Qt::ISODateWithMs));
        EXPECT_GE(t.millisecond, 0);
        EXPECT_LE(t.millisecond, 999);
    }
    if (hadTz) qputenv("TZ", oldTz);
    else qunsetenv("TZ");
    tzset();
}

TEST(ClipboardTest, ClipCopiesTheCurrentValueAsPlainText) {
    struct Case {
        const char* name;
        std::vector<Command> keys;
        const char* text;
    };
    const Case cases[] = {
        {"result after =", {K::Digit2, K::Digit0, K::Digit3, K::Add, K::Digit1, K::Equals}, "204"},
        {"second operand being typed", {K::Digit9, K::Add, K::Digit4}, "4"},
        {"first operand after an operator", {K::Digit9, K::Add}, "9"},
        {"seconds mode, a half", {K::SecondsMode, K::Point, K::Digit5}, ".5"},
        {"seconds mode, 5.5", {K::SecondsMode, K::Digit5, K::Point, K::Digit5}, "5.5"},
        {"seconds mode, tiny", {K::SecondsMode, K::Point, K::Digit0, K::Digit0, K::Digit0, K::Digit0, K::Digit1}, "1E-05"},
        {"zero", {}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        QGuiApplication::clipboard()->setText(QStringLiteral("old"));
        for (Command k : c.keys) s.click(k);
        s.clickFunction(Command::Copy);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(QApplication::focusWidget(), s.mainWindow().focusTarget());
    }
}

TEST(ClipboardTest, CopyWhileTheClockShowsCopiesTheValueAndKeepsTheClock) {
    Session s;
    s.click({K::SecondsMode, K::Digit7});
    s.clickFunction(Command::Clock);
    s.clickFunction(Command::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("7"));
    EXPECT_EQ(s.mainWindow().modeName()->text(), QStringLiteral("NOW"));
}

// Run also with LC_ALL=de_DE.UTF-8: Qt then switches the C library to the
// German locale, which would print 5,5; the display and the clipboard must
// not follow it.
TEST(LocaleTest, NumbersIgnoreTheSessionLocale) {
    Session s;
    const char* all = std::getenv("LC_ALL");
    if (all && std::strncmp(all, "de_DE", 5) == 0) {
        char printed[16];
        std::snprintf(printed, sizeof printed, "%.1f", 5.5);
        ASSERT_STREQ(printed, "5,5") << "the German locale is not installed, so this run proves nothing";
    }
    s.click({K::SecondsMode, K::Digit5, K::Point, K::Digit5, K::Add, K::Point, K::Digit2, K::Digit5, K::Equals});
    EXPECT_EQ(s.shownValue(), shown(u"··········5.75·"));
    s.clickFunction(Command::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("5.75"));
    ASSERT_FALSE(s.desk.calculator().tape().lines().empty());
    EXPECT_EQ(QString::fromStdU16String(tapeLineText(s.desk.calculator().tape().lines()[0])), shown(u"············5.5··＋"));
}

}  // namespace
}  // namespace zandrel::gui::testing
