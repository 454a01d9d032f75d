# The bundled inputs of the main job, made at build time so that a fresh
# checkout builds a working demo image:
#   vocab.bin  compiled from data/vocab.txt by `zemra vocab compile`
#   demo/      two small games written by the game writer (version 2 and 3)
# They sit beside the `zemra` executable, where its default paths look. The
# image's program is the console preview program zemra-preview.bin (see
# console/), which shows what the image holds in an emulator; playing the
# games needs the real interpreter, which ships separately.

add_executable(zemra-mkdemo "${CMAKE_SOURCE_DIR}/tools/mkdemo.cpp")
target_link_libraries(zemra-mkdemo PRIVATE zemra_gamewriter)

set(ZEMRA_OUTPUT_DIR "$<TARGET_FILE_DIR:zemra>")

add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/vocab.bin"
  COMMAND zemra vocab compile "${CMAKE_SOURCE_DIR}/data/vocab.txt" -o "${CMAKE_BINARY_DIR}/vocab.bin"
  DEPENDS zemra "${CMAKE_SOURCE_DIR}/data/vocab.txt"
  COMMENT "Compiling the bundled vocabulary definition file"
  VERBATIM)

add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/demo/stamp"
  COMMAND zemra-mkdemo "${CMAKE_BINARY_DIR}"
  COMMAND ${CMAKE_COMMAND} -E touch "${CMAKE_BINARY_DIR}/demo/stamp"
  DEPENDS zemra-mkdemo
  COMMENT "Writing the demo games"
  VERBATIM)

add_custom_target(bundled ALL DEPENDS "${CMAKE_BINARY_DIR}/vocab.bin" "${CMAKE_BINARY_DIR}/demo/stamp")

# The main job: build demo.gba from the bundled inputs with the preview
# program and show its layout; `demo-screens` then boots it in the emulator
# core and writes screenshots of its menu and of each kind of page
# (cmake/screens.cmake).
if(TARGET zemra-preview)
  add_custom_target(demo
    COMMAND zemra build --output "${CMAKE_BINARY_DIR}/demo.gba" --interpreter "${ZEMRA_PREVIEW_BIN}"
            --game "${CMAKE_BINARY_DIR}/demo/demo2" --name "Demo Quest (v2)"
            --game "${CMAKE_BINARY_DIR}/demo/demo3" --name "Demo Quest (v3)"
    COMMAND zemra inspect "${CMAKE_BINARY_DIR}/demo.gba"
    DEPENDS bundled zemra zemra-preview
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    USES_TERMINAL
    VERBATIM)
else()
  add_custom_target(demo
    COMMAND ${CMAKE_COMMAND} -E echo
            "The demo image needs the console preview program, and the ARM cross compiler to build it is missing: "
            "apt-get install gcc-arm-none-eabi libnewlib-arm-none-eabi (see scripts/packages.sh)"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()
