# Sources of platform/init: WinInitialize, the layer's start, and the failure
# switches of tests that span its folders (pm_core, no Qt).
list(APPEND PM_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/failures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/initialize.cpp
)
