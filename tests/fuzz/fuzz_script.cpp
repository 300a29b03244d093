// Fuzz target for the resource script parser: any bytes as a resource script,
// with the program's own embedded files to name. The parser must never crash, and
// a script it takes gives the same resources when parsed again.
#include "platform/resources/resource_set.h"
#include "resources/embedded_files.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t count = 0;
    const EmbeddedFile* files = pm_embedded_files(&count);
    std::string_view script(reinterpret_cast<const char*>(data), size);
    pm::res::ResourceSet set;
    std::string error;
    if (!pm::res::parse_resource_script(script, files, count, set, error)) {
        check(!error.empty());
        return 0;
    }
    pm::res::ResourceSet again;
    std::string again_error;
    check(pm::res::parse_resource_script(script, files, count, again, again_error));
    check(set.menus.size() == again.menus.size() && set.dialogs.size() == again.dialogs.size() &&
        set.accel_tables.size() == again.accel_tables.size() && set.bitmaps.size() == again.bitmaps.size() &&
        set.icons.size() == again.icons.size() && set.binaries.size() == again.binaries.size());
    return 0;
}
