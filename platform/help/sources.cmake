# Sources of platform/help: the help manager (pm_core, no Qt); its help window
# is the Qt half's (platform/qt/qt_viewer.cpp).
list(APPEND PM_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/help_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_instance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_viewer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/using_help.cpp
)
