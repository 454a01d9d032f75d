# The screens harness tests. Those on the preview program skip with a
# message when zemra-preview.bin was not built (no ARM toolchain); those on
# the harness itself boot a tiny test program of their own, built here with
# the same toolchain, and skip likewise without it.
find_program(ZEMRA_ARM_GCC arm-none-eabi-gcc)
find_program(ZEMRA_ARM_OBJCOPY arm-none-eabi-objcopy)
set(fixture_dir "${CMAKE_CURRENT_SOURCE_DIR}/screens/fixture")
set(fixture_bin "${CMAKE_CURRENT_BINARY_DIR}/screens-fixture.gba")
if(ZEMRA_ARM_GCC AND ZEMRA_ARM_OBJCOPY)
  add_custom_command(
    OUTPUT "${fixture_bin}"
    COMMAND "${ZEMRA_ARM_GCC}" -mcpu=arm7tdmi -mthumb -mthumb-interwork -O2 -ffreestanding -nostdlib
            -I "${CMAKE_SOURCE_DIR}" -I "${CMAKE_SOURCE_DIR}/src" -T "${fixture_dir}/link.ld"
            "${fixture_dir}/start.s" "${fixture_dir}/fixture.c" -o "${fixture_bin}.elf"
    COMMAND "${ZEMRA_ARM_OBJCOPY}" -O binary "${fixture_bin}.elf" "${fixture_bin}"
    DEPENDS "${fixture_dir}/start.s" "${fixture_dir}/fixture.c" "${fixture_dir}/link.ld"
            "${CMAKE_SOURCE_DIR}/console/probe.h" "${CMAKE_SOURCE_DIR}/src/imagecheck/faultcodes.h"
    COMMENT "Building the screens harness's test program"
    VERBATIM)
  add_custom_target(screens_fixture DEPENDS "${fixture_bin}")
endif()

zemra_test(screens zemra_screens)
target_compile_definitions(test_screens PRIVATE
  ZEMRA_SCREENS_FIXTURE="${fixture_bin}"
  ZEMRA_PREVIEW_BIN="${CMAKE_BINARY_DIR}/zemra-preview.bin")
if(TARGET screens_fixture)
  add_dependencies(test_screens screens_fixture)
endif()
add_dependencies(test_screens bundled)
if(TARGET zemra-preview)
  add_dependencies(test_screens zemra-preview)
endif()
