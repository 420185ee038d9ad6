// zandrel32 and zandrel16: the desktop calculator, or its batch driver.
#include <iostream>
#include <string>

#include "app/batch.h"
#include "app/command_line.h"
#include "app/standard_streams.h"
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

// "zandrel32 3.2", as command-line programs begin their --version, then the
// build texts as the About box shows them.
void printVersion() {
    const zandrel::BuildTexts b = buildTexts();
    const std::string version = zandrel::toUtf8(b.version);
    std::cout << ZANDREL_PROGRAM " " << version.substr(version.rfind(' ') + 1) << '\n'
              << zandrel::toUtf8(b.title) << '\n'
              << version << '\n'
              << zandrel::toUtf8(b.platform) << '\n';
}

// Refuses the command line with a one-line reason, followed by the usage
// line where the options themselves are right but do not go together.
int refuse(const zandrel::CommandLine& line) {
    std::cerr << ZANDREL_PROGRAM ": " << line.refusal << '\n';
    if (line.refusalShowsUsage) std::cerr << zandrel::usageText(ZANDREL_PROGRAM);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    zandrel::openMissingStandardStreams();
    const zandrel::CommandLine line = zandrel::parseCommandLine(argc, argv);
    switch (line.action) {
        case zandrel::Action::Refuse:
            return refuse(line);
        case zandrel::Action::Help:
            std::cout << zandrel::helpText(ZANDREL_PROGRAM);
            return 0;
        case zandrel::Action::Version:
            printVersion();
            return 0;
        case zandrel::Action::SettingsPath:
            std::cout << zandrel::settingsLocationFor(zandrel::RunningExecutable()).file.string() << '\n';
            return 0;
        case zandrel::Action::Batch:
            std::ios::sync_with_stdio(false);
            return zandrel::runBatch(std::cin, std::cout, std::cerr, buildTexts(), line.hms, ZANDREL_PROGRAM);
        case zandrel::Action::Screenshot:
        case zandrel::Action::Desktop:
            break;
    }
#ifdef ZANDREL_WITH_GUI
    return zandrel::runDesktop(argc, argv, buildTexts(), line);
#else
    std::cout << ZANDREL_PROGRAM ": this build has no desktop window; use --batch\n";
    return 0;
#endif
}
