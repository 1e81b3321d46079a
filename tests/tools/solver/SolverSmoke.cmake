# One case of the solver's smoke (CASE): corridor, walled or usage. SOLVE and SKYROTOR are the
# programs, FIXTURES the folder of the tiny stages, WORK a scratch folder.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Runs the solver in the folder `dir`.
function(solve dir status out)
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND "${SOLVE}" ${ARGN} WORKING_DIRECTORY "${dir}"
                  RESULT_VARIABLE s OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(${status} "${s}" PARENT_SCOPE)
  set(${out} "${o}${e}" PARENT_SCOPE)
endfunction()

if(CASE STREQUAL "corridor")
  # Cleared, and the same file whatever the cores (narrow beams keep it short). Each run writes
  # run.input in its own folder, so that the replay commands in their heads are the same too.
  foreach(cores 1 2)
    solve("${WORK}/cores${cores}" status out Corridor run.input
          --scene-file "${FIXTURES}/Corridor.json" --cores ${cores} --beam 4,8 --minutes 2)
    if(NOT status EQUAL 0 OR NOT out MATCHES "Corridor: cleared at frame")
      message(FATAL_ERROR "--cores ${cores}: exit ${status}\n${out}")
    endif()
  endforeach()
  file(READ "${WORK}/cores1/run.input" one)
  file(READ "${WORK}/cores2/run.input" two)
  if(NOT one STREQUAL two)
    message(FATAL_ERROR "one core and two found different runs:\n${one}\n---\n${two}")
  endif()
  # The run replays to the goal in the game itself, by the command in its head.
  if(NOT one MATCHES "--frames ([0-9]+)")
    message(FATAL_ERROR "no replay command in the run:\n${one}")
  endif()
  execute_process(COMMAND "${SKYROTOR}" --headless --scene-file "${FIXTURES}/Corridor.json"
                          --seed 1 --frames ${CMAKE_MATCH_1} --input run.input
                          --data-dir "${WORK}/data" --report -
                  WORKING_DIRECTORY "${WORK}/cores1"
                  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_QUIET)
  string(JSON clear ERROR_VARIABLE jsonError GET "${report}" run GameClear)
  if(NOT status EQUAL 0 OR NOT clear STREQUAL "ON")
    message(FATAL_ERROR "the replay did not reach the goal (exit ${status}):\n${report}")
  endif()
elseif(CASE STREQUAL "walled")
  solve("${WORK}" status out Walled closest.input --scene-file "${FIXTURES}/Walled.json"
        --cores 2 --beam 4,8 --minutes 0.2)
  if(NOT status EQUAL 1 OR NOT out MATCHES "Walled: not cleared")
    message(FATAL_ERROR "expected exit 1, got ${status}\n${out}")
  endif()
  file(READ "${WORK}/closest.input" run)
  if(NOT run MATCHES "not cleared, closest at frame" OR NOT run MATCHES "\n[0-9]+ down 0 ")
    message(FATAL_ERROR "no closest run written:\n${run}")
  endif()
elseif(CASE STREQUAL "usage")
  set(cases "" "OnlyScene" "A|b.input|--cores|0" "A|b.input|--minutes|x" "A|b.input|--bogus"
            "A|b.input|--beam|4,,8" "A|b.input|--beam|0" "../A|b.input"
            "A|b.input|--scene-file|${WORK}/missing.json")
  foreach(c IN LISTS cases)
    string(REPLACE "|" ";" args "${c}")
    solve("${WORK}" status out ${args})
    if(NOT status EQUAL 2 OR NOT out MATCHES "skyrotor_solve: ")
      message(FATAL_ERROR "\"${c}\": expected exit 2 with a message, got ${status}\n${out}")
    endif()
  endforeach()
else()
  message(FATAL_ERROR "unknown CASE ${CASE}")
endif()
