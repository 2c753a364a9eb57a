# Runs one QA script in the headless game on a fresh data folder (and, for engine scripts, the
# engine's own test assets).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(extra "")
if(ASSETS)
  set(extra --assets ${ASSETS})
endif()
execute_process(COMMAND ${BIN} --headless --data-dir ${WORK} ${extra} --script ${SCRIPT}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "QA script ${SCRIPT} failed (exit ${rc})")
endif()
