#include "rombuild/romoutput.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <random>
#include <system_error>

#include "agiread/filepath.h"
#include "rombuild/outputname.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zemra {

namespace fs = std::filesystem;

namespace {

// The temporary file of the output being written, for the signal handler:
// a path prepared before the file was created, so that the handler has
// nothing to do but remove it. The tools write one output at a time; the
// latest one opened is the one a signal removes.
std::atomic<const fs::path::value_type*> pendingTemporary{nullptr};
static_assert(std::atomic<const fs::path::value_type*>::is_always_lock_free);

std::string SystemReason(int error) { return std::generic_category().message(error); }

#ifdef _WIN32
int CreateNew(const fs::path& path) {
    int handle = -1;
    if (_wsopen_s(&handle, path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _SH_DENYNO,
                  _S_IREAD | _S_IWRITE) != 0)
        return -1;
    return handle;
}

int OpenInPlace(const fs::path& path) {
    int handle = -1;
    if (_wsopen_s(&handle, path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _SH_DENYNO,
                  _S_IREAD | _S_IWRITE) != 0)
        return -1;
    return handle;
}

long long WriteSome(int handle, const std::uint8_t* data, std::size_t count) {
    return _write(handle, data, static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30)));
}

bool SeekTo(int handle, std::streamoff position) { return _lseeki64(handle, position, SEEK_SET) >= 0; }
bool CutTo(int handle, std::streamoff size) { return _chsize_s(handle, size) == 0; }
bool CloseFile(int handle) { return _close(handle) == 0; }
void RemoveFile(const fs::path::value_type* path) { _wunlink(path); }
bool MayWrite(const fs::path& path) { return (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY) == 0; }
void KeepAttributes(int, const fs::path&) {}

// MoveFileEx replaces an existing file, which a plain rename on Windows
// refuses to do. A file that another program holds open cannot be replaced.
bool ReplaceFile(const fs::path& from, const fs::path& to, std::string& reason) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED)
        reason = "cannot replace it: the file is open in another program, or read-only";
    else
        reason = "cannot replace it: " + std::system_category().message(static_cast<int>(error));
    return false;
}
#else
int CreateNew(const fs::path& path) {
    int handle = -1;
    // 0666 as for any new file: the user's umask takes its part.
    do {
        handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (handle < 0 && errno == EINTR);
    return handle;
}

int OpenInPlace(const fs::path& path) {
    int handle = -1;
    do {
        handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    } while (handle < 0 && errno == EINTR);
    return handle;
}

long long WriteSome(int handle, const std::uint8_t* data, std::size_t count) { return ::write(handle, data, count); }
bool SeekTo(int handle, std::streamoff position) { return ::lseek(handle, position, SEEK_SET) >= 0; }
bool CutTo(int handle, std::streamoff size) { return ::ftruncate(handle, size) == 0; }
bool CloseFile(int handle) { return ::close(handle) == 0; }
void RemoveFile(const fs::path::value_type* path) { ::unlink(path); }
bool MayWrite(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0; }

// The new image takes the place of the old one and keeps what the user set
// on it: its permission bits (not set-user-ID and the like, which an image
// has no use for) and, where the system allows it, its owner and group.
void KeepAttributes(int handle, const fs::path& previous) {
    struct stat status {};
    if (::stat(previous.c_str(), &status) != 0) return;
    if (::fchown(handle, status.st_uid, status.st_gid) != 0) {
        // Not the owner: the new file stays the writer's own.
    }
    ::fchmod(handle, status.st_mode & 0777);
}

bool ReplaceFile(const fs::path& from, const fs::path& to, std::string& reason) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    reason = "cannot replace it: " + SystemReason(errno);
    return false;
}
#endif

// ".out.gba.1f3a9c04.tmp" beside out.gba: hidden, and named after the
// output should one ever be left behind by a crash.
fs::path TemporaryName(const fs::path& target, std::uint32_t random) {
    static const char kDigits[] = "0123456789abcdef";
    std::string suffix = ".";
    for (int shift = 28; shift >= 0; shift -= 4) suffix += kDigits[(random >> shift) & 0xF];
    suffix += ".tmp";
    std::string name = Utf8FromPath(target.filename());
    if (name.size() > 200) name = "zemra-output";
    return target.parent_path() / PathFromUtf8("." + name + suffix);
}

#ifndef _WIN32
// Holds off the signals that remove the temporary file while it is being
// created and armed, so that none can come between the two.
class SignalHold {
public:
    SignalHold() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &saved_);
    }
    ~SignalHold() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

private:
    sigset_t saved_{};
};
#else
struct SignalHold {};
#endif

extern "C" void RemoveTemporaryAndRaise(int signal) {
    const fs::path::value_type* path = pendingTemporary.load();
    if (path != nullptr) RemoveFile(path);
#ifdef _WIN32
    std::signal(signal, SIG_DFL);
#endif
    // The default action was restored when the handler was entered; the
    // signal, raised again, ends the process once the handler returns.
    std::raise(signal);
}

}  // namespace

RomOutput::RomOutput() : buffer_(new std::uint8_t[kBufferSize]) {}

RomOutput::~RomOutput() { Discard(); }

void RomOutput::Fail(int error, const std::string& what) {
    if (error_ != 0) return;
    error_ = error != 0 ? error : EIO;
    problem_ = path_ + ": " + (what.empty() ? SystemReason(error_) : what);
}

bool RomOutput::OpenTemporary(const fs::path& target, bool replacing) {
    std::random_device device;
    std::mt19937 random(device());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = TemporaryName(target, static_cast<std::uint32_t>(random()));
        [[maybe_unused]] SignalHold hold;
        int handle = CreateNew(candidate);
        if (handle < 0) {
            const int failure = errno;
            if (failure == EEXIST) continue;
            Fail(failure, "cannot create a file in " + Utf8FromPath(target.parent_path()) + ": " + SystemReason(failure));
            return false;
        }
        temporary_ = candidate;
        pendingTemporary.store(temporary_.c_str());
        handle_ = handle;
        if (replacing) KeepAttributes(handle_, target);
        return true;
    }
    Fail(EEXIST, "cannot create a file in " + Utf8FromPath(target.parent_path()) + ": " + SystemReason(EEXIST));
    return false;
}

bool RomOutput::Open(const std::string& path) {
    Discard();
    path_ = path;
    error_ = 0;
    problem_.clear();
    used_ = 0;
    position_ = 0;
    if (path.empty()) {
        Fail(ENOENT);
        return false;
    }
    // The system follows the links to what the name stands for; only a
    // regular file or a new one is replaced through a folder, and the links
    // of /dev/stdout and the like lead to no folder at all.
    const fs::path named = PathFromUtf8(path);
    std::error_code error;
    const fs::file_status status = fs::status(named, error);
    const bool exists = !error && fs::exists(status);
#ifdef _WIN32
    const bool device = IsWindowsDevice(named);
#else
    const bool device = false;
#endif
    bool opened = false;
    if (exists && fs::is_directory(status)) {
        Fail(EISDIR, "is a folder");
    } else if (device || (exists && !fs::is_regular_file(status))) {
        handle_ = OpenInPlace(named);
        if (handle_ < 0) Fail(errno);
        opened = handle_ >= 0;
    } else if (exists && !MayWrite(named)) {
        // Replacing the file would get round the permission the user took away.
        Fail(EACCES);
    } else {
        target_ = ResolveOutputTarget(path);
        opened = OpenTemporary(target_, exists);
    }
    return opened;
}

void RomOutput::WriteThrough(const std::uint8_t* data, std::size_t count) {
    std::size_t done = 0;
    while (IsOpen() && error_ == 0 && done < count) {
        long long wrote = WriteSome(handle_, data + done, count - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            Fail(wrote < 0 ? errno : EIO);
            break;
        }
        done += static_cast<std::size_t>(wrote);
    }
    position_ += static_cast<std::streamoff>(count);
}

void RomOutput::FlushBuffer() {
    WriteThrough(buffer_.get(), used_);
    used_ = 0;
}

void RomOutput::WriteBytes(const std::uint8_t* data, std::size_t count) {
    // A game's packed resources are megabytes in one piece: they go to the
    // file as they are instead of through the buffer.
    if (count >= kBufferSize) {
        FlushBuffer();
        WriteThrough(data, count);
        return;
    }
    if (count > kBufferSize - used_) FlushBuffer();
    std::copy_n(data, count, buffer_.get() + used_);
    used_ += count;
}

void RomOutput::Seek(std::streamoff position) {
    FlushBuffer();
    if (!IsOpen() || error_ != 0) return;
    if (!SeekTo(handle_, position)) {
        Fail(errno);
        return;
    }
    position_ = position;
}

void RomOutput::Truncate(std::streamoff size) {
    FlushBuffer();
    // Only a regular file can be cut; for anything else the bytes stay where
    // they went, which is all such an output can offer.
    if (IsOpen() && error_ == 0 && !temporary_.empty() && !CutTo(handle_, size)) Fail(errno);
    Seek(size);
}

void RomOutput::CloseHandle() {
    if (handle_ < 0) return;
    if (!CloseFile(handle_)) Fail(errno);
    handle_ = -1;
}

void RomOutput::RemoveTemporary() {
    if (temporary_.empty()) return;
    std::error_code error;
    fs::remove(temporary_, error);
    pendingTemporary.store(nullptr);
    temporary_.clear();
}

bool RomOutput::Close() {
    if (!IsOpen()) return true;
    FlushBuffer();
    CloseHandle();
    if (error_ == 0 && !temporary_.empty()) {
        std::string reason;
        if (ReplaceFile(temporary_, target_, reason)) {
            // Disarmed only now: a signal before the rename still removes
            // the temporary file, one after it finds nothing to remove.
            pendingTemporary.store(nullptr);
            temporary_.clear();
        } else {
            Fail(EIO, reason);
        }
    }
    RemoveTemporary();
    return error_ == 0;
}

void RomOutput::Discard() {
    CloseHandle();
    RemoveTemporary();
    used_ = 0;
}

// Both go to the stream as one piece: the tables of a game block are
// thousands of 32-bit values.
void PutLE16(std::uint16_t value, RomOutput& out) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
    out.WriteBytes(bytes, sizeof bytes);
}

void PutLE32(std::uint32_t value, RomOutput& out) {
    std::uint8_t bytes[4];
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    out.WriteBytes(bytes, sizeof bytes);
}

void RemoveTemporaryOutputOnSignals() {
#ifdef _WIN32
    for (int signal : {SIGINT, SIGTERM}) {
        auto previous = std::signal(signal, RemoveTemporaryAndRaise);
        if (previous == SIG_IGN) std::signal(signal, SIG_IGN);
    }
#else
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction removing {};
        removing.sa_handler = RemoveTemporaryAndRaise;
        sigemptyset(&removing.sa_mask);
        removing.sa_flags = SA_RESETHAND;
        sigaction(signal, &removing, nullptr);
    }
#endif
}

}  // namespace zemra
