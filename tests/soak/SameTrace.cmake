# Runs the soak twice with the same arguments (SOAK, ARGS separated by '|'); fails unless both
# runs pass and print the same trace of states.
string(REPLACE "|" ";" args "${ARGS}")
foreach(run 1 2)
  execute_process(COMMAND "${SOAK}" ${args}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "run ${run}:\n${out}${err}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run} exited ${status}")
  endif()
  if(NOT out MATCHES "trace ([0-9a-f]+)\n")
    message(FATAL_ERROR "run ${run} printed no trace")
  endif()
  set(trace${run} "${CMAKE_MATCH_1}")
endforeach()
if(NOT trace1 STREQUAL trace2)
  message(FATAL_ERROR "the runs differ: ${trace1} and ${trace2}")
endif()
