// The program's own resources: the embedded script "quorvell.rc", parsed on first
// use and kept for the life of the process.
#include "resource_set.h"

#include <algorithm>

namespace pm::res {

namespace {

constexpr const char* script_name = "quorvell.rc";

struct ProgramResources {
    ResourceSet parsed; // everything the script holds
    ResourceSet visible; // what lookups see; tests may hide parts of it
    std::string error;
};

ProgramResources load()
{
    ProgramResources r;
    std::size_t count = 0;
    const EmbeddedFile* files = pm_embedded_files(&count);
    const EmbeddedFile* script = nullptr;
    for (std::size_t i = 0; i < count; ++i)
        if (files[i].name && std::string_view(files[i].name) == script_name)
            script = &files[i];
    if (!script) {
        r.error = std::string("the resource script ") + script_name + " is not embedded";
        return r;
    }
    const std::string_view text(reinterpret_cast<const char*>(script->data), script->size);
    std::string error;
    if (!parse_resource_script(text, files, count, r.parsed, error))
        r.error = std::string(script_name) + ", " + error;
    r.visible = r.parsed;
    return r;
}

ProgramResources& program()
{
    static ProgramResources resources = load();
    return resources;
}

} // namespace

const ResourceSet& program_resources()
{
    return program().visible;
}

const std::string& program_resources_error()
{
    return program().error;
}

namespace testing {

void hide_dialog(ULONG id)
{
    auto& dialogs = program().visible.dialogs;
    dialogs.erase(std::remove_if(dialogs.begin(), dialogs.end(), [id](const DialogTemplate& d) { return d.id == id; }),
                  dialogs.end());
}

void restore_all()
{
    auto& r = program();
    r.visible = r.parsed;
}

} // namespace testing

} // namespace pm::res
