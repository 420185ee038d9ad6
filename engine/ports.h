// What the engine asks of the world outside it. Each port has a Qt
// implementation in the GUI and a plain one for the batch driver and tests.
#pragma once

#include "engine/text.h"

namespace zandrel {

class MessagePort {
public:
    virtual ~MessagePort() = default;
    // A modal box with an OK button; returns once it is closed.
    virtual void ShowOk(const Text& message) = 0;
    // A modal box with Yes (the default) and No; true for Yes.
    virtual bool AskYesNo(const Text& question) = 0;
};

class FocusPort {
public:
    virtual ~FocusPort() = default;
    // Put the keyboard focus on EnterCapt.
    virtual void FocusEnterCapt() = 0;
};

class ClipboardPort {
public:
    virtual ~ClipboardPort() = default;
    virtual void Clear() = 0;
    virtual void SetText(const Text& text) = 0;
};

struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

class ClockPort {
public:
    virtual ~ClockPort() = default;
    virtual DateTime Now() = 0;
};

// The settings file as the startup and shutdown steps see it.
class SettingsPort {
public:
    virtual ~SettingsPort() = default;
    // The stored value, at most 15 characters, or "-" when there is none.
    virtual Text Ini_Read(const Text& section, const Text& key) = 0;
    // The outcome is not looked at.
    virtual void Ini_Write(const Text& section, const Text& key, const Text& value) = 0;
};

// The windows themselves. Positions are screen coordinates in twips.
class WindowPort {
public:
    virtual ~WindowPort() = default;
    virtual void PlaceMainWindow(float left, float top) = 0;
    virtual void ShowMainWindow() = 0;
    virtual float MainWindowLeft() = 0;
    virtual float MainWindowTop() = 0;
    virtual bool MainWindowMinimized() = 0;
    virtual void MinimizeMainWindow() = 0;
    // The History window: placed at the given screen position in twips.
    virtual void PlaceHistoryWindow(float left, float top) = 0;
    virtual void ShowHistoryWindow() = 0;
    virtual void HideHistoryWindow() = 0;
    virtual void UnloadHistoryWindow() = 0;
    // The About box: created, placed and shown; or unloaded.
    virtual void ShowAboutBox(float left, float top) = 0;
    virtual void UnloadAboutBox() = 0;
    // Leave through the normal end of the event loop.
    virtual void EndProgram() = 0;
};

// Plain ports: every box answered at once, nothing shown, nothing stored.
// Tests derive from it to record what they look at.
class PlainPorts : public MessagePort,
                         public FocusPort,
                         public ClipboardPort,
                         public ClockPort,
                         public SettingsPort,
                         public WindowPort {
public:
    void ShowOk(const Text&) override {}
    bool AskYesNo(const Text&) override { return answerYes; }
    void FocusEnterCapt() override {}
    void Clear() override { clipboard.clear(); }
    void SetText(const Text& text) override { clipboard = text; }
    DateTime Now() override { return now; }
    Text Ini_Read(const Text&, const Text&) override { return u"-"; }
    void Ini_Write(const Text&, const Text&, const Text&) override {}
    void PlaceMainWindow(float l, float t) override { left = l; top = t; }
    void ShowMainWindow() override {}
    float MainWindowLeft() override { return left; }
    float MainWindowTop() override { return top; }
    bool MainWindowMinimized() override { return minimized; }
    void MinimizeMainWindow() override { minimized = true; }
    void PlaceHistoryWindow(float, float) override {}
    void ShowHistoryWindow() override {}
    void HideHistoryWindow() override {}
    void UnloadHistoryWindow() override {}
    void ShowAboutBox(float, float) override {}
    void UnloadAboutBox() override {}
    void EndProgram() override { ended = true; }

    bool answerYes = true;
    bool minimized = false;
    bool ended = false;
    Text clipboard;
    DateTime now;
    float left = 0, top = 0;
};

}  // namespace zandrel
