# Compiles a module shared with the console program (the picture renderer,
# the view decoder, the sound reader) as the console program does, for the
# ARM7TDMI in Thumb code, and fails when it warns or when the object needs
# anything from outside but libgcc's helpers (__aeabi_*, __gnu_*): a call
# to memset or an operator new would not link into the console program.
#   cmake -DCXX=arm-none-eabi-g++ -DNM=arm-none-eabi-nm -DSOURCE=... -DINCLUDE=... -DWORK=... -P freestanding.cmake
get_filename_component(module "${SOURCE}" NAME_WE)
foreach(level -O2 -Os)
  set(object "${WORK}/${module}${level}.o")
  execute_process(
    COMMAND "${CXX}" -mcpu=arm7tdmi -mthumb ${level} -ffreestanding -fno-exceptions -fno-rtti -nostdlib
            -Wall -Wextra -Werror -I "${INCLUDE}" -c "${SOURCE}" -o "${object}"
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "arm compile at ${level} failed:\n${errors}")
  endif()
  execute_process(COMMAND "${NM}" -u "${object}" OUTPUT_VARIABLE undefined RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${object}")
  endif()
  string(REGEX REPLACE "[ \t]*U (__aeabi_|__gnu_)[^\n]*\n" "" outside "${undefined}")
  if(NOT outside STREQUAL "")
    message(FATAL_ERROR "${module} built at ${level} needs symbols the console program lacks:\n${outside}")
  endif()
  message(STATUS "${level}: freestanding")
endforeach()
