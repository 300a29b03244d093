// The viewer factory and the null viewer.
#include "help_viewer.h"

namespace pm::help {

namespace {

// Empty until a factory is set; make_viewer tests for this first, because calling an empty
// std::function throws.
ViewerFactory current_factory;
// Shared by all null viewers and kept after they are destroyed, until clear_shown.
std::vector<testing::Shown> shown_log;
unsigned closed = 0;

class NullViewer : public Viewer {
public:
    void show(Session& session, HWND) override
    {
        // With no current panel, the entry gets id 0 and an empty title.
        const Panel* p = session.current();
        shown_log.push_back(testing::Shown{
            p ? p->id : USHORT(0), p ? p->title : std::string(), session.pane(), session.window_title()});
    }
    void close() override { ++closed; }
};

} // namespace

void set_viewer_factory(ViewerFactory factory)
{
    current_factory = std::move(factory);
}

std::unique_ptr<Viewer> make_viewer()
{
    // A factory that returns null also ends at the NullViewer below.
    if (current_factory)
        if (std::unique_ptr<Viewer> v = current_factory())
            return v;
    return std::make_unique<NullViewer>();
}

namespace testing {

const std::vector<Shown>& shown()
{
    return shown_log;
}

unsigned closed_count()
{
    return closed;
}

void clear_shown()
{
    shown_log.clear();
    closed = 0;
}

} // namespace testing

} // namespace pm::help
