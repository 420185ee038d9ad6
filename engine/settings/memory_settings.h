// Settings that live only as long as the run: nothing is read from a
// settings file and nothing is stored in one. The batch driver, the
// screenshot mode and the tests keep their settings here.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/session/ports.h"

namespace zandrel {

class MemorySettings : public SettingsPort {
public:
    MemorySettings() = default;
    // As if the settings file held the mode storedHms (the --hms option);
    // none: no mode is stored.
    explicit MemorySettings(const std::optional<std::string>& storedHms);

    // What was last written under section and key, cut to its first
    // kMaxValueLength characters as the file's reads are; "-" when nothing
    // was. Names are matched exactly.
    Text readSetting(const Text& section, const Text& key) override;
    void writeSetting(const Text& section, const Text& key, const Text& value) override;

    // Holds a value the run starts with, without a write through the port.
    void set(const Text& section, const Text& key, const Text& value);

private:
    std::map<std::pair<Text, Text>, Text> values_;
};

}  // namespace zandrel
