// Whether a screen reader runs: the accessibility bus's ScreenReaderEnabled,
// which Orca sets while it runs.
#pragma once

namespace zandrel::gui {

// Asked once, at start, of the session bus without starting anything on it;
// false without a session bus or an accessibility bus, or when it does not
// answer at once.
bool screenReaderEnabledOnBus();

}  // namespace zandrel::gui
