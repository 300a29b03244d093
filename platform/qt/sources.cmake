# Sources of platform/qt.
