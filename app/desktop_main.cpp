#include "app/desktop_main.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/close_on_signals.h"
#include "app/display_check.h"
#include "app/screenshot.h"
#include "desktop/font_config.h"
#include "desktop/translations.h"
#include "desktop/widget_mirror.h"
#include "desktop/window_icons.h"
#include "engine/settings/settings_file.h"
#include "engine/settings/settings_location.h"

namespace zandrel {

using gui::WidgetMirror;

namespace {

// Starting frees much of what it allocated (font matching, the settings
// file, building the windows); once the first frame is out and a History
// window the settings open is built, that memory goes back to the system
// instead of waiting in the allocator's free lists for the rest of the run.
void returnFreedMemoryAfterFirstFrame(gui::MainWindow& window) {
#ifdef __GLIBC__
    window.firstFrameShown = [&window, shown = std::move(window.firstFrameShown)] {
        if (shown) shown();
        QTimer::singleShot(0, &window, [] { malloc_trim(0); });
    };
#else
    (void)window;
#endif
}

}  // namespace

int runDesktop(int argc, char** argv, const BuildTexts& build, const CommandLine& options) {
    preferX11OnWayland();
    const std::string platform = platformName(argc, argv);
    if (reportMissingDisplay(argv[0], platform)) return 1;
    gui::loadFontConfiguration();
    startWatchingMessages(argv[0], platform);
    QApplication app(argc, argv);
    displayOpened();
    gui::installTranslations();
    QApplication::setApplicationName(QStringLiteral("zandrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zandrel.Zandrel"));
    if (options.action == Action::Screenshot) {
        QApplication::setWindowIcon(gui::applicationIcon());
        return takeScreenshot(build, options);
    }

    const SettingsLocation location = settingsLocationFor(runningExecutable());
    ProfileSettings settings(location.file, {}, location.inConfigFolder);
    WidgetMirror desk(build, settings);
    gui::setIconAfterFirstFrame(desk.mainWindow());
    returnFreedMemoryAfterFirstFrame(desk.mainWindow());
    closeOnSignals(desk, &app);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [&desk](QSessionManager&) { closeAsSystem(desk); });
    whenDisplayLost([&desk] { desk.closedBySystem(); });
    desk.start();
    const int status = desk.ended() ? 0 : QApplication::exec();
    whenDisplayLost(nullptr);
    return status;
}

}  // namespace zandrel
