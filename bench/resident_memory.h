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
