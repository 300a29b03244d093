// The program's resources, parsed from the resource script that the build embeds.
#pragma once

#include "resource_types.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One file embedded into the program at build time (the resource script and the
// images it names). The program hands its files to the layer at start-up
// (pm::res::register_program_files; see resources/).
struct EmbeddedFile {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

namespace pm::res {

struct ResourceSet {
    std::vector<MenuTemplate> menus;
    std::vector<AccelTemplate> accel_tables;
    std::vector<DialogTemplate> dialogs;
    std::vector<ImageResource> bitmaps;
    std::vector<ImageResource> icons;
    std::vector<BinaryResource> binaries;

    const MenuTemplate* menu(ULONG id) const;
    const AccelTemplate* accel_table(ULONG id) const;
    const DialogTemplate* dialog(ULONG id) const;
    const ImageResource* bitmap(ULONG id) const;
    const ImageResource* icon(ULONG id) const;
    const BinaryResource* binary(ULONG type, ULONG id) const;
};

// Parses a resource script. Files the script names (bitmaps, icons) are looked up
// by name among the embedded files. On failure returns false and sets error to
// "line N: what is wrong".
bool parse_resource_script(
    std::string_view text, const EmbeddedFile* files, std::size_t file_count, ResourceSet& out, std::string& error);

// Hands the layer the program's embedded files (the array stays the program's,
// for the life of the process). The program does it at start-up, before its
// resources are first looked up; the last registration holds.
void register_program_files(const EmbeddedFile* files, std::size_t count);

// The program's own resources (module NULLHANDLE), parsed once from the
// registered script "quorvell.rc". A script that is missing (a program that
// registered no files) or does not parse is a build fault: the resources are
// then empty and the reason is in program_resources_error().
const ResourceSet& program_resources();
const std::string& program_resources_error();

namespace testing {
// Makes a dialog template disappear from the program's resources (to test the
// paths that handle a missing template), and brings everything back.
void hide_dialog(ULONG id);
void restore_all();
} // namespace testing

} // namespace pm::res
