// One window for one settings file: a start while the program already runs
// over the same settings file hands itself to the running program, which
// brings its window forward, and ends. Plain POSIX: a UNIX socket in
// $XDG_RUNTIME_DIR named after the settings file, so that the check costs a
// few system calls at start.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zandrel {

// The listening end of the first start, held for the rest of the run; the
// socket's file goes with it.
class StartListener {
public:
    StartListener() = default;
    StartListener(int fd, std::filesystem::path path);
    StartListener(StartListener&& other) noexcept;
    StartListener& operator=(StartListener&& other) noexcept;
    StartListener(const StartListener&) = delete;
    StartListener& operator=(const StartListener&) = delete;
    ~StartListener();

    // -1 when there is none (no runtime folder, say): every start then has
    // a window of its own, as before.
    int fd() const { return fd_; }

    // A later start's request, taken from the socket once it is readable:
    // the activation token it was given (Wayland's XDG_ACTIVATION_TOKEN or
    // X's DESKTOP_STARTUP_ID, empty for none); nothing for a connection that
    // was no such request. The later start ends once this connection is
    // closed by answered().
    struct Request {
        int connection = -1;
        std::string token;
    };
    std::optional<Request> takeRequest();
    // The window is forward: the later start may end.
    static void answered(const Request& request);

private:
    // Stops listening; the socket's file goes.
    void close();

    int fd_ = -1;
    std::filesystem::path path_;
    // The socket's file as bound, to tell it from one that took its place.
    unsigned long long device_ = 0, inode_ = 0;
};

// The socket that stands for a settings file: in the runtime folder, named
// after the file's path; empty without a runtime folder or a settings file.
std::filesystem::path startSocketPath(const std::filesystem::path& settingsFile);

struct StartClaim {
    // Handed: a running program took this start (it exits 0); otherwise
    // this one runs, listening for later starts where it could.
    bool handed = false;
    StartListener listener;
};

// Claims the start over the settings file, or hands it, with the
// activation token, to the program that runs over it. A running program
// that does not answer within a few seconds keeps its own window and this
// start opens one too.
StartClaim claimStart(const std::filesystem::path& settingsFile, const std::string& activationToken);

}  // namespace zandrel
