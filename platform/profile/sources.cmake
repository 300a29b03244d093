# Sources of platform/profile.
list(APPEND PM_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/profile_calls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile_text.cpp
)
