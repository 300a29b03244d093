// What the help window shows: the current panel, the list beside it (contents
// or index) and the way back. The help manager moves it on HM_ messages, the
// help window on the user's clicks; the window only draws it.
#pragma once

#include "help_library.h"

#include <string>
#include <vector>

namespace pm::help {

enum class Pane { Contents, Index };

class Session {
public:
    Session(const Library& library, std::string window_title, bool show_panel_ids);

    const Library& library() const { return m_library; }
    const std::string& window_title() const { return m_window_title; }
    bool show_panel_ids() const { return m_show_panel_ids; }

    // The panel shown (nullptr before the first), and the list brought forward.
    const Panel* current() const { return m_current; }
    Pane pane() const { return m_pane; }
    bool can_go_back() const { return !m_history.empty(); }

    // Shows a panel of the library; false (and nothing changes) when there is none.
    bool show(USHORT panel);
    // Shows the help manager's own panel on using help.
    void show_using_help();
    void set_pane(Pane pane) { m_pane = pane; }
    // Returns to the panel shown before the current one; false when there is none.
    bool back();

private:
    void go(const Panel* panel);

    const Library& m_library;
    PanelsById m_panels;
    std::string m_window_title;
    bool m_show_panel_ids;
    const Panel* m_current = nullptr;
    Pane m_pane = Pane::Contents;
    std::vector<const Panel*> m_history;
};

// The help manager's own panel (id 0), the same for every library.
const Panel& using_help_panel();

} // namespace pm::help
