# Installs the build into a fresh prefix and runs the installed binary from there: it must find
# the installed Assets, not the source tree's.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status})\n${out}\n${err}")
endif()
set(exe "${PREFIX}/bin/skyrotor")
if(NOT EXISTS "${exe}")
  message(FATAL_ERROR "${exe} was not installed")
endif()
execute_process(COMMAND "${exe}" --headless --scene "${SCENE}" --frames 30 --report -
                        --data-dir "${PREFIX}/data"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed skyrotor exited ${status}\n${err}")
endif()
string(JSON assets ERROR_VARIABLE jsonError GET "${out}" assets)
file(REAL_PATH "${PREFIX}/share/skyrotor/Assets" expected)
if(NOT jsonError)
  file(REAL_PATH "${assets}" assets)
endif()
if(jsonError OR NOT assets STREQUAL expected)
  message(FATAL_ERROR "the installed skyrotor read Assets from \"${assets}\", not \"${expected}\"\n${out}")
endif()
