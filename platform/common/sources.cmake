# Sources of platform/common: small helpers the whole layer shares (pm_core, no Qt).
list(APPEND PM_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/cp437.cpp
)
