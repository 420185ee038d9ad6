// The display: checked before Qt opens it, so that a missing or dead one
// ends the program with one line instead of Qt's abort; and Qt's messages
// watched, so that a failure while Qt opens it is one line too, and the X
// server going away afterwards closes the program as the system would.
#pragma once

#include <functional>
#include <string>

namespace zandrel {

// Window placement needs X11: under a Wayland session with an X server at
// hand, use it unless the user chose a platform.
void preferX11OnWayland();

// The platform Qt will use: -platform NAME, else QT_QPA_PLATFORM, else the
// default (X11, or Wayland where only Wayland is at hand).
std::string platformName(int argc, char** argv);

// Where no window can be opened on `platform`, says why in one line on
// stderr, naming the display, and returns true; false where Qt is left to
// try.
bool reportMissingDisplay(const char* argv0, const std::string& platform);

// Holds back what Qt says until displayOpened(); should Qt fail to open the
// display meanwhile, the program ends with one line naming it.
void startWatchingMessages(const char* argv0, const std::string& platform);

// The display is open: what Qt said while opening it is said now.
void displayOpened();

// What to do when the X server goes away (store the settings; Qt exits with
// 1 right after); nullptr for nothing but the line that says so.
void whenDisplayLost(std::function<void()> storeSettings);

}  // namespace zandrel
