// A cell's text is the container's own (platform/container/cell_text.h), so
// whatever else shows a register says the same.
#include "container_cells.h"

#include "cp437.h"

#include "platform/container/cell_text.h"

#include <string>

namespace pm::qt {

std::string cell_text(const MINIRECORDCORE* record, const FIELDINFO& field)
{
    return container::cell_text(record, field);
}

QString title_text(const FIELDINFO& field)
{
    if (!field.pTitleData || (field.flTitle & CFA_BITMAPORICON))
        return {};
    return from_cp437(static_cast<const char*>(field.pTitleData));
}

Qt::Alignment field_alignment(ULONG cfa)
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (cfa & CFA_RIGHT)
        horizontal = Qt::AlignRight;
    else if (cfa & CFA_CENTER)
        horizontal = Qt::AlignHCenter;
    return horizontal | Qt::AlignVCenter;
}

} // namespace pm::qt
