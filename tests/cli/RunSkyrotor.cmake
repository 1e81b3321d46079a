# Runs skyrotor once and checks what it did.
#   EXE            the skyrotor binary
#   ARGS           its arguments, separated by '|'
#   EXPECT_EXIT    the exit status wanted (default 0)
#   STDOUT_REGEX   a regular expression standard output must match
#   STDERR_REGEX   the same for standard error
#   REPORT_KEYS    keys (separated by '|') the JSON on standard output must have
#   REPORT_FRAMES  the "frames" value the report must show
#   CLEAN_LOG      when set, the report must count no warnings and no errors
#   EXPECT_FILE    a file that must exist afterwards
#   FRESH_DIR      a folder removed before the run
#   MAKE_DIR       a folder made before the run (after FRESH_DIR is removed)
#   MAKE_FIFO      a FIFO made before the run, with no writer
#   SEED_FILE      a file written before the run, holding "an earlier run"
string(REPLACE "|" ";" args "${ARGS}")
if(NOT DEFINED EXPECT_EXIT)
  set(EXPECT_EXIT 0)
endif()

if(DEFINED FRESH_DIR)
  file(REMOVE_RECURSE "${FRESH_DIR}")
endif()
if(DEFINED MAKE_DIR)
  file(MAKE_DIRECTORY "${MAKE_DIR}")
endif()
if(DEFINED MAKE_FIFO)
  file(REMOVE "${MAKE_FIFO}")
  get_filename_component(fifoDir "${MAKE_FIFO}" DIRECTORY)
  file(MAKE_DIRECTORY "${fifoDir}")
  execute_process(COMMAND mkfifo "${MAKE_FIFO}" RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "cannot make the FIFO ${MAKE_FIFO}")
  endif()
endif()
if(DEFINED SEED_FILE)
  file(WRITE "${SEED_FILE}" "an earlier run\n")
endif()

execute_process(COMMAND "${EXE}" ${args}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(JOIN " " shown ${args})
set(context "skyrotor ${shown}\n--- exit: ${status}\n--- stdout:\n${out}\n--- stderr:\n${err}")

if(NOT status STREQUAL "${EXPECT_EXIT}")
  message(FATAL_ERROR "expected exit ${EXPECT_EXIT}\n${context}")
endif()
if(DEFINED STDOUT_REGEX AND NOT out MATCHES "${STDOUT_REGEX}")
  message(FATAL_ERROR "standard output does not match '${STDOUT_REGEX}'\n${context}")
endif()
if(DEFINED STDERR_REGEX AND NOT err MATCHES "${STDERR_REGEX}")
  message(FATAL_ERROR "standard error does not match '${STDERR_REGEX}'\n${context}")
endif()

if(DEFINED REPORT_KEYS OR DEFINED REPORT_FRAMES OR CLEAN_LOG)
  string(JSON type ERROR_VARIABLE jsonError TYPE "${out}")
  if(jsonError OR NOT type STREQUAL "OBJECT")
    message(FATAL_ERROR "standard output is not a JSON object: ${jsonError}\n${context}")
  endif()
  string(REPLACE "|" ";" keys "${REPORT_KEYS}")
  foreach(key IN LISTS keys)
    string(JSON value ERROR_VARIABLE missing GET "${out}" "${key}")
    if(missing)
      message(FATAL_ERROR "the report has no \"${key}\"\n${context}")
    endif()
  endforeach()
  if(DEFINED REPORT_FRAMES)
    string(JSON frames GET "${out}" frames)
    if(NOT frames EQUAL REPORT_FRAMES)
      message(FATAL_ERROR "the report shows ${frames} frames, not ${REPORT_FRAMES}\n${context}")
    endif()
  endif()
  if(CLEAN_LOG)
    string(JSON warnings GET "${out}" warnings)
    string(JSON errors GET "${out}" errors)
    if(NOT warnings EQUAL 0 OR NOT errors EQUAL 0)
      message(FATAL_ERROR "the run logged ${warnings} warnings and ${errors} errors\n${context}")
    endif()
  endif()
endif()

if(DEFINED EXPECT_FILE AND NOT EXISTS "${EXPECT_FILE}")
  message(FATAL_ERROR "${EXPECT_FILE} was not made\n${context}")
endif()
if(DEFINED SEED_FILE AND DEFINED EXPECT_FILE)
  file(READ "${EXPECT_FILE}" kept)
  if(NOT kept STREQUAL "an earlier run\n")
    message(FATAL_ERROR "${EXPECT_FILE} does not hold what ${SEED_FILE} held\n${context}")
  endif()
endif()
