# Sources of platform/qt (pm_qt: the Qt half).
list(APPEND PM_QT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/client_widget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/colors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_widgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cp437.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_widget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input_filter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_translation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_mirror.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mnemonic_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/painter_bridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qt_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qt_painter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qt_window_system.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widget_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widget_sync.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_kind.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_mirror.cpp
)
