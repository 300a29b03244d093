// The state behind a file handle, and the table that maps handles to it.
#pragma once

#include <pm/types.h>

#include <sys/types.h>

#include <cstddef>
#include <memory>

namespace pm::dos {

// One buffer per handle serves either reading or writing at a time.
enum class BufferUse { None, Reading, Writing };

struct OpenFile {
    int fd = -1;
    bool may_read = false;
    bool may_write = false;
    bool regular = true;
    ULONG handle_type = 0;

    BufferUse use = BufferUse::None;
    std::unique_ptr<char[]> buffer;
    // Reading: bytes [begin, end) of the buffer are still to be delivered.
    // Writing: bytes [0, end) are still to be written.
    std::size_t begin = 0;
    std::size_t end = 0;
    // The position of the descriptor itself.
    off_t fd_pos = 0;

    static constexpr std::size_t kBufferSize = 64 * 1024;
};

// The file behind a handle, or nullptr when the handle is not open. A handle is
// used by one thread at a time; looking it up takes no lock.
OpenFile* find_file(HFILE handle);

// Takes the file into the table; 0 when the table is full.
HFILE add_file(std::unique_ptr<OpenFile> file);

// Takes the file out of the table; nullptr when the handle is not open.
std::unique_ptr<OpenFile> remove_file(HFILE handle);

} // namespace pm::dos
