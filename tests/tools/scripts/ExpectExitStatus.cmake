# Runs PROGRAM with the ;-list ARGS and fails unless it exits with EXPECTED.
# With OUTPUT set, standard output goes to that file (for example /dev/full).
if(DEFINED OUTPUT)
  execute_process(COMMAND ${PROGRAM} ${ARGS}
    RESULT_VARIABLE status OUTPUT_FILE ${OUTPUT} ERROR_VARIABLE err)
else()
  execute_process(COMMAND ${PROGRAM} ${ARGS}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
if(NOT status STREQUAL EXPECTED)
  message(FATAL_ERROR "${PROGRAM} ${ARGS}: exit status ${status}, expected ${EXPECTED}\n${err}")
endif()
