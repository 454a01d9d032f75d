#include "files/standardstreams.h"

#include "files/systemopen.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#endif

namespace zemra {

void OpenClosedStandardStreams() {
    for (int stream = 0; stream <= 2; ++stream) {
#ifdef _WIN32
        if (_get_osfhandle(stream) != -1) continue;
        int null = -1;
        if (_sopen_s(&null, "NUL", _O_RDWR | _O_BINARY, _SH_DENYNO, 0) != 0) continue;
        if (null != stream) {
            _dup2(null, stream);
            _close(null);
        }
#else
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is this one, the lower ones being open.
        // Without O_CLOEXEC: when it is itself the stream, it must stay
        // open in the programs this one starts.
        int null = OpenRetrying("/dev/null", O_RDWR | O_NOCTTY);
        if (null >= 0 && null != stream) {
            ::dup2(null, stream);
            ::close(null);
        }
#endif
    }
}

bool WriteAnswer(const std::string& text) {
#ifdef _WIN32
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if ((!out || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS))
        out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (!out || out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    return WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
#else
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
#endif
}

}  // namespace zemra
