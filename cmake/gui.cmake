# The desktop application over Qt 6 Widgets (src/qtfront):
#   zemra_qtfront   the forms' windows built from their descriptions, and
#                   the Platform over Qt and the shell (message boxes, file
#                   dialogs, the folder browser, the web browser)
#   zemra-inject    the application
#   zemra-inject-shots OUTDIR, and the `shots` target: the windows rendered
#                   to PNG files without a display
find_package(Qt6 COMPONENTS Widgets)
if(NOT Qt6_FOUND OR NOT Qt6Widgets_FOUND)
  message(WARNING "Qt 6 Widgets not found: the desktop application is not built (apt-get install qt6-base-dev)")
  return()
endif()
include(GNUInstallDirs)

file(GLOB qtfront_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/qtfront/*.cpp")
list(FILTER qtfront_sources EXCLUDE REGEX "/src/qtfront/(main|shots)\\.cpp$")
add_library(zemra_qtfront STATIC ${qtfront_sources})
target_include_directories(zemra_qtfront PUBLIC "${CMAKE_SOURCE_DIR}/src")
target_link_libraries(zemra_qtfront PUBLIC zemra_forms Qt6::Widgets)

add_executable(zemra-inject "${CMAKE_SOURCE_DIR}/src/qtfront/main.cpp")
target_link_libraries(zemra-inject PRIVATE zemra_qtfront)

add_executable(zemra-inject-shots "${CMAKE_SOURCE_DIR}/src/qtfront/shots.cpp")
target_link_libraries(zemra-inject-shots PRIVATE zemra_qtfront)
add_custom_target(shots
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:zemra-inject-shots> "${CMAKE_BINARY_DIR}/shots"
  DEPENDS zemra-inject-shots
  COMMENT "Rendering the windows to ${CMAKE_BINARY_DIR}/shots"
  USES_TERMINAL)
