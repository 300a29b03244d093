// The program's own resources: the script "quorvell.rc" among the files the
// program registered, parsed on first use and kept for the life of the process.
#include "resource_set.h"

#include <algorithm>

namespace pm::res {

namespace {

constexpr const char* script_name = "quorvell.rc";

// What the program registered. Constant-initialised, so a registration made
// while the program's static objects are built finds it ready.
struct RegisteredFiles {
    const EmbeddedFile* files = nullptr;
    std::size_t count = 0;
};
constinit RegisteredFiles registered;

struct ProgramResources {
    ResourceSet parsed;  // everything the script holds
    ResourceSet visible; // what lookups see; tests may hide parts of it
    std::string error;
};

ProgramResources load()
{
    ProgramResources r;
    const std::size_t count = registered.count;
    const EmbeddedFile* files = registered.files;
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

void register_program_files(const EmbeddedFile* files, std::size_t count)
{
    registered = {files, files ? count : 0};
}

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
