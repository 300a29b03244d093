// The resident memory of this process, for the benchmarks' bytes_per_entry.
#pragma once

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

inline long resident_bytes()
{
    malloc_trim(0); // freed heap pages are not the register's
    long pages_total = 0, pages_resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages_total, &pages_resident) != 2)
            pages_resident = 0;
        std::fclose(f);
    }
    return pages_resident * sysconf(_SC_PAGESIZE);
}

// The peak resident memory of this process (VmHWM), and a way to start a new
// peak from what is resident now (Linux keeps the peak until told otherwise).
inline long peak_resident_bytes()
{
    long kib = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
                break;
        std::fclose(f);
    }
    return kib * 1024;
}

inline void reset_peak_resident()
{
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
