// Writing a file the user named, so that a write that fails never costs
// them the file they had.
//
// The bytes go to a new file beside the output, named after it and after
// the process (".out.gba.4711.1f3a9c04.tmp"), which takes the output's
// place only on Commit; Discard, the destructor and the signal handler
// below remove it. A device (/dev/null, NUL, a terminal) has no folder to
// write beside it and is written in place, never replaced.
//
// A temporary file that a killed run left behind (SIGKILL, a crash, a
// power cut) is removed by the next run writing the same output, once the
// process its name carries is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zemra {

class OutputFile {
public:
    OutputFile() = default;
    // An output neither committed nor discarded is discarded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens `path` (UTF-8) for writing. Where it names a regular file, or
    // no file yet, the bytes go to a new temporary file in the same folder
    // (through symbolic links, the folder of the file they lead to),
    // created with the permissions a new file gets, or with those of the
    // file it will replace. A device is opened in place; a folder, a FIFO
    // that nobody reads and a read-only file are refused. False when it
    // cannot be opened, with problem() saying why; nothing is changed then.
    bool Open(const std::string& path);
    bool IsOpen() const { return handle_ != kNoHandle; }
    // Whether the output is written in place (a device) instead of beside it.
    bool InPlace() const { return IsOpen() && temporary_.empty(); }
    // Whether Seek moves the position: not on an output that has none (a
    // pipe, a terminal, NUL), which takes its bytes in the order they come.
    bool CanSeek() const { return IsOpen() && seekable_; }

    // Writes at the file position and moves it on. False, with problem()
    // set, when this or an earlier write, seek or cut failed.
    bool Write(const std::uint8_t* data, std::size_t count);
    bool Seek(std::uint64_t position);
    // Cuts the file back to `size` bytes; an output written in place keeps
    // what went to it, which is all such an output can offer.
    bool Truncate(std::uint64_t size);

    // Closes the output and puts the temporary file in the output's place.
    // False when a write, the close or that replacement failed; the
    // temporary file is then removed and the previous output stays. True
    // when nothing was open.
    bool Commit();
    // Gives the output up: closes it and removes the temporary file, so
    // that the previous output, or no file, is what stays.
    void Discard();

    bool Good() const { return IsOpen() && error_ == 0; }
    // Why Open, a write or Commit failed: the output's name and the
    // system's reason, e.g. "out.gba: No space left on device".
    const std::string& problem() const { return problem_; }

private:
    static constexpr std::intptr_t kNoHandle = -1;

    void Fail(int error, const std::string& what = {});
    bool OpenInPlace();
    bool OpenTemporary(bool replacing);
    void CloseHandle();
    void RemoveTemporary();

    std::intptr_t handle_ = kNoHandle;  // a file descriptor, or on Windows a HANDLE
    bool seekable_ = true;              // false for an output without a position
    int error_ = 0;                     // the first failure's errno value
    std::string path_;                  // as the caller named it, for messages
    std::string target_;                // the file that is replaced on Commit
    std::string temporary_;             // empty when written in place
    // The temporary file's name as the system takes it, for the signal
    // handler: it must stay put while the handler may read it.
#ifdef _WIN32
    std::wstring armed_;
#else
    std::string armed_;
#endif
    std::string problem_;
};

// Writes `bytes` to `path` through an OutputFile. Returns the empty text
// on success, otherwise what went wrong, as problem() gives it.
std::string WriteFileReplacing(const std::string& path, const std::uint8_t* bytes, std::size_t size);
inline std::string WriteFileReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return WriteFileReplacing(path, bytes.data(), bytes.size());
}

// For the programs: when a signal arrives that ends the process by default
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGXFSZ, SIGXCPU,
// SIGUSR1 and the rest) while an output is being written, its temporary
// file is removed and the signal then ends the process as it would have.
// Signals that were ignored or had a handler of their own keep them. Call
// once, early.
void RemoveTemporaryOutputOnSignals();

}  // namespace zemra
