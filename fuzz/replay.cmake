# The fuzz targets built with an ordinary main() that runs every kept input
# (the seed corpus and the inputs of crashes found and fixed), so that each
# test build replays them, with or without sanitizers.
file(GLOB fuzz_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/fuzz/fuzz_*.cpp")
foreach(source ${fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  string(REPLACE "fuzz_" "replay_" replay ${name})
  add_executable(${replay} ${source} "${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp")
  target_link_libraries(${replay} PRIVATE zemra_core zemra_gamewriter zemra_cli)
  add_test(NAME ${replay}
           COMMAND ${replay} "${CMAKE_SOURCE_DIR}/fuzz/corpus/${name}" "${CMAKE_SOURCE_DIR}/fuzz/regressions/${name}")
  set_tests_properties(${replay} PROPERTIES LABELS quick)
endforeach()
