# The desktop tool's forms, written once over the seam in src/platform
# (form.h, platform.h) and free of any toolkit:
#   zemra_forms  the windows TFormMain, TFormAddGame, TDirDialog and the
#                platform-free helpers (program folder, handler guard)
# Each front end (cmake/gui.cmake for Qt) builds their windows and realises
# the Platform.
include(GNUInstallDirs)

# Settings of the build shown in the main window's header.
set(ZEMRA_CREDIT_LINE "Puts Sierra AGI adventure games on a Game Boy Advance cartridge"
  CACHE STRING "Credit line under the main window's title")
set(ZEMRA_WEB_ADDRESS ""
  CACHE STRING "Web address under the main window's title; empty for the README")
# Without an address of its own the link opens the README: the window looks
# for it where `cmake --install` puts it relative to the program's folder,
# then beside the program, where the build tree keeps a copy.
if(ZEMRA_WEB_ADDRESS)
  set(zemra_web_address "${ZEMRA_WEB_ADDRESS}")
  set(ZEMRA_WEB_ADDRESS_IS_SET 1)
else()
  set(zemra_web_address "file://${CMAKE_INSTALL_FULL_DOCDIR}/README.md")
  set(ZEMRA_WEB_ADDRESS_IS_SET 0)
endif()
file(RELATIVE_PATH zemra_readme_from_program "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DOCDIR}/README.md")
configure_file("${CMAKE_SOURCE_DIR}/README.md" "${CMAKE_BINARY_DIR}/README.md" COPYONLY)
function(zemra_c_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()
zemra_c_string(ZEMRA_VERSION_TEXT "${PROJECT_VERSION}")
zemra_c_string(ZEMRA_CREDIT_LINE_TEXT "${ZEMRA_CREDIT_LINE}")
zemra_c_string(ZEMRA_WEB_ADDRESS_TEXT "${zemra_web_address}")
zemra_c_string(ZEMRA_README_FROM_PROGRAM_TEXT "${zemra_readme_from_program}")
configure_file("${CMAKE_SOURCE_DIR}/src/mainwindow/buildsettings.h.in" "${CMAKE_BINARY_DIR}/generated/mainwindow/buildsettings.h" @ONLY)


file(GLOB forms_sources CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/src/platform/*.cpp"
  "${CMAKE_SOURCE_DIR}/src/mainwindow/*.cpp"
  "${CMAKE_SOURCE_DIR}/src/dirdialog/*.cpp"
  "${CMAKE_SOURCE_DIR}/src/addgame/*.cpp")
add_library(zemra_forms STATIC ${forms_sources})
target_include_directories(zemra_forms PUBLIC "${CMAKE_SOURCE_DIR}/src" PRIVATE "${CMAKE_BINARY_DIR}/generated")
target_link_libraries(zemra_forms PUBLIC zemra_core)
