// Key sequences into the engine. The first byte picks how the program starts
// (stored mode, History window, position, the answer to the quit question;
// see check::Start); every further byte is one user action (check::Actions:
// mouse clicks and holds, keyboard codes, every function key and menu item,
// a recall or a paste with the byte after it, the clock's tick, the
// windows). After startup and after every action the
// rules of tests/invariants.h must hold; a broken rule aborts with its name.
#include <cstdio>
#include <cstdlib>

#include "fixtures/invariants.h"

namespace {

void Check(const zandrel::Session& c, std::size_t step, int action) {
    const auto broken = zandrel::check::Violations(c);
    if (broken.empty()) return;
    std::fprintf(stderr, "invariants broken after step %zu (action %d):\n", step, action);
    for (const auto& b : broken) std::fprintf(stderr, "  %s\n", b.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using zandrel::check::Driver;
    if (size == 0) return 0;
    Driver driver{zandrel::check::Start(data[0])};
    Check(driver.calc, 0, -1);
    for (std::size_t i = 1; i < size && !driver.Ended(); ++i) {
        const int action = data[i] % Driver::ActionCount();
        std::uint8_t arg = 0;
        if (Driver::TakesArgument(action) && i + 1 < size) arg = data[++i];
        driver.Act(action, arg);
        if (!driver.Ended()) Check(driver.calc, i, action);
    }
    return 0;
}
