#include "desktop/local_clock.h"

#include <QFileInfo>

#include <cstdlib>
#include <ctime>
#include <langinfo.h>

namespace zandrel::gui {

DateTime LocalClock::now() {
    if (!zoneRead_) {
        tzset();
        zoneRead_ = true;
        watchZone();
    }
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    const time_t seconds = t.tv_sec;
    tm local{};
    localtime_r(&seconds, &local);
    // A leap second (60, in a zone that counts them) shows as the second before.
    return {local.tm_year + 1900, local.tm_mon + 1,    local.tm_mday,
            local.tm_hour,        local.tm_min,        local.tm_sec > 59 ? 59 : local.tm_sec,
            static_cast<int>(t.tv_nsec / 1000000)};
}

DateTime LocalClock::currentTime() {
    static const DateOrder order = dateOrderOfFormat(nl_langinfo(D_FMT));
    DateTime t = now();
    t.order = order;
    return t;
}

// Watched from the first read on: the file (its contents rewritten) and its
// folder (the link replaced, created or removed). Whatever of them changes,
// the zone is read again at the next tick. Only the zone of /etc/localtime
// changes this way: a zone TZ names is read again by the C library only when
// TZ itself changes, which it does not in a running program.
void LocalClock::watchZone() {
    if (std::getenv("TZ")) return;
    const QString file = QStringLiteral("/etc/localtime");
    if (!watcher_) {
        watcher_ = std::make_unique<QFileSystemWatcher>();
        const auto changed = [this] { zoneRead_ = false; };
        QObject::connect(watcher_.get(), &QFileSystemWatcher::fileChanged, watcher_.get(), changed);
        QObject::connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, watcher_.get(), changed);
        watcher_->addPath(QFileInfo(file).absolutePath());
    }
    // A replaced file drops out of the watch: the new one is watched.
    if (!watcher_->files().contains(file) && QFileInfo::exists(file)) watcher_->addPath(file);
}

}  // namespace zandrel::gui
