#include "engine/settings/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace zandrel {

namespace fs = std::filesystem;

namespace {

// The settings file as read; of a file beyond the size limit, the whole
// lines of its first part (a line cut at the limit would give a cut value).
LoadedFile loadSettingsFile(const fs::path& file) {
    LoadedFile loaded = loadFile(file, kLargestSettingsFile);
    if (loaded.status == LoadedFile::Status::Oversized) loaded.bytes.resize(wholeLines(loaded.bytes).size());
    return loaded;
}

// writeProfileValues, handing back the file's new content when it is stored.
bool storeValues(const fs::path& file, const std::vector<ProfileValue>& values, const WriteCalls& calls,
                 std::string* content) {
    bool storable = false;
    withValues({}, values, storable);
    if (!storable || file.empty()) return false;

    LoadedFile old = loadSettingsFile(file);
    // What cannot be read cannot be rewritten without losing it; a huge file
    // is no settings file of ours.
    if (old.status == LoadedFile::Status::Unreadable || old.status == LoadedFile::Status::Oversized) return false;
    // A file the user may not write (or that a link names) was made so to
    // keep it: it stays.
    if (old.status == LoadedFile::Status::Read && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    bool stored = false;
    std::string bytes = withValues(old.bytes, values, stored);
    // Never a file that the next start would not read whole.
    if (bytes.size() > kLargestSettingsFile) return false;
    if (!replaceContent(file, bytes, old, calls)) return false;
    if (content) *content = std::move(bytes);
    return true;
}

}  // namespace

bool writeProfileValues(const fs::path& file, const std::vector<ProfileValue>& values, const WriteCalls& calls) {
    return storeValues(file, values, calls, nullptr);
}

ProfileSettings::ProfileSettings(fs::path file, WriteCalls calls, bool createFolder)
    : file_(std::move(file)), calls_(std::move(calls)), createFolder_(createFolder) {}

ProfileSettings::~ProfileSettings() {
    // A save left open still stores what it was given.
    if (!pending_.empty()) store(pending_);
}

Text ProfileSettings::readSetting(const Text& section, const Text& key) {
    if (!loaded_) {
        content_ = file_.empty() ? std::string() : loadSettingsFile(file_).bytes;
        loaded_ = true;
    }
    if (pending_.empty()) return valueIn(content_, section, key);
    // Inside a save: the file as the save will leave it.
    bool stored = false;
    return valueIn(withValues(content_, pending_, stored), section, key);
}

void ProfileSettings::writeSetting(const Text& section, const Text& key, const Text& value) {
    if (saveDepth_ > 0) {
        pending_.push_back({section, key, value});
        return;
    }
    store({{section, key, value}});
}

void ProfileSettings::beginSave() { ++saveDepth_; }

void ProfileSettings::endSave() {
    if (saveDepth_ == 0 || --saveDepth_ > 0) return;
    std::vector<ProfileValue> values = std::move(pending_);
    pending_.clear();
    if (!values.empty()) store(values);
}

bool ProfileSettings::store(const std::vector<ProfileValue>& values) {
    if (createFolder_ && !file_.empty()) makePrivateFolders(file_);
    std::string content;
    if (!storeValues(file_, values, calls_, &content)) return false;
    content_ = std::move(content);
    loaded_ = true;
    return true;
}

}  // namespace zandrel
