/*
 * Finds parsed resources by id with a linear search, giving null when none matches. The pointers
 * lead into the set's own vectors, so changing those can leave them dangling.
 */
#include "resource_set.h"

namespace pm::res {

namespace {

template <typename T> const T* find_by_id(const std::vector<T>& list, ULONG id)
{
    // With duplicate ids the earliest entry wins.
    for (const auto& r : list)
        if (r.id == id)
            return &r;
    return nullptr;
}

} // namespace

const MenuTemplate* ResourceSet::menu(ULONG id) const
{
    return find_by_id(menus, id);
}

const AccelTemplate* ResourceSet::accel_table(ULONG id) const
{
    return find_by_id(accel_tables, id);
}

const DialogTemplate* ResourceSet::dialog(ULONG id) const
{
    return find_by_id(dialogs, id);
}

const ImageResource* ResourceSet::bitmap(ULONG id) const
{
    return find_by_id(bitmaps, id);
}

const ImageResource* ResourceSet::icon(ULONG id) const
{
    return find_by_id(icons, id);
}

const BinaryResource* ResourceSet::binary(ULONG type, ULONG id) const
{
    // Type and id must both match, so a help table and a subtable may share an id.
    for (const auto& r : binaries)
        if (r.type == type && r.id == id)
            return &r;
    return nullptr;
}

} // namespace pm::res
