// zemra-holdopen FILE: holds FILE open the way an editor or a running
// emulator may on Windows, sharing it for reading only, so that nobody can
// write, replace or delete it. Prints "held" once the file is open and lets
// it go when its standard input ends. Exit status 1 when it cannot open it.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: zemra-holdopen FILE\n", stderr);
        return 2;
    }
    HANDLE file =
        CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "zemra-holdopen: cannot open the file (error %lu)\n", GetLastError());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    CloseHandle(file);
    return 0;
}
