// Fuzz target for the profile: any bytes as a profile file. The parser must never
// crash, and what it reads must be written and read back to the same items, each
// found where it stands.
#include "platform/profile/profile_text.h"

#include <cstdint>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pm::profile;
    const Contents contents = parse_profile(std::string(reinterpret_cast<const char*>(data), size));
    const Contents again = parse_profile(format_profile(contents));
    size_t items = 0, items_again = 0;
    for (const Application& app : contents.applications) {
        check(!app.name.empty() && contents.find(app.name) == &app);
        for (const Item& item : app.items) {
            check(!item.key.empty() && contents.find(app.name, item.key) == &item);
            const Item* back = again.find(app.name, item.key);
            check(back != nullptr && back->bytes == item.bytes);
            ++items;
        }
    }
    for (const Application& app : again.applications)
        items_again += app.items.size();
    check(items == items_again);
    return 0;
}
