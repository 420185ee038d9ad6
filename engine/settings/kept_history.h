// The file Keep History keeps the tape in: beside the settings file, with
// its name and the extension HIS (zandrel32.INI, zandrel32.HIS), written the
// same safe way (old or new, never half of it).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/session/ports.h"
#include "engine/settings/atomic_file.h"

namespace zandrel {

// The largest file taken for a kept History: many times what 41 lines take.
inline constexpr std::size_t kLargestHistoryFile = std::size_t{1} << 16;

// The History file that belongs to a settings file; empty for none.
std::filesystem::path keptHistoryPathFor(const std::filesystem::path& settingsFile);

struct KeptHistoryFile {
    // Unreadable: there, but no file that can be read whole (not a regular
    // file, no permission, too large).
    enum class Status { Missing, Read, Unreadable };
    Status status = Status::Missing;
    std::string bytes;
};

KeptHistoryFile loadKeptHistory(const std::filesystem::path& file);

// Replaces the file's content (a missing file and its folders are created);
// false, leaving the old file as it was, when the write is refused or fails.
// A symbolic link by the name is never written through, as with the
// settings file: the link itself is replaced, and the file it names stays.
bool storeKeptHistory(const std::filesystem::path& file, std::string_view bytes, const WriteCalls& calls = {});

// Moves a file that cannot be read out of the way, as "<name>.unreadable"
// (an older one of that name gives way); its new path, or nothing when it
// cannot be moved (it then stays and is not written over either).
std::optional<std::filesystem::path> setAsideKeptHistory(const std::filesystem::path& file);

// Deletes the file (Keep History turned off); a missing file is fine.
void removeKeptHistory(const std::filesystem::path& file);

// The History file port on the file beside a settings file.
class KeptHistoryStore final : public HistoryFilePort {
public:
    explicit KeptHistoryStore(std::filesystem::path file) : file_(std::move(file)) {}

    KeptHistoryText readKeptHistory() override;
    bool writeKeptHistory(std::string_view bytes) override { return storeKeptHistory(file_, bytes); }
    bool setAsideKeptHistory() override { return zandrel::setAsideKeptHistory(file_).has_value(); }
    void removeKeptHistory() override { zandrel::removeKeptHistory(file_); }

private:
    std::filesystem::path file_;
};

}  // namespace zandrel
