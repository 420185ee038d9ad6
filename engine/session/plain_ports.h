// Ports for a session without a window: the batch driver's and the tests'.
#pragma once

#include "engine/session/ports.h"
#include "engine/settings/memory_settings.h"

namespace zandrel {

// Plain ports: every box answered at once, nothing shown, the settings kept
// in memory only. The batch driver builds on them; tests derive from them to
// record what they look at.
class PlainPorts : public MessagePort,
                   public FocusPort,
                   public ClipboardPort,
                   public ClockPort,
                   public MemorySettings,
                   public WindowPort,
                   public FilePort {
public:
    using MemorySettings::MemorySettings;

    void showMessage(Message) override {}
    std::optional<bool> askYesNo(Message) override { return answerYes; }
    void focusEntryTarget() override {}
    void clearClipboard() override { clipboard.clear(); }
    void setClipboardText(const Text& text) override { clipboard = text; }
    DateTime currentTime() override { return now; }
    void placeMainWindow(float l, float t) override { left = l; top = t; }
    void showMainWindow() override {}
    float mainWindowLeft() override { return left; }
    float mainWindowTop() override { return top; }
    bool mainWindowMinimized() override { return minimized; }
    void placeHistoryWindow(float, float) override {}
    void showHistoryWindow() override {}
    void hideHistoryWindow() override {}
    void closeHistoryWindow() override {}
    void showAboutBox(float, float) override {}
    void closeAboutBox() override {}
    void minimizeMainWindow() override { minimized = true; }
    void endProgram() override { ended = true; }
    std::optional<std::filesystem::path> chooseHistoryFile() override { return "history.csv"; }
    std::optional<Message> writeHistoryFile(const std::filesystem::path&, std::string_view bytes) override {
        savedCsv = bytes;
        return std::nullopt;
    }

    bool answerYes = true;
    bool minimized = false;
    bool ended = false;
    Text clipboard;
    std::string savedCsv;  // the bytes of the last file saved
    DateTime now;
    float left = 0, top = 0;
};

}  // namespace zandrel
