// History holds pointers into the library, which lives as long as the help
// instance that owns the session, and to the static "Using Help" panel.
#include "help_session.h"

namespace pm::help {

Session::Session(const Library& library, std::string window_title, bool show_panel_ids)
    : m_library(library), m_panels(library), m_window_title(std::move(window_title)), m_show_panel_ids(show_panel_ids)
{ }

void Session::go(const Panel* panel)
{
    if (m_current && m_current != panel)
        m_history.push_back(m_current);
    m_current = panel;
}

bool Session::show(USHORT panel)
{
    const Panel* p = m_panels.find(panel);
    if (!p)
        return false;
    go(p);
    return true;
}

void Session::show_using_help()
{
    go(&using_help_panel());
}

bool Session::back()
{
    if (m_history.empty())
        return false;
    m_current = m_history.back();
    m_history.pop_back();
    return true;
}

} // namespace pm::help
