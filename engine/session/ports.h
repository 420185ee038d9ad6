// What the engine asks of the world outside it. Only the session calls
// them, from inside a command's step: the desktop's ports answer at once or
// note what to do once the step is over (a box, the focus), never running an
// event loop meanwhile. Each port has a Qt implementation in the desktop
// program and a plain one for the batch driver and tests (plain_ports.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/display/clock_text.h"
#include "engine/messages.h"
#include "engine/text.h"

namespace zandrel {

class MessagePort {
public:
    virtual ~MessagePort() = default;
    // A box with an OK button, shown as the window is at this moment: at
    // once, or once the step is over (the window keeps showing this moment
    // behind it until it is closed).
    virtual void showMessage(Message message) = 0;
    // A box with Yes (the default) and No: the answer at once, or none when
    // the window asks once the step is over; it then gives the answer as
    // the question's command (Command::QuitConfirmed or QuitDeclined).
    virtual std::optional<bool> askYesNo(Message question) = 0;
};

class FocusPort {
public:
    virtual ~FocusPort() = default;
    // Put the keyboard focus on the focus target, the control that takes
    // every key for the main window.
    virtual void focusEntryTarget() = 0;
};

class ClipboardPort {
public:
    virtual ~ClipboardPort() = default;
    virtual void clearClipboard() = 0;
    virtual void setClipboardText(const Text& text) = 0;
};

class ClockPort {
public:
    virtual ~ClockPort() = default;
    virtual DateTime currentTime() = 0;
};

// The settings file as the startup and shutdown steps see it.
class SettingsPort {
public:
    virtual ~SettingsPort() = default;
    // The stored value, at most 15 characters, or "-" when there is none.
    virtual Text readSetting(const Text& section, const Text& key) = 0;
    // The outcome is not looked at.
    virtual void writeSetting(const Text& section, const Text& key, const Text& value) = 0;
    // The writes between beginSave() and endSave() belong to one save: an
    // implementation that stores them may keep them and store them all at
    // endSave(), at once (a crash leaves the old values or all the new ones).
    virtual void beginSave() {}
    virtual void endSave() {}
};

// The file Keep History keeps the tape in.
struct KeptHistoryText {
    enum class Status { Missing, Read, Unreadable };
    Status status = Status::Missing;
    std::string bytes;
};
class HistoryFilePort {
public:
    virtual ~HistoryFilePort() = default;
    virtual KeptHistoryText readKeptHistory() = 0;
    // False, the old file left as it was, when it cannot be written.
    virtual bool writeKeptHistory(std::string_view bytes) = 0;
    // A file that cannot be read moves out of the way; false when it cannot.
    virtual bool setAsideKeptHistory() = 0;
    virtual void removeKeptHistory() = 0;
};

// The windows themselves. Positions are screen coordinates in twips.
class WindowPort {
public:
    virtual ~WindowPort() = default;
    virtual void placeMainWindow(float left, float top) = 0;
    virtual void showMainWindow() = 0;
    virtual float mainWindowLeft() = 0;
    virtual float mainWindowTop() = 0;
    virtual bool mainWindowMinimized() = 0;
    // The History window: placed at the given screen position in twips.
    virtual void placeHistoryWindow(float left, float top) = 0;
    virtual void showHistoryWindow() = 0;
    virtual void hideHistoryWindow() = 0;
    virtual void closeHistoryWindow() = 0;
    // The About box: created, placed and shown; or closed and destroyed.
    virtual void showAboutBox(float left, float top) = 0;
    virtual void closeAboutBox() = 0;
    // The main window minimised (its ▼ key).
    virtual void minimizeMainWindow() = 0;
    // A screen reader runs (asked once, at start).
    virtual bool screenReaderAtStart() { return false; }
    // Leave through the normal end of the event loop.
    virtual void endProgram() = 0;
};

// Files the user saves.
class FilePort {
public:
    virtual ~FilePort() = default;
    // Asks the user where to save the History as CSV; none when they cancel.
    virtual std::optional<std::filesystem::path> chooseHistoryFile() = 0;
    // Writes the bytes to the file, which is replaced whole or stays as it
    // was; the box that says why it failed, none once written.
    virtual std::optional<Message> writeHistoryFile(const std::filesystem::path& file, std::string_view bytes) = 0;
};

}  // namespace zandrel
