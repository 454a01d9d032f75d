# The console screens harness over mGBA's emulator core (Debian's
# libmgba-dev) and libpng:
#   zemra_screens   boots an image headless, walks the preview program's
#                   pages and reads the screen, the program counter and the
#                   probe block
#   zemra-screens   IMAGE OUTDIR [PAGE...]: PNG screenshots of those pages
find_path(MGBA_INCLUDE_DIR mgba/core/core.h)
find_library(MGBA_LIBRARY mgba)
find_package(PNG)
if(NOT MGBA_INCLUDE_DIR OR NOT MGBA_LIBRARY OR NOT PNG_FOUND)
  message(WARNING "libmgba or libpng not found: zemra-screens and its tests are not built "
                  "(apt-get install libmgba-dev libpng-dev)")
  return()
endif()

file(GLOB screens_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/screens/*.cpp")
list(FILTER screens_sources EXCLUDE REGEX "/main\\.cpp$")
# The preview program's font is plain C++: the harness reads the screen's
# text back with it.
add_library(zemra_screens STATIC ${screens_sources} "${CMAKE_SOURCE_DIR}/console/font.cpp")
target_include_directories(zemra_screens PUBLIC "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}"
                           PRIVATE "${CMAKE_SOURCE_DIR}/console")
target_include_directories(zemra_screens SYSTEM PRIVATE "${MGBA_INCLUDE_DIR}")
target_link_libraries(zemra_screens PUBLIC zemra_core PRIVATE "${MGBA_LIBRARY}" PNG::PNG)


add_executable(zemra-screens "${CMAKE_SOURCE_DIR}/src/screens/main.cpp")
target_link_libraries(zemra-screens PRIVATE zemra_screens)

# Screenshots of the demo image: its menu, a picture of each game and a view.
add_custom_target(demo-screens
  COMMAND zemra-screens "${CMAKE_BINARY_DIR}/demo.gba" "${CMAKE_BINARY_DIR}/demo-screens"
          menu game:1 picture:1:1 picture:2:2 words:1:l objects:2 sounds:1 views:1:0
  DEPENDS demo zemra-screens
  WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
  USES_TERMINAL
  VERBATIM)
