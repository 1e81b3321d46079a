# Flies Stage_1 to its goal into a fresh data path, then damages its saved games one byte at a
# time (flip_check) and fails when a flip loses the record.
#   EXE, FLIP_CHECK, FLIGHT (a run of Stage_1 that clears it with 3 stars), DATA_DIR, FLIPS, SEED
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(COMMAND "${EXE}" --headless --scene Stage_1 --input "${FLIGHT}" --seconds 15
                        --report - --data-dir "${DATA_DIR}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "\"stars\": 3")
  message(FATAL_ERROR "the flight did not clear Stage_1 (exit ${status})\n${out}\n${err}")
endif()
execute_process(COMMAND "${FLIP_CHECK}" "${DATA_DIR}" ${FLIPS} ${SEED} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "flip_check failed (exit ${status})")
endif()
