// The help manager's own panel on using the help window. It is written in the
// help source form and compiled on first use, so it is marked up like any
// library panel.
#include "help_session.h"
#include "help_source.h"

namespace pm::help {

namespace {

const char* const using_help_source = R"(.panel 1 Using Help
The help window shows one help panel at a time. It stays open beside the
program's window, so you can read the help while you go on working, and it keeps
the panel you last looked at until you close it.

.heading Finding a panel
- **Contents** lists the help panels by subject. Panels that belong to a wider
  subject are indented under it. Click a line to show its panel.
- **Index** lists the words and subjects in alphabetical order. Click a term to
  show the panel that explains it.
- Words shown underlined in a panel are links: click one to show the panel it
  names.

.heading Going back
**Back** shows again the panel you looked at before the current one. Each click
on Back goes one panel further back, until you reach the first panel you opened
in this help window.

.heading Closing help
Close the help window with the close button of its title bar, or press
**Escape** while it is active. Asking for help again opens it where you need it.
)";

Panel make_panel()
{
    Library lib;
    std::string error;
    if (!compile_sources({SourceFile{"using help", using_help_source}}, lib, error) || lib.panels.empty())
        return Panel{0, "Using Help", {}};
    Panel p = lib.panels.front();
    p.id = 0;
    return p;
}

} // namespace

const Panel& using_help_panel()
{
    static const Panel panel = make_panel();
    return panel;
}

} // namespace pm::help
