// The wall clock in the local time zone, for the display's clock.
#pragma once

#include <QFileSystemWatcher>
#include <memory>

#include "engine/session/ports.h"

namespace zandrel::gui {

// Reads the time zone once, and again only when /etc/localtime changes:
// the C library's localtime_r keeps the zone it has, while tzset, which
// Qt's current local time calls on every read, looks at /etc/localtime each
// time. A watch on the file and its folder (a time zone set anew replaces
// the link /etc/localtime) tells of a change; the clock reads the zone again
// at its next tick.
class LocalClock final : public ClockPort {
public:
    LocalClock() = default;
    DateTime now();
    // The time now, its date in the order of the session's dates (LC_TIME):
    // month first under C and en_US as ever, day first under de_DE, year
    // first under ja_JP; its digits and dashes stay the display's.
    DateTime currentTime() override;

private:
    void watchZone();

    std::unique_ptr<QFileSystemWatcher> watcher_;
    bool zoneRead_ = false;
};

}  // namespace zandrel::gui
