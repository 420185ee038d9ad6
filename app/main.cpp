// zandrel32 and zandrel16: the desktop calculator, or its batch driver.
//
// No <iostream>: it would construct the eight standard stream objects, and
// their locales, at every start, the desktop's included; the batch driver
// makes its own streams (see Action::Batch), the rest is written with stdio.
#include <ext/stdio_filebuf.h>

#include <cstdio>
#include <istream>
#include <ostream>
#include <string>

#include "app/batch.h"
#include "app/command_line.h"
#include "app/standard_streams.h"
#include "engine/command/command_table.h"
#include "engine/session/session.h"
#include "engine/settings/settings_location.h"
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
    std::printf(ZANDREL_PROGRAM " %s\n%s\n%s\n%s\n", version.substr(version.rfind(' ') + 1).c_str(),
                zandrel::toUtf8(b.title).c_str(), version.c_str(), zandrel::toUtf8(b.platform).c_str());
}

// Refuses the command line with a one-line reason, followed by the usage
// line where the options themselves are right but do not go together.
int refuse(const zandrel::CommandLine& line) {
    std::fprintf(stderr, ZANDREL_PROGRAM ": %s\n", line.refusal.c_str());
    if (line.refusalShowsUsage) std::fputs(zandrel::usageText(ZANDREL_PROGRAM).c_str(), stderr);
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
            std::fputs(zandrel::helpText(ZANDREL_PROGRAM).c_str(), stdout);
            return 0;
        case zandrel::Action::Version:
            printVersion();
            return 0;
        case zandrel::Action::ListCommands:
            std::fputs(zandrel::commandListText().c_str(), stdout);
            return 0;
        case zandrel::Action::SettingsPath:
            std::printf("%s\n", zandrel::settingsLocationFor(zandrel::runningExecutable()).file.string().c_str());
            return 0;
        case zandrel::Action::Batch: {
            // Standard input, output and error as std::cin, std::cout and
            // std::cerr are after sync_with_stdio(false): buffers of their own
            // on the C streams, input and errors tied to the output, errors
            // unbuffered.
            __gnu_cxx::stdio_filebuf<char> inBuffer(stdin, std::ios::in);
            __gnu_cxx::stdio_filebuf<char> outBuffer(stdout, std::ios::out);
            __gnu_cxx::stdio_filebuf<char> errBuffer(stderr, std::ios::out);
            std::istream in(&inBuffer);
            std::ostream out(&outBuffer);
            std::ostream err(&errBuffer);
            in.tie(&out);
            err.tie(&out);
            err.setf(std::ios::unitbuf);
            return zandrel::runBatch(in, out, err, buildTexts(), line.hms, ZANDREL_PROGRAM);
        }
        case zandrel::Action::Screenshot:
        case zandrel::Action::Desktop:
            break;
    }
#ifdef ZANDREL_WITH_GUI
    return zandrel::runDesktop(argc, argv, buildTexts(), line);
#else
    // No window, so no picture of it either: a script that asked for one
    // is told that none was written.
    if (line.action == zandrel::Action::Screenshot) {
        std::fputs(ZANDREL_PROGRAM ": this build has no desktop window to take a screenshot of\n", stderr);
        return 1;
    }
    std::fputs(ZANDREL_PROGRAM ": this build has no desktop window; use --batch\n", stdout);
    return 0;
#endif
}
