# Sources of platform/container: the container control's record store and its
# window procedure (pm_core, no Qt).
list(APPEND PM_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/cell_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/container_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/container_proc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_classes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_pool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_store_columns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_store_geometry.cpp
)
