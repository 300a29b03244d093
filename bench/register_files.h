// Register files for the benchmarks: n entries of a household's kind, written
// in date order or in a random date order (the same entries shuffled with a
// fixed seed, so every run reads the same file), with short descriptions of
// about nine characters or descriptions of the full 49 characters.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace bench_files {

enum class Order { Dated, Random };
enum class Descriptions { Short, Long };

inline void put(std::string& out, unsigned long value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

inline void put_text(std::string& out, const std::string& text, std::size_t width)
{
    std::string field = text.substr(0, width - 1);
    field.resize(width, '\0');
    out += field;
}

inline std::string description_of(long i, Descriptions kind)
{
    static const char* const short_ones[] = {
        "Groceries", "Rent", "Electric bill", "Paycheck", "Gas station", "Phone", "Insurance", "Restaurant"};
    std::string d = short_ones[i % 8];
    if (kind == Descriptions::Long) {
        d += " at the corner store, paid in full #";
        d += std::to_string(i % 1000);
        d.resize(49, '.');
    }
    return d;
}

// The 84 bytes of entry i of n, the entries dated in ascending order over
// years 1..99, several on each day.
inline void put_entry(std::string& out, long i, long n, Descriptions kind)
{
    const long day = i * (99L * 12 * 28) / n;
    const bool deposit = i % 5 == 0;
    put(out, deposit);
    put(out, i % 3 != 0);
    put(out, static_cast<unsigned long>(1 + (day / 28) % 12));
    put(out, static_cast<unsigned long>(1 + day % 28));
    put(out, static_cast<unsigned long>(1 + day / (12 * 28)));
    put(out, deposit ? static_cast<unsigned long>(400 + i % 10) : static_cast<unsigned long>((i * 7919) % 200));
    put(out, static_cast<unsigned long>(i % 100));
    put_text(out, deposit ? " " : std::to_string(1000 + i % 99000), 6);
    put_text(out, description_of(i, kind), 50);
}

inline std::string register_bytes(long n, Order order, Descriptions kind)
{
    std::vector<long> entries(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i)
        entries[static_cast<std::size_t>(i)] = i;
    if (order == Order::Random) {
        std::mt19937_64 rng(20261224);
        for (std::size_t i = entries.size(); i > 1; --i)
            std::swap(entries[i - 1], entries[rng() % i]);
    }
    std::string out = "--Quorvell--";
    put(out, static_cast<unsigned long>(n));
    out.reserve(16 + 84 * static_cast<std::size_t>(n));
    for (long i : entries)
        put_entry(out, i, n, kind);
    return out;
}

// The file of that kind in dir, made once.
inline std::string register_file(const std::string& dir, long n, Order order, Descriptions kind)
{
    std::string path = dir + "/" + (order == Order::Random ? "random-" : "dated-") +
        (kind == Descriptions::Long ? "long-" : "") + std::to_string(n) + ".qvl";
    if (!std::filesystem::exists(path)) {
        const std::string bytes = register_bytes(n, order, kind);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return path;
}

} // namespace bench_files
