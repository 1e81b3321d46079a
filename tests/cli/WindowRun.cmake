# Runs skyrotor in a window on a virtual X server and checks that a scripted click on the
# Showcase's button reached its operation.
#   EXE       the skyrotor binary
#   INPUT     the click script
#   DATA_DIR  the data path (emptied first)
#   LEAKS     LeakSanitizer suppressions for the libraries SDL's X11 backend loads
# Skipped, saying why, when xvfb-run is not installed.
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("SKIPPED: xvfb-run is not installed (Debian package xvfb), so no window can open here")
  return()
endif()

file(REMOVE_RECURSE "${DATA_DIR}")
# The software renderer and the dummy sound driver: no GPU, no speaker, the same on every machine.
execute_process(
  COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x720x24"
          env SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
              "LSAN_OPTIONS=suppressions=${LEAKS}"
          "${EXE}" --scene Showcase --size 1280x720 --frames 30 --input "${INPUT}"
          --data-dir "${DATA_DIR}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
set(context "--- exit: ${status}\n--- stdout:\n${out}\n--- stderr:\n${err}")
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "the window run failed\n${context}")
endif()

file(READ "${DATA_DIR}/log.txt" log)
if(NOT log MATCHES "drawing in a window \\(x11\\)")
  message(FATAL_ERROR "no window was opened\n--- log.txt:\n${log}\n${context}")
endif()
if(NOT log MATCHES "Showcase: button pressed \\(1\\)")
  message(FATAL_ERROR "the click did not press the button\n--- log.txt:\n${log}\n${context}")
endif()
