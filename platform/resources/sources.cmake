# Sources of platform/resources: the resource script parser and the program's
# own resources.
list(APPEND PM_CORE_SOURCES
     ${CMAKE_CURRENT_LIST_DIR}/script_lexer.cpp
     ${CMAKE_CURRENT_LIST_DIR}/script_constants.cpp
     ${CMAKE_CURRENT_LIST_DIR}/script_parser.cpp
     ${CMAKE_CURRENT_LIST_DIR}/resource_set.cpp
     ${CMAKE_CURRENT_LIST_DIR}/program_resources.cpp)
