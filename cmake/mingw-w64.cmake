# Cross-builds the tool for 64-bit Windows with Debian's mingw-w64 compiler
# (g++-mingw-w64-x86-64-posix, whose threads model std::thread needs).
# Everything is linked statically, so zemra.exe needs no DLL beside it.
# Programs built with it run on Linux under Wine: CMake and CTest start them
# through the emulator below.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZEMRA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZEMRA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZEMRA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZEMRA_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZEMRA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Each build folder has a Wine prefix of its own, so that nothing is left in
# the user's ~/.wine; the shell integration (menu entries, file types) is
# switched off.
find_program(ZEMRA_WINE wine)
if(ZEMRA_WINE AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR
    env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d ${ZEMRA_WINE})
endif()
