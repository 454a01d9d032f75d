# The desktop application on Windows, native Win32 (src/win32front):
#   zemra_win32front  the forms' windows built from their descriptions as
#                     Win32 windows, and the Platform over user32, comctl32,
#                     comdlg32 and shell32
#   zemra-inject.exe  the application, with its icon, manifest (visual
#                     styles, per-monitor DPI, UTF-8) and version resource
#   zemra-inject-shots.exe OUTDIR  pictures of the windows for the README
#                     (scripts/windows-shots.sh)
enable_language(RC)

file(GLOB win32front_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/win32front/*.cpp")
list(FILTER win32front_sources EXCLUDE REGEX "/src/win32front/(main|shots)\\.cpp$")
add_library(zemra_win32front STATIC ${win32front_sources})
target_include_directories(zemra_win32front PUBLIC "${CMAKE_SOURCE_DIR}/src")
# Only DLLs that every Windows has.
target_link_libraries(zemra_win32front PUBLIC zemra_forms comctl32 comdlg32 shell32 ole32 gdi32 user32)
target_compile_definitions(zemra_win32front PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

set(ZEMRA_ICON "${CMAKE_SOURCE_DIR}/data/zemra-inject.ico")
set(ZEMRA_MANIFEST "${CMAKE_SOURCE_DIR}/src/win32front/zemra-inject.manifest")
configure_file("${CMAKE_SOURCE_DIR}/src/win32front/zemra-inject.rc.in" "${CMAKE_BINARY_DIR}/generated/zemra-inject.rc" @ONLY)

add_executable(zemra-inject WIN32 "${CMAKE_SOURCE_DIR}/src/win32front/main.cpp" "${CMAKE_BINARY_DIR}/generated/zemra-inject.rc")
target_link_libraries(zemra-inject PRIVATE zemra_win32front)
target_link_options(zemra-inject PRIVATE -municode)
set_source_files_properties("${CMAKE_BINARY_DIR}/generated/zemra-inject.rc" PROPERTIES
  OBJECT_DEPENDS "${ZEMRA_ICON};${ZEMRA_MANIFEST}")

add_executable(zemra-inject-shots "${CMAKE_SOURCE_DIR}/src/win32front/shots.cpp" "${CMAKE_BINARY_DIR}/generated/zemra-inject.rc")
target_link_libraries(zemra-inject-shots PRIVATE zemra_win32front)
target_link_options(zemra-inject-shots PRIVATE -municode)
