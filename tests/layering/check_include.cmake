# Compiles a file that holds one #include with the include paths and definitions
# the build gives SOURCE (a file of the library under test), as the build would,
# and checks that the compiler refuses it (EXPECT=refused) or takes it
# (EXPECT=accepted). Run by ctest with -DCOMPILE_COMMANDS, -DSOURCE, -DHEADER,
# -DEXPECT, -DWORK.
file(READ ${COMPILE_COMMANDS} commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(command "")
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  if(file STREQUAL SOURCE)
    string(JSON command GET "${commands}" ${i} command)
    break()
  endif()
endforeach()
if(command STREQUAL "")
  message(FATAL_ERROR "${SOURCE} is not in ${COMPILE_COMMANDS}")
endif()

# The compiler, then only what decides what an #include finds and how a header
# compiles: include directories, definitions, the language standard.
separate_arguments(args UNIX_COMMAND "${command}")
list(GET args 0 compiler)
set(flags "")
set(take_next FALSE)
foreach(arg ${args})
  if(take_next)
    list(APPEND flags "${arg}")
    set(take_next FALSE)
  elseif(arg MATCHES "^-(isystem|iquote|I)$")
    list(APPEND flags "${arg}")
    set(take_next TRUE)
  elseif(arg MATCHES "^-(I|D|std=)" OR arg STREQUAL "-fPIC")
    list(APPEND flags "${arg}")
  endif()
endforeach()

file(MAKE_DIRECTORY ${WORK})
string(MAKE_C_IDENTIFIER "${SOURCE}_${HEADER}" name)
set(probe ${WORK}/${name}.cpp)
file(WRITE ${probe} "#include \"${HEADER}\"\n")
execute_process(COMMAND ${compiler} ${flags} -fsyntax-only ${probe}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(EXPECT STREQUAL "refused")
  if(result EQUAL 0)
    message(FATAL_ERROR "${HEADER} compiles in a file of ${SOURCE}'s library, against the order of docs/ARCHITECTURE.md")
  endif()
  if(NOT err MATCHES "No such file or directory")
    message(FATAL_ERROR "${HEADER} in ${SOURCE}'s library failed for another reason than not being found:\n${err}")
  endif()
elseif(NOT result EQUAL 0)
  message(FATAL_ERROR "${HEADER} does not compile in a file of ${SOURCE}'s library:\n${err}")
endif()
