// Reading a record's member at offStruct. Records come from the container's
// pool, which knows each record's size, so a column that names a member beyond
// the record shows nothing instead of reading past it.
#include "platform/container/cell_text.h"

#include "platform/container/record_pool.h"

#include <charconv>
#include <cstring>

namespace pm::container {

namespace {

template <class T> bool read_member(const MINIRECORDCORE* record, ULONG offset, T* out)
{
    const std::size_t size = RecordPool::record_bytes(record);
    if (size < sizeof(T) || offset > size - sizeof(T))
        return false;
    std::memcpy(out, reinterpret_cast<const unsigned char*>(record) + offset, sizeof(T));
    return true;
}

void append_number(std::string& out, unsigned long value)
{
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

} // namespace

void append_cell_text(std::string& out, const MINIRECORDCORE* record, const FIELDINFO& field)
{
    if (!record)
        return;
    if (field.flData & CFA_DATE) {
        CDATE date{};
        if (!read_member(record, field.offStruct, &date))
            return;
        append_number(out, date.month);
        out.push_back('/');
        append_number(out, date.day);
        out.push_back('/');
        append_number(out, date.year);
        return;
    }
    if (field.flData & CFA_ULONG) {
        ULONG value = 0;
        if (read_member(record, field.offStruct, &value))
            append_number(out, value);
        return;
    }
    if (field.flData & (CFA_STRING | CFA_OWNER)) {
        PSZ text = nullptr;
        if (read_member(record, field.offStruct, &text) && text)
            out.append(text);
    }
}

std::string cell_text(const MINIRECORDCORE* record, const FIELDINFO& field)
{
    std::string out;
    append_cell_text(out, record, field);
    return out;
}

} // namespace pm::container
