# Runs one QA script in the headless game on a fresh data folder (and, for engine scripts, the
# engine's own test assets).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(extra "")
if(ASSETS)
  set(extra --assets ${ASSETS})
endif()
# The documents folder goes inside the fresh folder too, never into the user's home.
execute_process(COMMAND ${BIN} --headless --data-dir ${WORK} --documents-dir ${WORK}/Documents ${extra}
                        --script ${SCRIPT}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "QA script ${SCRIPT} failed (exit ${rc})")
endif()
