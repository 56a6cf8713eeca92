# Runs one runner script and checks its exit code against the script's first line:
#   # expect-exit: N
file(STRINGS ${SCRIPT} header LIMIT_COUNT 1)
set(expected 0)
if(header MATCHES "expect-exit: *([0-9]+)")
  set(expected ${CMAKE_MATCH_1})
endif()
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${SIM} --config-dir ${OUT}/cfg --seed 1 ${SCRIPT}
  WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL expected)
  message(FATAL_ERROR "exit ${rc}, expected ${expected}\n${out}\n${err}")
endif()
