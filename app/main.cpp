// zandrel32 and zandrel16: the desktop calculator, or its batch driver.
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "app/batch.h"
#include "engine/calculator.h"
#ifdef ZANDREL_WITH_GUI
#include "app/desktop_main.h"
#endif

#if ZANDREL_BITS == 16
#define ZANDREL_PROGRAM "zandrel16"
static zandrel::BuildTexts Build() { return zandrel::buildTexts16(); }
#else
#define ZANDREL_PROGRAM "zandrel32"
static zandrel::BuildTexts Build() { return zandrel::buildTexts32(); }
#endif

namespace {

void PrintHelp() {
    std::cout << "Usage: " ZANDREL_PROGRAM " [options]\n"
                 "A calculator for durations in hours, minutes and seconds.\n\n"
                 "  --batch [--hms N]      read key names from standard input and print the\n"
                 "                         state after each key as one JSON line\n"
                 "  --hms N                with --batch or --screenshot: start in mode N\n"
                 "                         (0 H:M:S-Auto, 1 seconds, 2 H:M:S-Unit) as if stored\n"
                 "  --screenshot FILE      start, press --keys, write a PNG of the window, exit\n"
                 "  --keys \"KEYS\"          key names for --screenshot, e.g. \"1 3 0 0 +\"\n"
                 "  --version              print the build texts\n"
                 "  --help                 print this help\n";
}

void PrintVersion() {
    const zandrel::BuildTexts b = Build();
    std::cout << zandrel::toUtf8(b.title) << '\n'
              << zandrel::toUtf8(b.version) << '\n'
              << zandrel::toUtf8(b.platform) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    bool batch = false;
    std::optional<std::string> hms;
    std::string guiOption;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        if (arg == "--version") {
            PrintVersion();
            return 0;
        }
        if (arg == "--batch") {
            batch = true;
        } else if (arg == "--hms" && i + 1 < argc) {
            hms = argv[++i];
        } else if ((arg == "--screenshot" || arg == "--keys") && i + 1 < argc) {
            guiOption = arg;  // the desktop program's own options, read there
            ++i;
        } else {
            std::cerr << ZANDREL_PROGRAM ": unknown option: " << arg << '\n';
            return 2;
        }
    }
    if (batch && !guiOption.empty()) {
        std::cerr << ZANDREL_PROGRAM ": unknown option in batch mode: " << guiOption << '\n';
        return 2;
    }
    if (batch) {
        std::ios::sync_with_stdio(false);
        return zandrel::RunBatch(std::cin, std::cout, std::cerr, Build(), hms);
    }
#ifdef ZANDREL_WITH_GUI
    return zandrel::RunGui(argc, argv, Build());
#else
    std::cout << ZANDREL_PROGRAM ": this build has no desktop window; use --batch\n";
    return 0;
#endif
}
