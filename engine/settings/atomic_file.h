// A small file read whole and written whole, so that a reader or a crash
// sees either the old content or the new, never a part of it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace zandrel {

// The system calls through which a write reaches the disk. An empty entry
// stands for the real call; tests fill one in to act out a full disk, a
// folder that refuses new files, a file system without unnamed files, or a
// program killed half-way.
//
// Every name is one in the folder that dirFd holds open: the folder is
// opened once and never looked up by its path again. open (openat) serves
// both ways of making the new file: an unnamed one in the folder (flags hold
// O_TMPFILE, name is "."), and a named temporary file when the file system
// has no unnamed ones (flags hold O_CREAT); and, without either flag, the
// opening of the file itself for a rewrite in place. link gives the unnamed
// file (by its descriptor) its temporary name in the folder. allocate
// reserves the disk space of the first size bytes of a file that is
// rewritten in place, before anything in it is changed (fallocate keeping
// the size), and truncate cuts that file to its new length. Each call
// returns -1 and sets errno when it fails.
struct WriteCalls {
    std::function<int(int dirFd, const char* name, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd, int dirFd, const char* to)> link;
    std::function<int(int dirFd, const char* from, const char* to)> rename;
    std::function<int(int fd, off_t size)> allocate;
    std::function<int(int fd, off_t size)> truncate;
};

// A file as it was read.
struct LoadedFile {
    // Oversized: larger than the most that was asked for; bytes holds that
    // much of its start.
    enum class Status { Missing, Read, Oversized, Unreadable };
    Status status = Status::Missing;
    std::string bytes;  // empty unless Read or Oversized
    struct stat info {};
    // The path is a symbolic link: what was read is the file it names
    // (Missing when it names none).
    bool link = false;
};

// The file's bytes, read up to one byte beyond `largest`: a huge file (a
// sparse one of gigabytes, say) costs no more time or memory than a small
// one. A symbolic link is read through. A FIFO or any other file that is no
// regular file is Unreadable, and never waited on; so is a chain of links
// that does not end.
LoadedFile loadFile(const std::filesystem::path& file, std::size_t largest);

// How a write of a whole file ended.
enum class WriteOutcome {
    Written,
    FolderRefuses,  // the folder takes no new file, or not in that name's place
    DiskFull,       // no space left on the file system, or the user's quota
    NotAFile,       // a folder or a device has the name
    Failed,         // any other error of the system
};

// Makes file hold bytes: a new file in the same folder (unnamed until it is
// whole and on the disk, where the file system allows) that then takes the
// name's place by a rename, so a failed, refused or killed write leaves
// what was there whole, and no temporary file of its own behind. A regular
// file there gives the new one its read and write permissions; a symbolic
// link there is itself replaced, and the file it names is never opened.
// Temporary files that earlier writes of processes no longer running left
// in the folder are removed first.
WriteOutcome writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                 const WriteCalls& calls = {});

// Makes file hold bytes as writeFileAtomically does, keeping all the
// permission bits and the owner as well where the user may set it; old is
// the file as it was read. A file
// that holds them already is left alone.
//
// Where the folder takes no new file (the user may not write it, or it is a
// sticky folder and the file another user's) but the regular file there
// (no link) may be written, it is rewritten in place instead, so that
// whatever moment a kill comes at, the file holds the old text or the new:
// once the disk space is reserved (a full disk leaves the file as it was),
// the bytes that change are written in one write, the new text padded with
// blanks to the old length when it is shorter (blanks at the end of the last
// line, or a blank line, read as nothing), and only once that is on the disk
// is the file cut to the new text's length.
//
// False when the file does not hold bytes afterwards.
bool replaceContent(const std::filesystem::path& file, std::string_view bytes, const LoadedFile& old,
                    const WriteCalls& calls);

// Creates the missing folders above file, each private to the user.
void makePrivateFolders(const std::filesystem::path& file);

}  // namespace zandrel
