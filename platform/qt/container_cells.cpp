// Reading a record's member at offStruct. Records come from the container's
// pool, which knows each record's size, so a column that names a member beyond
// the record shows nothing instead of reading past it.
#include "container_cells.h"

#include "cp437.h"

#include "platform/container/record_pool.h"

#include <cstring>
#include <string>

namespace pm::qt {

namespace {

using container::RecordPool;

template<class T>
bool read_member(const MINIRECORDCORE* record, ULONG offset, T* out)
{
    const std::size_t size = RecordPool::record_bytes(record);
    if (size < sizeof(T) || offset > size - sizeof(T))
        return false;
    std::memcpy(out, reinterpret_cast<const unsigned char*>(record) + offset, sizeof(T));
    return true;
}

} // namespace

std::string cell_text(const MINIRECORDCORE* record, const FIELDINFO& field)
{
    if (!record)
        return {};
    if (field.flData & CFA_DATE) {
        CDATE date{};
        if (!read_member(record, field.offStruct, &date))
            return {};
        return std::to_string(date.month) + '/' + std::to_string(date.day) + '/' + std::to_string(date.year);
    }
    if (field.flData & CFA_ULONG) {
        ULONG value = 0;
        if (!read_member(record, field.offStruct, &value))
            return {};
        return std::to_string(value);
    }
    if (field.flData & (CFA_STRING | CFA_OWNER)) {
        PSZ text = nullptr;
        if (!read_member(record, field.offStruct, &text) || !text)
            return {};
        return std::string(text);
    }
    return {};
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
