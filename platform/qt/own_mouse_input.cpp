// A dynamic property marks the parts.
#include "own_mouse_input.h"

#include <QVariant>
#include <QWidget>

namespace pm::qt {

namespace {
// Marks widgets with a property and finds the mark by climbing the parents.
constexpr const char* property_name = "pmOwnMouseInput";
}

void set_own_mouse_input(QWidget* widget)
{
    if (widget)
        widget->setProperty(property_name, true);
}

bool has_own_mouse_input(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(property_name).toBool())
            return true;
        // The window itself is still tested; a mark on its parent does not count.
        if (w->isWindow())
            break;
    }
    return false;
}

} // namespace pm::qt
