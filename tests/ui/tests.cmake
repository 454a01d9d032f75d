# The desktop tool's tests drive the real widgets on Qt's offscreen
# platform, so they need no display. Dialogs are answered by a scripted
# platform (forms/scriptedplatform.h, with Qt windows: ui/qtscripted.h); a
# few tests run the real Qt dialogs.
find_package(Qt6 COMPONENTS Test)
file(GLOB ui_test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp")
if(NOT ui_test_sources OR NOT Qt6Test_FOUND)
  return()
endif()
add_executable(test_ui ${ui_test_sources})
target_link_libraries(test_ui PRIVATE zemra_qtfront zemra_gamewriter Qt6::Widgets Qt6::Test GTest::gtest)
target_include_directories(test_ui PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
target_compile_definitions(test_ui PRIVATE
  ZEMRA_AGI_GAMES_DIR="${ZEMRA_AGI_GAMES_DIR}"
  ZEMRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  ZEMRA_BINARY_DIR="${CMAKE_BINARY_DIR}")
gtest_discover_tests(test_ui DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 ENVIRONMENT QT_QPA_PLATFORM=offscreen
                     LABELS quick)
