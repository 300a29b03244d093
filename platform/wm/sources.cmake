# Sources of the window manager (pm_core: no Qt).
list(APPEND PM_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/accel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/accessible_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/defwnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entry_field.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/focus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/null_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/on_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spin_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spin_repeat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/static_control.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_classes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_editing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_queries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/winpos.cpp
)
