# Runs one fuzz target for a bounded time from its committed seeds. New inputs go to a scratch
# corpus under the build folder, never into the repository; a crash, leak, hang (over 10 s on one
# input), memory blow-up or sanitizer report fails the test and leaves the input in WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
if(NOT IS_DIRECTORY ${CORPUS})
  message(FATAL_ERROR "no seed corpus at ${CORPUS}")
endif()
set(dict "")
if(DICT)
  set(dict -dict=${DICT})
endif()
execute_process(
  COMMAND ${BIN} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 ${dict}
          -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/corpus ${CORPUS}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(GLOB found ${WORK}/crash-* ${WORK}/leak-* ${WORK}/timeout-* ${WORK}/oom-*)
  message(FATAL_ERROR "fuzz target ${BIN} failed (exit ${rc}); inputs: ${found}")
endif()
