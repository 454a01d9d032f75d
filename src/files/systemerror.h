// The system's reasons for a failed file call, as the user reads them: the
// C library's texts ("No such file or directory"), on Windows too, where
// the Win32 calls give error codes of their own.
#pragma once

#include <string>
#include <system_error>

namespace zemra {

inline std::string SystemReason(int error) { return std::generic_category().message(error); }

#ifdef _WIN32
// The errno value that stands for a Win32 error code (GetLastError).
int ErrnoFromWindowsError(unsigned long error);
#endif

}  // namespace zemra
