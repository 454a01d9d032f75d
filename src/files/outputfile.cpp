#include "files/outputfile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <random>

#include "files/filepath.h"
#include "files/folders.h"
#include "files/samefile.h"
#include "files/systemerror.h"
#include "files/systemopen.h"

#ifdef _WIN32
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

#ifdef _WIN32
using NativeChar = wchar_t;
#else
using NativeChar = char;
#endif

// The temporary file of the output being written, for the signal handler:
// a name prepared before the file was created, so that the handler has
// nothing to do but remove it. The programs write one output at a time;
// the latest one opened is the one a signal removes.
std::atomic<const NativeChar*> pendingTemporary{nullptr};
static_assert(std::atomic<const NativeChar*>::is_always_lock_free);

#ifdef _WIN32
HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::wstring NativeName(const std::string& path) { return SystemPath(PathFromUtf8(path)); }

int LastErrno() { return ErrnoFromWindowsError(GetLastError()); }

std::intptr_t Create(const std::string& path, DWORD disposition) {
    HANDLE handle = OpenForWriting(NativeName(path), disposition);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = LastErrno();
        return -1;
    }
    return reinterpret_cast<std::intptr_t>(handle);
}

std::intptr_t CreateNew(const std::string& path) { return Create(path, CREATE_NEW); }
std::intptr_t OpenDevice(const std::string& path) { return Create(path, OPEN_EXISTING); }

// A character device (NUL, CON) or a pipe has no position.
bool HasPosition(std::intptr_t handle) { return GetFileType(AsHandle(handle)) == FILE_TYPE_DISK; }

long long WriteSome(std::intptr_t handle, const std::uint8_t* data, std::size_t count) {
    DWORD wrote = 0;
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    if (!WriteFile(AsHandle(handle), data, piece, &wrote, nullptr)) {
        errno = LastErrno();
        return -1;
    }
    return wrote;
}

bool SeekTo(std::intptr_t handle, std::uint64_t position) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(position);
    if (SetFilePointerEx(AsHandle(handle), at, nullptr, FILE_BEGIN)) return true;
    errno = LastErrno();
    return false;
}

bool CutTo(std::intptr_t handle, std::uint64_t size) {
    if (SeekTo(handle, size) && SetEndOfFile(AsHandle(handle))) return true;
    errno = LastErrno();
    return false;
}

bool CloseFile(std::intptr_t handle) {
    if (::CloseHandle(AsHandle(handle))) return true;
    errno = LastErrno();
    return false;
}

void RemoveNative(const NativeChar* path) { DeleteFileW(path); }

bool MayWrite(const std::string& path) {
    return (GetFileAttributesW(NativeName(path).c_str()) & FILE_ATTRIBUTE_READONLY) == 0;
}

void KeepAttributes(std::intptr_t, const std::string&) {}

// MoveFileEx replaces an existing file, which a plain rename on Windows
// refuses to do. A file that another program holds open cannot be replaced.
bool ReplaceWith(const std::string& from, const std::string& to, std::string& reason) {
    if (MoveFileExW(NativeName(from).c_str(), NativeName(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED)
        reason = "cannot replace it: the file is open in another program, or read-only";
    else
        reason = "cannot replace it: " + SystemReason(ErrnoFromWindowsError(error));
    return false;
}

unsigned long OwnProcess() { return GetCurrentProcessId(); }

bool ProcessIsGone(unsigned long id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    ::CloseHandle(process);
    return ended;
}

bool MayRemoveStale(const std::string&) { return true; }
#else
std::string NativeName(const std::string& path) { return path; }

// 0666 as for any new file: the user's umask takes its part.
std::intptr_t CreateNew(const std::string& path) {
    return OpenRetrying(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// A FIFO that nobody reads is refused (ENXIO) rather than waited on.
std::intptr_t OpenDevice(const std::string& path) {
    return OpenWithoutWaiting(path, O_WRONLY | O_CLOEXEC | O_NOCTTY);
}

// A pipe, a socket or a terminal has no position; /dev/null has one.
bool HasPosition(std::intptr_t handle) { return ::lseek(static_cast<int>(handle), 0, SEEK_CUR) >= 0; }

long long WriteSome(std::intptr_t handle, const std::uint8_t* data, std::size_t count) {
    return ::write(static_cast<int>(handle), data, count);
}
bool SeekTo(std::intptr_t handle, std::uint64_t position) {
    return ::lseek(static_cast<int>(handle), static_cast<off_t>(position), SEEK_SET) >= 0;
}
bool CutTo(std::intptr_t handle, std::uint64_t size) {
    return ::ftruncate(static_cast<int>(handle), static_cast<off_t>(size)) == 0;
}
bool CloseFile(std::intptr_t handle) { return ::close(static_cast<int>(handle)) == 0; }
void RemoveNative(const NativeChar* path) { ::unlink(path); }
bool MayWrite(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

// The new file takes the place of the old one and keeps what the user set
// on it: its permission bits (not set-user-ID and the like, which an
// output has no use for) and, where the system allows it, its owner and
// group.
void KeepAttributes(std::intptr_t handle, const std::string& previous) {
    struct stat status {};
    if (::stat(previous.c_str(), &status) != 0) return;
    if (::fchown(static_cast<int>(handle), status.st_uid, status.st_gid) != 0) {
        // Not the owner: the new file stays the writer's own.
    }
    ::fchmod(static_cast<int>(handle), status.st_mode & 0777);
}

bool ReplaceWith(const std::string& from, const std::string& to, std::string& reason) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    reason = "cannot replace it: " + SystemReason(errno);
    return false;
}

unsigned long OwnProcess() { return static_cast<unsigned long>(::getpid()); }

bool ProcessIsGone(unsigned long id) {
    if (id == 0 || id > 0x7FFFFFFFul) return false;
    return ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
}

// Only a regular file of this user's: nothing else is a file this program made.
bool MayRemoveStale(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}
#endif

std::string Hex8(std::uint32_t value) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
    return text;
}

// ".out.gba." before the process and the random part, ".tmp" after:
// hidden, and named after the output should one ever be left behind.
std::string TemporaryPrefix(const fs::path& target) {
    std::string name = Utf8FromPath(target.filename());
    if (name.size() > 200) name = "zemra-output";
    return "." + name + ".";
}

std::string TemporaryName(const fs::path& target, std::uint32_t random) {
    const std::string name = TemporaryPrefix(target) + std::to_string(OwnProcess()) + "." + Hex8(random) + ".tmp";
    return Utf8FromPath(target.parent_path() / PathFromUtf8(name));
}

// The process number of a temporary name of `prefix`: "<digits>.<8 hex
// digits>.tmp" after it. None (0) for any other name.
unsigned long StaleProcess(const std::string& entry, const std::string& prefix) {
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string rest = entry.substr(prefix.size());
    const std::size_t point = rest.find('.');
    if (point == 0 || point == std::string::npos || point > 10 || rest.size() != point + 1 + 8 + 4 ||
        rest.compare(point + 9, 4, ".tmp") != 0)
        return 0;
    unsigned long id = 0;
    for (std::size_t i = 0; i < point; ++i) {
        if (rest[i] < '0' || rest[i] > '9') return 0;
        id = id * 10 + static_cast<unsigned long>(rest[i] - '0');
    }
    for (std::size_t i = point + 1; i < point + 9; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(rest[i]))) return 0;
    return id;
}

// Temporary files of this output whose process has ended: left by a run
// that was killed before it could remove its own.
void RemoveStaleTemporaries(const fs::path& target) {
    const std::string folder = Utf8FromPath(target.parent_path());
    const std::string prefix = TemporaryPrefix(target);
    std::vector<FolderEntry> entries;
    ListFolder(folder, entries);
    for (const FolderEntry& entry : entries) {
        const unsigned long process = StaleProcess(entry.name, prefix);
        if (process == 0 || process == OwnProcess() || !ProcessIsGone(process)) continue;
        const std::string path = Utf8FromPath(target.parent_path() / PathFromUtf8(entry.name));
        if (MayRemoveStale(path)) RemoveFile(path);
    }
}

// The signals whose default action ends the process, SIGKILL aside, which
// cannot be caught.
std::vector<int> TerminatingSignals() {
    std::vector<int> signals = {SIGINT, SIGTERM, SIGABRT, SIGFPE, SIGILL, SIGSEGV};
#ifdef _WIN32
    signals.push_back(SIGBREAK);
#else
    for (int signal : {SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGBUS, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ,
                       SIGVTALRM, SIGPROF})
        signals.push_back(signal);
#ifdef SIGPOLL
    signals.push_back(SIGPOLL);
#endif
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
#endif
    return signals;
}

#ifndef _WIN32
// Holds off the signals that remove the temporary file while it is being
// created and armed, so that none can come between the two.
class SignalHold {
public:
    SignalHold() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : TerminatingSignals())
            if (signal != SIGSEGV && signal != SIGBUS && signal != SIGFPE && signal != SIGILL) sigaddset(&held, signal);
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
    const NativeChar* path = pendingTemporary.load();
    if (path != nullptr) RemoveNative(path);
#ifdef _WIN32
    std::signal(signal, SIG_DFL);
#endif
    // The default action was restored when the handler was entered; the
    // signal, raised again, ends the process once the handler returns.
    std::raise(signal);
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Fail(int error, const std::string& what) {
    if (error_ != 0) return;
    error_ = error != 0 ? error : EIO;
    problem_ = path_ + ": " + (what.empty() ? SystemReason(error_) : what);
}

bool OutputFile::OpenInPlace() {
    handle_ = OpenDevice(path_);
    if (handle_ == kNoHandle) {
        Fail(errno);
        return false;
    }
    seekable_ = HasPosition(handle_);
    return true;
}

bool OutputFile::OpenTemporary(bool replacing) {
    const fs::path target = PathFromUtf8(target_);
    RemoveStaleTemporaries(target);
    std::random_device device;
    std::mt19937 random(device());
    const std::string folder = Utf8FromPath(target.parent_path());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = TemporaryName(target, static_cast<std::uint32_t>(random()));
        [[maybe_unused]] SignalHold hold;
        std::intptr_t handle = CreateNew(candidate);
        if (handle == kNoHandle) {
            const int failure = errno;
            if (failure == EEXIST) continue;
            Fail(failure, "cannot create a file in " + folder + ": " + SystemReason(failure));
            return false;
        }
        temporary_ = candidate;
        armed_ = NativeName(candidate);
        pendingTemporary.store(armed_.c_str());
        handle_ = handle;
        if (replacing) KeepAttributes(handle_, target_);
        return true;
    }
    Fail(EEXIST, "cannot create a file in " + folder + ": " + SystemReason(EEXIST));
    return false;
}

bool OutputFile::Open(const std::string& path) {
    Discard();
    path_ = path;
    error_ = 0;
    problem_.clear();
    target_.clear();
    seekable_ = true;
    if (path.empty()) {
        Fail(ENOENT);
        return false;
    }
    // The system follows the links to what the name stands for; only a
    // regular file or a new one is replaced through a folder, and the links
    // of /dev/stdout and the like lead to no folder at all.
    const FileKind kind = KindOfFile(path);
    if (kind == FileKind::FOLDER) {
        Fail(EISDIR, "is a folder");
        return false;
    }
    if (kind == FileKind::OTHER) return OpenInPlace();
    if (kind == FileKind::REGULAR && !MayWrite(path)) {
        // Replacing the file would get round the permission the user took away.
        Fail(EACCES);
        return false;
    }
    target_ = Utf8FromPath(ResolveOutputTarget(path));
    return OpenTemporary(kind == FileKind::REGULAR);
}

bool OutputFile::Write(const std::uint8_t* data, std::size_t count) {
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
    return Good();
}

bool OutputFile::Seek(std::uint64_t position) {
    if (!Good()) return false;
    // An output without a position (a pipe, a terminal, NUL) takes the
    // bytes in the order they come.
    if (!seekable_) return true;
    if (!SeekTo(handle_, position)) Fail(errno);
    return Good();
}

bool OutputFile::Truncate(std::uint64_t size) {
    if (Good() && !temporary_.empty() && !CutTo(handle_, size)) Fail(errno);
    return Seek(size);
}

void OutputFile::CloseHandle() {
    if (handle_ == kNoHandle) return;
    if (!CloseFile(handle_)) Fail(errno);
    handle_ = kNoHandle;
}

void OutputFile::RemoveTemporary() {
    if (temporary_.empty()) return;
    RemoveFile(temporary_);
    pendingTemporary.store(nullptr);
    temporary_.clear();
}

bool OutputFile::Commit() {
    if (!IsOpen()) return error_ == 0;
    CloseHandle();
    if (error_ == 0 && !temporary_.empty()) {
        std::string reason;
        if (ReplaceWith(temporary_, target_, reason)) {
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

void OutputFile::Discard() {
    CloseHandle();
    RemoveTemporary();
}

std::string WriteFileReplacing(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    OutputFile file;
    if (file.Open(path) && file.Write(bytes, size) && file.Commit()) return "";
    std::string problem = file.problem();
    file.Discard();
    return problem;
}

void RemoveTemporaryOutputOnSignals() {
#ifdef _WIN32
    for (int signal : TerminatingSignals()) {
        auto previous = std::signal(signal, RemoveTemporaryAndRaise);
        if (previous != SIG_DFL && previous != SIG_ERR) std::signal(signal, previous);
    }
#else
    for (int signal : TerminatingSignals()) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0) continue;
        // Ignored, or caught by someone else (a sanitizer's report of a
        // crash, say): left as it is.
        if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) continue;
        struct sigaction removing {};
        removing.sa_handler = RemoveTemporaryAndRaise;
        sigemptyset(&removing.sa_mask);
        removing.sa_flags = SA_RESETHAND;
        sigaction(signal, &removing, nullptr);
    }
#endif
}

}  // namespace zemra
