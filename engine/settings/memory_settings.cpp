/*
 * Holds the settings in a map keyed by section and key together; the constructor and writeSetting
 * both store through set, so readSetting finds the starting mode and later writes alike.
 */
#include "engine/settings/memory_settings.h"

#include "engine/settings/ini_text.h"
#include "engine/settings/sections.h"

namespace zandrel {

MemorySettings::MemorySettings(const std::optional<std::string>& storedHms) {
    if (storedHms) set(kSectionMode, u"HMS", fromAscii(*storedHms));
}

Text MemorySettings::readSetting(const Text& section, const Text& key) {
    const auto it = values_.find({section, key});
    // The map keeps the full value; only the copy handed back is cut.
    return it == values_.end() ? Text(u"-") : it->second.substr(0, kMaxValueLength);
}

void MemorySettings::writeSetting(const Text& section, const Text& key, const Text& value) {
    set(section, key, value);
}

void MemorySettings::set(const Text& section, const Text& key, const Text& value) {
    values_[{section, key}] = value;
}

}  // namespace zandrel
