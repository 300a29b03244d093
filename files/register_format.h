// The byte layout of a register file, shared by the reader and the writer.
#pragma once

#include <pm/pm.h>

#include <cstddef>

namespace register_file {

inline constexpr char kSignature[] = "--Quorvell--";
inline constexpr ULONG kSignatureSize = 12;
inline constexpr ULONG kHeaderSize = 16;
inline constexpr ULONG kRecordSize = 84;
inline constexpr ULONG kCheckNumField = 6;
inline constexpr ULONG kDescriptionField = 50;

// The writer builds this many records (the first block also the header) before
// each DosWrite: a file of n entries is written by ceil(n / kWriteBlockRecords)
// calls.
inline constexpr ULONG kWriteBlockRecords = 8192;
// The reader reads this many records (after the signature and the count, read
// by a call each) with each DosRead.
inline constexpr ULONG kReadBlockRecords = 1024;

// The file's integers are little-endian whatever the machine.
inline void PutULong(unsigned char* out, ULONG value)
{
    out[0] = static_cast<unsigned char>(value);
    out[1] = static_cast<unsigned char>(value >> 8);
    out[2] = static_cast<unsigned char>(value >> 16);
    out[3] = static_cast<unsigned char>(value >> 24);
}

inline ULONG GetULong(const unsigned char* in)
{
    return static_cast<ULONG>(in[0]) | static_cast<ULONG>(in[1]) << 8 | static_cast<ULONG>(in[2]) << 16 |
        static_cast<ULONG>(in[3]) << 24;
}

} // namespace register_file
