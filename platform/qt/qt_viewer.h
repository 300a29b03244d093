// The help window on Qt: a top-level window beside the program's own, with the
// contents and the index on the left, the panel on the right and a Back button.
// Its widgets are plain Qt widgets that the window manager does not know, so
// they take the user's input themselves.
#pragma once

namespace pm::help {

// Makes help instances show their panels in Qt help windows (while a
// QApplication exists; otherwise the null viewer stays in use).
void install_qt_viewer();

} // namespace pm::help

// Object names of the help window's parts, for tests: the window
// "quorvellHelpWindow", the panel "helpText" (QTextBrowser), the lists
// "helpContents" (QTreeWidget) and "helpIndex" (QListWidget), the tabs
// "helpTabs", the button "helpBack".
