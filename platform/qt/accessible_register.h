// Assistive technology's view of the register view: one table over every record
// of its store, column titles as one line, cells named by their text; and what
// the view tells readers as the register changes.
#pragma once

#include <pm/types.h>

class QAccessibleEvent;
class QAccessibleInterface;

namespace pm::qt {

class ContainerView;

QAccessibleInterface* make_register_table(ContainerView* view, HWND hwnd);

// What readers are told of the register view, while one listens.
enum class TableNews : unsigned {
    None = 0,
    Count = 1u << 0,   // records came or went: the table is read again
    Content = 1u << 1, // records changed or moved
    Cursor = 1u << 2,  // the cursor moved: its row's first cell has the focus
};
void tell_readers(ContainerView* view, unsigned news);

// Where that news goes: to the readers through QAccessible (the default, null),
// or to a function of a test, which hears it whether a reader listens or not.
using NewsSink = void (*)(QAccessibleEvent* event);
void set_news_sink(NewsSink sink);

} // namespace pm::qt
