# Checks that no object of the archive ARCHIVE refers to (or defines) the symbol
# SYMBOL, and that the archive defines PRESENT, so that the listing is known to be
# the archive's. Run by ctest with -DNM, -DARCHIVE, -DSYMBOL, -DPRESENT.
execute_process(COMMAND ${NM} -A ${ARCHIVE} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} could not list ${ARCHIVE}")
endif()
if(NOT listing MATCHES "[ \t]T[ \t][^\n]*${PRESENT}")
  message(FATAL_ERROR "${ARCHIVE} does not define ${PRESENT}: not the archive meant")
endif()
string(REGEX MATCHALL "[^\n]*[ \t]${SYMBOL}\n" hits "${listing}")
if(hits)
  message(FATAL_ERROR "${ARCHIVE} refers to ${SYMBOL}:\n${hits}")
endif()
