// Short forms of the open calls the tests make again and again.
#pragma once

#include <pm/dos.h>

#include <string>

namespace dos_test {

// Default for all helpers here: while such a handle is open, another open of the same file fails
// with ERROR_SHARING_VIOLATION. Tests that need other access or sharing pass their own mode.
inline constexpr ULONG kSoleReadWrite = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE;

inline APIRET open_file(
    const std::string& path, HFILE& hf, ULONG flags, ULONG mode = kSoleReadWrite, ULONG* action = nullptr)
{
    ULONG ignored = 0;
    return DosOpen(path.c_str(), &hf, action ? action : &ignored, 0, FILE_NORMAL, flags, mode, nullptr);
}

// A missing file is an error and is not created.
inline APIRET open_existing(const std::string& path, HFILE& hf, ULONG mode = kSoleReadWrite)
{
    return open_file(path, hf, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW, mode);
}

inline APIRET create_or_replace(const std::string& path, HFILE& hf, ULONG mode = kSoleReadWrite)
{
    return open_file(path, hf, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS, mode);
}

inline APIRET write_text(HFILE hf, const std::string& text)
{
    ULONG written = 0;
    APIRET rc = DosWrite(hf, text.data(), static_cast<ULONG>(text.size()), &written);
    // A short count without an error would otherwise pass unnoticed in tests that look only at the
    // return code.
    if (rc == NO_ERROR && written != text.size())
        return ERROR_WRITE_FAULT;
    return rc;
}

// The result is as long as the bytes really read, so a short read shows in its length. An error
// shows only through rc_out; without it, a failure looks like the end of the file.
inline std::string read_text(HFILE hf, ULONG size, APIRET* rc_out = nullptr)
{
    std::string out(size, '\0');
    ULONG got = 0;
    APIRET rc = DosRead(hf, out.data(), size, &got);
    if (rc_out)
        *rc_out = rc;
    out.resize(got);
    return out;
}

} // namespace dos_test
