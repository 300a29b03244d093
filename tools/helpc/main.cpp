// helpc: compiles the readable help sources into a help library file.
//
//   helpc -o QUORVELL.HLP [--ids ids.h] first.hs second.hs ...
//
// With --ids, the "#define NAME number" lines of that header name panel ids that
// the sources may use instead of the numbers (the program's header of ids).
// The sources are taken in the order given (the contents tree follows it). The
// library is written to a temporary file beside the output and renamed into
// place, so a failed build never leaves half a library behind.
#include "platform/help/help_format.h"
#include "platform/help/help_source.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: helpc -o OUTPUT [--ids HEADER] SOURCE...\n");
    return 2;
}

bool read_file(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// Reads the "#define NAME number" lines of a header (decimal or 0x hexadecimal);
// its other lines (comments, #pragma once) are no concern of the help.
bool read_names(const std::string& path, const std::string& text, pm::help::PanelNames& names, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string directive, name, value;
        words >> directive >> name >> value;
        if (directive != "#define")
            continue;
        const bool hex = value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
        const char* first = value.data() + (hex ? 2 : 0);
        const char* last = value.data() + value.size();
        unsigned long n = 0;
        auto [end, ec] = std::from_chars(first, last, n, hex ? 16 : 10);
        if (name.empty() || value.empty() || ec != std::errc() || end != last) {
            error = path + ":" + std::to_string(number) + ": #define " + name + " needs a number";
            return false;
        }
        if (!names.emplace(name, n).second) {
            error = path + ":" + std::to_string(number) + ": " + name + " defined twice";
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string output;
    std::vector<pm::help::SourceFile> sources;
    pm::help::PanelNames names;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o") {
            if (++i >= argc)
                return usage();
            output = argv[i];
        } else if (arg == "--ids") {
            if (++i >= argc)
                return usage();
            std::string header, error;
            if (!read_file(argv[i], header)) {
                std::fprintf(stderr, "helpc: cannot read %s\n", argv[i]);
                return 1;
            }
            if (!read_names(argv[i], header, names, error)) {
                std::fprintf(stderr, "helpc: %s\n", error.c_str());
                return 1;
            }
        } else {
            pm::help::SourceFile f{arg, {}};
            if (!read_file(arg, f.text)) {
                std::fprintf(stderr, "helpc: cannot read %s\n", arg.c_str());
                return 1;
            }
            sources.push_back(std::move(f));
        }
    }
    if (output.empty() || sources.empty())
        return usage();

    pm::help::Library library;
    std::string error;
    if (!pm::help::compile_sources(sources, library, error, names)) {
        std::fprintf(stderr, "helpc: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::uint8_t> bytes = pm::help::encode_library(library);

    // What the help manager will read must be what was compiled.
    pm::help::Library check;
    if (!pm::help::decode_library(bytes.data(), bytes.size(), check, error) || !(check == library)) {
        std::fprintf(stderr, "helpc: the library does not read back: %s\n", error.c_str());
        return 1;
    }
    if (!write_file(output, bytes)) {
        std::fprintf(stderr, "helpc: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
