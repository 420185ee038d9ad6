/*
 * Keeps the History's bytes in one file whose path is derived from the settings file's. An empty
 * path stands for no file: loading gives Missing, storing gives false and removing does nothing.
 * Storing refuses a file that is there but unreadable or too large, so such a file has to be set
 * aside first.
 */
#include "engine/settings/kept_history.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace zandrel {

namespace fs = std::filesystem;

fs::path keptHistoryPathFor(const fs::path& settingsFile) {
    // A path that ends in a slash has no file name and gives the empty path too. Only the last
    // extension is replaced: a.b.INI gives a.b.HIS.
    if (settingsFile.empty() || !settingsFile.has_filename()) return {};
    fs::path history = settingsFile;
    history.replace_extension(".HIS");
    return history;
}

KeptHistoryFile loadKeptHistory(const fs::path& file) {
    KeptHistoryFile kept;
    if (file.empty()) return kept;
    LoadedFile loaded = loadFile(file, kLargestHistoryFile);
    switch (loaded.status) {
        case LoadedFile::Status::Missing: return kept;
        case LoadedFile::Status::Read:
            kept.status = KeptHistoryFile::Status::Read;
            kept.bytes = std::move(loaded.bytes);
            return kept;
        case LoadedFile::Status::Oversized:
        case LoadedFile::Status::Unreadable: kept.status = KeptHistoryFile::Status::Unreadable; return kept;
    }
    return kept;
}

bool storeKeptHistory(const fs::path& file, std::string_view bytes, const WriteCalls& calls) {
    if (file.empty()) return false;
    makePrivateFolders(file);
    const LoadedFile old = loadFile(file, kLargestHistoryFile);
    // A file that cannot be read is set aside before anything is stored.
    if (old.status == LoadedFile::Status::Unreadable || old.status == LoadedFile::Status::Oversized) return false;
    // A rename needs write permission on the folder, not on the file, so without this test a
    // read-only file would be replaced all the same.
    if (old.status == LoadedFile::Status::Read && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    return replaceContent(file, bytes, old, calls);
}

std::optional<fs::path> setAsideKeptHistory(const fs::path& file) {
    fs::path aside = file;
    // Added after the extension, not in its place: x.HIS becomes x.HIS.unreadable.
    aside += ".unreadable";
    if (std::rename(file.c_str(), aside.c_str()) != 0) return std::nullopt;
    return aside;
}

void removeKeptHistory(const fs::path& file) {
    if (!file.empty()) ::unlink(file.c_str());
}

KeptHistoryText KeptHistoryStore::readKeptHistory() {
    KeptHistoryFile file = loadKeptHistory(file_);
    switch (file.status) {
        case KeptHistoryFile::Status::Missing: return {KeptHistoryText::Status::Missing, {}};
        case KeptHistoryFile::Status::Read: return {KeptHistoryText::Status::Read, std::move(file.bytes)};
        case KeptHistoryFile::Status::Unreadable: return {KeptHistoryText::Status::Unreadable, {}};
    }
    return {};
}

}  // namespace zandrel
