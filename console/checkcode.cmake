# Fails when the preview program's code holds an instruction the ARM7TDMI
# does not have: BLX (ARMv5) or a hardware divide (ARMv7).
#   cmake -DOBJDUMP=... -DELF=... -P checkcode.cmake
execute_process(COMMAND "${OBJDUMP}" -d "${ELF}" OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not disassemble ${ELF}")
endif()
string(REGEX MATCHALL "[^\n]*\t(blx|sdiv|udiv)[^\n]*" found "${listing}")
if(found)
  list(JOIN found "\n" lines)
  message(FATAL_ERROR "${ELF} holds instructions the ARM7TDMI does not have:\n${lines}")
endif()
