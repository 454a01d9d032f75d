# The desktop application over Qt 6 Widgets:
#   zemra_platform  the thin layer over the toolkit and the shell that the
#                   windows call (message boxes, file dialogs, the folder
#                   browser, the web browser, the program's folder)
#   zemra_ui        the windows: TFormMain, TFormAddGame, TDirDialog
#   zemra-inject    the application
#   zemra-inject-shots OUTDIR, and the `shots` target: the windows rendered
#                   to PNG files without a display
find_package(Qt6 COMPONENTS Widgets)
if(NOT Qt6_FOUND OR NOT Qt6Widgets_FOUND)
  message(WARNING "Qt 6 Widgets not found: the desktop application is not built (apt-get install qt6-base-dev)")
  return()
endif()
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
configure_file("${CMAKE_SOURCE_DIR}/src/main/buildsettings.h.in" "${CMAKE_BINARY_DIR}/generated/main/buildsettings.h" @ONLY)

file(GLOB platform_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/platform/*.cpp")
add_library(zemra_platform STATIC ${platform_sources})
target_include_directories(zemra_platform PUBLIC "${CMAKE_SOURCE_DIR}/src")
target_link_libraries(zemra_platform PUBLIC Qt6::Widgets zemra_agiread)

file(GLOB ui_sources CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/src/main/*.cpp"
  "${CMAKE_SOURCE_DIR}/src/dirdialog/*.cpp"
  "${CMAKE_SOURCE_DIR}/src/addgame/*.cpp")
list(FILTER ui_sources EXCLUDE REGEX "/src/main/(main|shots)\\.cpp$")
add_library(zemra_ui STATIC ${ui_sources})
target_include_directories(zemra_ui PUBLIC "${CMAKE_SOURCE_DIR}/src" PRIVATE "${CMAKE_BINARY_DIR}/generated")
target_link_libraries(zemra_ui PUBLIC zemra_platform zemra_core)

add_executable(zemra-inject "${CMAKE_SOURCE_DIR}/src/main/main.cpp")
target_link_libraries(zemra-inject PRIVATE zemra_ui)

add_executable(zemra-inject-shots "${CMAKE_SOURCE_DIR}/src/main/shots.cpp")
target_link_libraries(zemra-inject-shots PRIVATE zemra_ui)
add_custom_target(shots
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:zemra-inject-shots> "${CMAKE_BINARY_DIR}/shots"
  DEPENDS zemra-inject-shots
  COMMENT "Rendering the windows to ${CMAKE_BINARY_DIR}/shots"
  USES_TERMINAL)
