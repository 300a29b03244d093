# Checks that no object of FILES (an archive or object files, separated by "+")
# refers to (or defines) a symbol whose name starts with SYMBOL, and that they
# define one starting with PRESENT, so that the listing is known to be theirs.
# Run by ctest with -DNM, -DFILES, -DSYMBOL, -DPRESENT.
string(REPLACE "+" ";" files "${FILES}")
execute_process(COMMAND ${NM} -A ${files} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} could not list ${FILES}")
endif()
if(NOT listing MATCHES "[ \t]T[ \t]${PRESENT}")
  message(FATAL_ERROR "${FILES} define nothing named ${PRESENT}...: not the objects meant")
endif()
string(REGEX MATCHALL "[^\n]*[ \t]${SYMBOL}[^\n]*" hits "${listing}")
if(hits)
  string(REPLACE ";" "\n" hits "${hits}")
  message(FATAL_ERROR "These objects name ${SYMBOL}...:\n${hits}")
endif()
