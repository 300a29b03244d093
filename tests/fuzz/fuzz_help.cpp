// Fuzz target for the help library: any bytes as a library file, the same bytes
// as the body of a file whose header is right (so that the fuzzer reaches past
// the checksum), and as help source for the help compiler. Nothing may crash; a
// library that is taken keeps the limits, shows each of its panels and comes
// back the same from its own bytes.
#include "platform/help/help_format.h"
#include "platform/help/help_session.h"
#include "platform/help/help_source.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace pm::help;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void check_taken(const Library& lib)
{
    std::string error;
    check(within_limits(lib, error));
    Session session(lib, "Help", false);
    for (const Panel& p : lib.panels)
        check(session.show(p.id) && session.current() == &p);
    for (const IndexEntry& e : lib.index)
        check(session.show(e.panel));
    std::vector<std::uint8_t> bytes = encode_library(lib);
    Library again;
    check(decode_library(bytes.data(), bytes.size(), again, error));
    check(again == lib);
}

void put32(std::vector<std::uint8_t>& out, size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Library lib;
    std::string error;
    if (decode_library(data, size, lib, error))
        check_taken(lib);

    // The bytes as a body behind a header that matches them.
    std::vector<std::uint8_t> file(library_header_size + size);
    const std::uint8_t header[12] = {'Q', 'V', 'H', 'E', 'L', 'P', 0x1A, 0x00, library_format_version, 0, 0, 0};
    std::memcpy(file.data(), header, sizeof header);
    put32(file, 12, static_cast<std::uint32_t>(size));
    put32(file, 16, crc32(data, size));
    if (size > 0)
        std::memcpy(file.data() + library_header_size, data, size);
    Library body;
    if (decode_library(file.data(), file.size(), body, error))
        check_taken(body);

    // The bytes as help source.
    Library compiled;
    if (compile_sources({{"fuzz.txt", std::string(reinterpret_cast<const char*>(data), size)}}, compiled, error))
        check_taken(compiled);
    return 0;
}
