# Plays a stage in a real window (under xvfb-run) with --record and --report, then replays the
# recording headless and checks that it ends the same: the same frames, game time, physics steps,
# state hash, run, character, camera and services in both reports.
#   EXE       the skyrotor binary
#   SCENE     the stage
#   INPUT     the script the window run plays (what a player's fingers would do)
#   FRAMES    how many frames both runs take
#   DATA_DIR  the work folder (emptied first)
#   LEAKS     LeakSanitizer suppressions for the libraries SDL's X11 backend loads
# Skipped, saying why, when xvfb-run is not installed.
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("SKIPPED: xvfb-run is not installed (Debian package xvfb), so no window can open here")
  return()
endif()

file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
set(recording "${DATA_DIR}/played.input")
execute_process(
  COMMAND "${XVFB_RUN}" -a -s "-screen 0 1920x1080x24"
          env SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
              "LSAN_OPTIONS=suppressions=${LEAKS}"
          "${EXE}" --scene ${SCENE} --size 1920x1080 --frames ${FRAMES} --input "${INPUT}"
          --record "${recording}" --report "${DATA_DIR}/window.json"
          --data-dir "${DATA_DIR}/window"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "the window run failed (exit ${status})\n${out}\n${err}")
endif()
file(READ "${DATA_DIR}/window/log.txt" log)
if(NOT log MATCHES "drawing in a window \\(x11\\)")
  message(FATAL_ERROR "no window was opened\n--- log.txt:\n${log}")
endif()
file(READ "${recording}" played)
if(NOT played MATCHES "^# played in a window, ${FRAMES} frames.*\n1 screen 1920 1080\n.* down ")
  message(FATAL_ERROR "the recording does not start with its screen and hold the touches:\n${played}")
endif()

execute_process(
  COMMAND "${EXE}" --headless --scene ${SCENE} --frames ${FRAMES} --input "${recording}"
          --report "${DATA_DIR}/headless.json" --data-dir "${DATA_DIR}/headless"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "the headless replay failed (exit ${status})\n${out}\n${err}")
endif()

file(READ "${DATA_DIR}/window.json" window)
file(READ "${DATA_DIR}/headless.json" headless)
string(JSON cleared ERROR_VARIABLE jsonError GET "${window}" run GameClear)
if(NOT cleared STREQUAL "ON")
  message(FATAL_ERROR "the window run did not reach the goal (${jsonError})\n${window}")
endif()
foreach(key frames seconds physicsSteps stateHash run player camera services)
  string(JSON a ERROR_VARIABLE jsonError GET "${window}" ${key})
  string(JSON b GET "${headless}" ${key})
  if(jsonError OR NOT a STREQUAL b)
    message(FATAL_ERROR "\"${key}\" differs: window ${a}, headless replay ${b}\n"
                        "--- window:\n${window}\n--- headless:\n${headless}")
  endif()
endforeach()
string(JSON hash GET "${window}" stateHash)
message(STATUS "window and replay both end at frame ${FRAMES} with state hash ${hash}")
