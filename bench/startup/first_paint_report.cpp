/*
 * Chains two single-shot timers on the event loop: one prints the time once the frame is drawn,
 * the next prints the memory after the idle time and ends the loop. Both lapse if the window is
 * destroyed first.
 */
#include "bench/startup/first_paint_report.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace zandrel::gui {

namespace {

constexpr int kDefaultIdleMs = 1000;

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // strtol skips the blanks after the six-character label and stops at the unit: "VmRSS:
        // 51200 kB" gives 51200.
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

}  // namespace

bool firstPaintReportRequested() { return qEnvironmentVariableIntValue("ZANDREL_REPORT_FIRST_PAINT") == 1; }

void reportFirstPaint(QObject* window) {
    // Posted from the first paint, so it runs once the frame is complete.
    QTimer::singleShot(0, window, [window] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("first-paint-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        bool ok = false;
        const int idle = qEnvironmentVariableIntValue("ZANDREL_REPORT_IDLE_MS", &ok);
        // An unset or non-numeric variable leaves ok false and gives the default; an explicit 0 is
        // kept.
        QTimer::singleShot(ok ? idle : kDefaultIdleMs, window, [] {
            std::printf("rss-kb %ld\n", residentKilobytes());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    });
}

}  // namespace zandrel::gui
