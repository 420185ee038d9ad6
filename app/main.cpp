// zandrel32 and zandrel16: the desktop calculator, or its batch driver.
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "app/batch.h"
#include "engine/session/session.h"
#include "engine/settings_file.h"
#include "engine/settings_location.h"
#ifdef ZANDREL_WITH_GUI
#include "app/desktop_main.h"
#endif

#if ZANDREL_BITS == 16
#define ZANDREL_PROGRAM "zandrel16"
static zandrel::BuildTexts buildTexts() { return zandrel::buildTexts16(); }
#else
#define ZANDREL_PROGRAM "zandrel32"
static zandrel::BuildTexts buildTexts() { return zandrel::buildTexts32(); }
#endif

namespace {

constexpr const char* kUsage =
    "Usage: " ZANDREL_PROGRAM " [--batch [--hms N] | --screenshot FILE [--hms N] [--keys KEYS] | --settings-path |"
    " --version | --help]\n";

void printHelp() {
    std::cout << kUsage <<
                 "A calculator for durations in hours, minutes and seconds.\n\n"
                 "  --batch [--hms N]      read key names from standard input and print the\n"
                 "                         state after each key as one JSON line\n"
                 "  --hms N                with --batch or --screenshot: start in mode N\n"
                 "                         (0 H:M:S-Auto, 1 seconds, 2 H:M:S-Unit) as if stored\n"
                 "  --screenshot FILE      start, press --keys, write a PNG of the window, exit\n"
                 "  --keys \"KEYS\"          key names for --screenshot, e.g. \"1 3 0 0 +\"\n"
                 "  --settings-path        print where the settings file is kept\n"
                 "  --version              print the build texts\n"
                 "  --help                 print this help\n\n"
                 "The window keeps its position, mode and History state in " ZANDREL_PROGRAM ".INI beside\n"
                 "the program when that file exists or the program's folder is writable, otherwise\n"
                 "in $XDG_CONFIG_HOME/zandrel/ (by default ~/.config/zandrel/). --batch and\n"
                 "--screenshot never read or write it.\n";
}

void printVersion() {
    const zandrel::BuildTexts b = buildTexts();
    std::cout << zandrel::toUtf8(b.title) << '\n'
              << zandrel::toUtf8(b.version) << '\n'
              << zandrel::toUtf8(b.platform) << '\n';
}

}  // namespace

// Refuses the command line with a one-line reason, followed by the usage
// line where the options themselves are right but do not go together.
int refuse(const std::string& reason, bool withUsage = false) {
    std::cerr << ZANDREL_PROGRAM ": " << reason << '\n';
    if (withUsage) std::cerr << kUsage;
    return 2;
}

int main(int argc, char** argv) {
    bool batch = false;
    bool screenshot = false;
    bool keys = false;
    std::optional<std::string> hms;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printHelp();
            return 0;
        }
        if (arg == "--version") {
            printVersion();
            return 0;
        }
        if (arg == "--settings-path") {
            std::cout << zandrel::settingsLocationFor(zandrel::RunningExecutable()).file.string() << '\n';
            return 0;
        }
        const bool takesValue = arg == "--hms" || arg == "--screenshot" || arg == "--keys";
        if (takesValue && i + 1 >= argc) return refuse("option " + arg + " needs a value");
        if (arg == "--batch") {
            batch = true;
        } else if (arg == "--hms") {
            hms = argv[++i];
            if (*hms != "0" && *hms != "1" && *hms != "2")
                return refuse("--hms takes 0 (H:M:S-Auto), 1 (seconds) or 2 (H:M:S-Unit), not '" + *hms + "'");
        } else if (arg == "--screenshot") {
            screenshot = true;  // the desktop program's own options, read there
            ++i;
        } else if (arg == "--keys") {
            keys = true;
            ++i;
        } else {
            return refuse("unknown option: " + arg);
        }
    }
    if (batch && (screenshot || keys))
        return refuse(std::string("option ") + (screenshot ? "--screenshot" : "--keys") + " does not go with --batch", true);
    if (!batch && !screenshot && hms) return refuse("option --hms goes with --batch or --screenshot", true);
    if (!screenshot && keys) return refuse("option --keys goes with --screenshot", true);
    if (batch) {
        std::ios::sync_with_stdio(false);
        return zandrel::runBatch(std::cin, std::cout, std::cerr, buildTexts(), hms);
    }
#ifdef ZANDREL_WITH_GUI
    return zandrel::runDesktop(argc, argv, buildTexts());
#else
    std::cout << ZANDREL_PROGRAM ": this build has no desktop window; use --batch\n";
    return 0;
#endif
}
