// The system calls that open a name, in one place for the layer's readers,
// writers and questions, so that each way of opening is written once: how
// a signal's interruption is taken, how a FIFO is kept from waiting, how a
// name is looked at without being read.
#pragma once

#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zemra {

#ifdef _WIN32
// Opens `systemName` (a name from SystemPath) for no access at all, which
// every file, folder and device allows, so that it can be asked what it is
// without any of the effects that opening a device for reading may have;
// folders need the backup semantics flag. INVALID_HANDLE_VALUE when it
// cannot be.
HANDLE OpenForQuery(const std::wstring& systemName);

// Opens an existing `systemName` for reading, sharing it with every other
// reader, writer and deleter, as a C library open would.
HANDLE OpenForReading(const std::wstring& systemName);

// Opens `systemName` for writing with `disposition` (CREATE_NEW for a file
// that must not be there yet, OPEN_EXISTING for a device), sharing it with
// readers alone.
HANDLE OpenForWriting(const std::wstring& systemName, DWORD disposition);
#else
// open(2) with `flags` as given, tried again when a signal interrupts it.
// -1 with errno set when it fails.
int OpenRetrying(const std::string& path, int flags, int mode = 0);

// As OpenRetrying, with O_NONBLOCK for the open alone: a FIFO that nobody
// writes or reads is then not waited on (for writing, it is refused with
// ENXIO), while reads and writes of what was opened wait as usual.
int OpenWithoutWaiting(const std::string& path, int flags);
#endif

}  // namespace zemra
