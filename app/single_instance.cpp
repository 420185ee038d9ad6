#include "app/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace zandrel {

namespace fs = std::filesystem;

namespace {

constexpr char kRequestHeader[] = "zandrel start 1\n";
// The most a request holds: the header and a token (tokens are short).
constexpr std::size_t kLongestRequest = 4096;
// How long a later start waits for the running program to answer.
constexpr int kAnswerWaitMs = 3000;
// How long the running program waits for a connected start's request.
constexpr int kRequestWaitMs = 500;

bool socketAddress(const fs::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string& name = path.native();
    if (name.empty() || name.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    return true;
}

int newSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads until the other end has finished writing (or closed), up to
// timeoutMs in all; false on a timeout or an error.
bool readToEnd(int fd, std::string& out, int timeoutMs, std::size_t largest) {
    char buf[512];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buf, static_cast<std::size_t>(n));
        if (out.size() > largest) return false;
    }
}

// Hands the start to the program listening on the socket: true once it has
// answered (its window is forward).
bool handStart(int fd, const std::string& token) {
    std::string request = kRequestHeader;
    request += token;
    request += '\n';
    if (!writeAll(fd, request) || ::shutdown(fd, SHUT_WR) != 0) return false;
    std::string answer;
    return readToEnd(fd, answer, kAnswerWaitMs, 64) && answer == "ok\n";
}

std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

fs::path startSocketPath(const fs::path& settingsFile) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/' || settingsFile.empty()) return {};
    // The settings file as one path, whichever way it was reached.
    std::error_code ec;
    fs::path file = fs::weakly_canonical(fs::absolute(settingsFile, ec), ec);
    if (ec) file = settingsFile;
    char name[40];
    std::snprintf(name, sizeof name, "zandrel-%016llx.socket", static_cast<unsigned long long>(fnv1a(file.native())));
    return fs::path(runtime) / name;
}

StartClaim claimStart(const fs::path& settingsFile, const std::string& activationToken) {
    StartClaim claim;
    const fs::path path = startSocketPath(settingsFile);
    sockaddr_un address{};
    if (!socketAddress(path, address)) return claim;
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = newSocket();
        if (fd < 0) return claim;
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            ::chmod(path.c_str(), 0600);
            if (::listen(fd, 8) == 0 && ::fcntl(fd, F_SETFL, O_NONBLOCK) == 0) {
                claim.listener = StartListener(fd, path);
                return claim;
            }
            ::close(fd);
            ::unlink(path.c_str());
            return claim;
        }
        if (errno != EADDRINUSE) {
            ::close(fd);
            return claim;
        }
        // Someone's socket: a running program's, or one a program that
        // was killed left behind.
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            const bool handed = handStart(fd, activationToken);
            ::close(fd);
            claim.handed = handed;
            return claim;  // not answered: a window of its own, not listening
        }
        const int error = errno;
        ::close(fd);
        if (error != ECONNREFUSED) return claim;
        ::unlink(path.c_str());  // no program behind it: in its place
    }
    return claim;
}

StartListener::StartListener(int fd, fs::path path) : fd_(fd), path_(std::move(path)) {
    struct stat info {};
    if (::lstat(path_.c_str(), &info) == 0) {
        device_ = info.st_dev;
        inode_ = info.st_ino;
    }
}

StartListener::StartListener(StartListener&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), device_(other.device_), inode_(other.inode_) {}

StartListener& StartListener::operator=(StartListener&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        device_ = other.device_;
        inode_ = other.inode_;
    }
    return *this;
}

StartListener::~StartListener() { close(); }

void StartListener::close() {
    if (fd_ < 0) return;
    // The socket's file goes only while it is still this program's.
    struct stat info {};
    if (::lstat(path_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_) ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

std::optional<StartListener::Request> StartListener::takeRequest() {
    if (fd_ < 0) return std::nullopt;
    const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return std::nullopt;
    // Only this user's programs may raise the window.
    ucred peer{};
    socklen_t length = sizeof peer;
    std::string request;
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::geteuid() ||
        !readToEnd(connection, request, kRequestWaitMs, kLongestRequest) || request.rfind(kRequestHeader, 0) != 0 ||
        request.back() != '\n') {
        ::close(connection);
        return std::nullopt;
    }
    Request taken;
    taken.connection = connection;
    taken.token = request.substr(sizeof kRequestHeader - 1, request.size() - sizeof kRequestHeader);
    return taken;
}

void StartListener::answered(const Request& request) {
    writeAll(request.connection, "ok\n");
    ::close(request.connection);
}

}  // namespace zandrel
