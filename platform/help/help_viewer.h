// The help window, as the help manager sees it. The Qt half provides the real
// one (pm::help::install_qt_viewer); without it, and in headless runs, a null
// viewer records what it was asked to show.
#pragma once

#include "help_session.h"

#include <pm/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pm::help {

class Viewer {
public:
    virtual ~Viewer() = default;
    // Opens the help window, or brings it forward, showing the session's state.
    // The first time it opens, it is placed beside `beside` (the application
    // window help is for; 0 when there is none). The session outlives the
    // viewer. Must not run a loop of its own.
    virtual void show(Session& session, HWND beside) = 0;
    // Closes the help window (it may be opened again with show).
    virtual void close() = 0;
};

using ViewerFactory = std::function<std::unique_ptr<Viewer>()>;
// The factory for viewers made from now on; an empty one brings back the null viewer.
void set_viewer_factory(ViewerFactory factory);
std::unique_ptr<Viewer> make_viewer();

namespace testing {

// One show() of the null viewer.
struct Shown {
    USHORT panel = 0; // 0 for the help manager's own "Using Help" panel
    std::string panel_title;
    Pane pane = Pane::Contents;
    std::string window_title;
};

// What null viewers have shown, oldest first, and how often one was closed.
const std::vector<Shown>& shown();
unsigned closed_count();
void clear_shown();

} // namespace testing

} // namespace pm::help
