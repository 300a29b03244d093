// The entries of a register file, gathered while the file is read and built
// together once it is read, so that they are made in date order: the register
// then lies in memory, and in the view, as one read from a file in date order
// does, and the first refresh finds nothing to sort.
//
// Building a batch is what FillInRecord once per record in file order and the
// sort of the next refresh come to: creation numbers follow the file order, so
// entries of one date keep their file order; the running balance is carried in
// date order, so the balances are already the full recompute's in normal mode;
// Blnce/Blnce_cents end at the sum of every entry. A record that finds no memory
// is reported with "Could not allocate record", as by FillInRecord.
#pragma once

#include <pm/pm.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class EntryBatch {
public:
    EntryBatch() = default;
    EntryBatch(const EntryBatch&) = delete;
    EntryBatch& operator=(const EntryBatch&) = delete;

    // One record as read (texts zero-terminated within 6 and 50 bytes).
    void Add(ULONG deposit, ULONG cleared, ULONG mm, ULONG dd, ULONG yy, ULONG amount, ULONG cents,
             const char* checkNum, const char* description);
    // Builds every entry added since the last Build and appends them to the
    // register view; the batch is empty afterwards.
    void Build();
    std::size_t size() const { return count_; }

private:
    static constexpr std::size_t kBlockBytes = 1 << 20;
    unsigned char* room(std::size_t bytes);
    template<class F>
    void each_record(F f) const;
    void clear();

    // Each record packed into blocks, one after the other: seven numbers, then
    // the check number and the description with their terminators; a block ends
    // where the next record did not fit (used_ says where).
    struct Block {
        std::unique_ptr<unsigned char[]> bytes;
        std::size_t used = 0;
    };
    std::vector<Block> blocks_;
    std::size_t count_ = 0;
    bool dates_small_ = true; // every date fits the order's 16-bit day number
};
