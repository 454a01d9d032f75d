#include "files/standardstreams.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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
        int null = ::open("/dev/null", O_RDWR | O_NOCTTY);
        if (null >= 0 && null != stream) {
            ::dup2(null, stream);
            ::close(null);
        }
#endif
    }
}

}  // namespace zemra
