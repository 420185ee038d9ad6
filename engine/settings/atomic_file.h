// A small file read whole and written whole, so that a reader or a crash
// sees either the old content or the new, never a part of it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zandrel {

// The system calls through which a write reaches the disk. An empty entry
// stands for the real call; tests fill one in to act out a full disk, a
// folder that refuses new files, a file system without unnamed files, or a
// program killed half-way.
//
// open serves both ways of making the new file: an unnamed one in the
// folder (flags hold O_TMPFILE, path is the folder), and a named temporary
// file when the file system has no unnamed ones (flags hold O_CREAT); and,
// without either flag, the opening of the file itself for a rewrite in
// place. link gives the unnamed file (by its descriptor) its temporary name
// in the folder. allocate reserves the disk space of the first size bytes of
// a file that is rewritten in place, before anything in it is changed
// (fallocate keeping the size; the call returns -1 and sets errno).
struct WriteCalls {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd, const char* to)> link;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(int fd, off_t size)> allocate;
};

// A file as it was read.
struct LoadedFile {
    // Oversized: larger than the most that was asked for; bytes holds that
    // much of its start.
    enum class Status { Missing, Read, Oversized, Unreadable };
    Status status = Status::Missing;
    std::string bytes;  // empty unless Read or Oversized
    struct stat info {};
};

// The file's bytes, read up to one byte beyond `largest`: a huge file (a
// sparse one of gigabytes, say) costs no more time or memory than a small
// one. A FIFO or any other file that is no regular file is Unreadable, and
// never waited on.
LoadedFile loadFile(const std::filesystem::path& file, std::size_t largest);

// The file a path names once every symbolic link on it is followed, whether
// that file exists or not (a dangling link names the file it would create);
// nothing for a loop or too long a chain.
std::optional<std::filesystem::path> linkTarget(const std::filesystem::path& file);

// Makes target (no symbolic link) hold bytes; old is target as it was read.
// A file that holds them already is left alone.
//
// The new content goes to a new file in the same folder (unnamed until it is
// whole and on the disk, where the file system allows), with the old file's
// owner and permissions, which then replaces the old one by a rename: a
// failed or killed write leaves the old file whole, and no temporary file
// of its own behind. Temporary files that earlier writes of processes no
// longer running left in the folder are removed first.
//
// Where the folder takes no new file (the user may not write it, or it is a
// sticky folder and the file another user's) but the file exists, it is
// rewritten in place instead: once the disk space is reserved (a full disk
// leaves the file as it was), the whole content in one write, then cut to
// its length and flushed to the disk.
//
// False when the file does not hold bytes afterwards.
bool replaceContent(const std::filesystem::path& target, std::string_view bytes, const LoadedFile& old,
                    const WriteCalls& calls);

// Creates the missing folders above file, each private to the user.
void makePrivateFolders(const std::filesystem::path& file);

}  // namespace zandrel
