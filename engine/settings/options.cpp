/*
 * Carries the menu options between the settings port and an Options value. Reading also notes
 * which keys were there, and writing relies on that note, so the value written at shutdown has to
 * descend from the one read at start.
 */
#include "engine/settings/options.h"

#include "engine/settings/stored_numbers.h"

namespace zandrel {

namespace {

constexpr char16_t kOnTopKey[] = u"ONTOP";
constexpr char16_t kMainKeyboardKey[] = u"MAINKEYS";
constexpr char16_t kKeepHistoryKey[] = u"KEEPHISTORY";

// On for a stored 1 (as the program writes it), off for anything else.
bool readOption(SettingsPort& settings, const char16_t* key, bool& stored) {
    const Text value = settings.readSetting(kSectionOptions, key);
    stored = value != u"-";
    return stored && storedInt16(value) == 1;
}

void writeOption(SettingsPort& settings, const char16_t* key, bool on, bool stored) {
    // Off and never stored writes nothing; stored as 1 and now off writes 0, or the next start
    // would turn it on again.
    if (on || stored) settings.writeSetting(kSectionOptions, key, on ? u"1" : u"0");
}

}  // namespace

Options readOptions(SettingsPort& settings) {
    Options options;
    options.alwaysOnTop = readOption(settings, kOnTopKey, options.alwaysOnTopStored);
    options.mainKeyboard = readOption(settings, kMainKeyboardKey, options.mainKeyboardStored);
    options.keepHistory = readOption(settings, kKeepHistoryKey, options.keepHistoryStored);
    return options;
}

void writeOptions(SettingsPort& settings, const Options& options) {
    writeOption(settings, kOnTopKey, options.alwaysOnTop, options.alwaysOnTopStored);
    // On for a screen reader counts as off here: an absent key stays absent.
    writeOption(settings, kMainKeyboardKey, options.mainKeyboard && !options.mainKeyboardForScreenReader,
                options.mainKeyboardStored);
    writeOption(settings, kKeepHistoryKey, options.keepHistory, options.keepHistoryStored);
}

}  // namespace zandrel
