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
    std::size_t size() const { return records_.size(); }

private:
    static constexpr std::size_t kBlockBytes = 1 << 20;
    unsigned char* room(std::size_t bytes);

    // Each record packed into blocks: seven numbers, then the check number and
    // the description with their terminators.
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::size_t block_used_ = kBlockBytes;
    std::vector<const unsigned char*> records_; // in file order
    bool dates_packable_ = true;
};
