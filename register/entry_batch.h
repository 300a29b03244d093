// The entries of a register file, made so that they lie in memory in date
// order: the refresh that sorts them then walks the records one after the other,
// as in a register read from a file in date order.
//
// As long as the records come in date order, each becomes an entry at once.
// From the first record out of order on, the rest wait in the batch in a compact
// form; at the end they are allocated and filled in date order, and appended to
// the view in file order.
//
// What the view holds afterwards is exactly what FillInRecord once per record
// in file order gives: the same item order, creation numbers, texts, the running
// balance carried in file order, and Blnce/Blnce_cents at the sum of every
// entry. A record that finds no memory is reported with "Could not allocate
// record" and counts in no balance, as with FillInRecord.
#pragma once

#include "register/cnritem.h"

#include <pm/pm.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class EntryBatch {
public:
    EntryBatch() = default;
    ~EntryBatch(); // makes what is still waiting
    EntryBatch(const EntryBatch&) = delete;
    EntryBatch& operator=(const EntryBatch&) = delete;

    // One record as read, in file order (texts zero-terminated within 6 and 50
    // bytes).
    void Add(ULONG deposit, ULONG cleared, ULONG mm, ULONG dd, ULONG yy, ULONG amount, ULONG cents,
        const char* checkNum, const char* description);
    // Makes every entry still waiting and appends them; the batch starts again.
    void Build();

private:
    static constexpr std::size_t kBlockBits = 20;
    static constexpr std::size_t kBlockBytes = std::size_t{1} << kBlockBits;
    // A waiting record is named in 32 bits: its block and its place in it.
    static constexpr std::size_t kMaxBlocks = std::size_t{1} << (32 - kBlockBits);
    unsigned char* room(std::size_t bytes);
    template <class F> void each_waiting(F f);
    // MakeEntry with the creation number of the record at position; a record
    // without memory is reported, after what is made goes into the view.
    PCNRITEM make(ULONG deposit, ULONG cleared, ULONG mm, ULONG dd, ULONG yy, ULONG amount, ULONG cents,
        const char* checkNum, std::size_t cchCheckNum, const char* description, std::size_t cchDescription,
        ULONG position, bool carry = true);
    void append(PCNRITEM entry);
    void insert_made();
    void clear();

    bool started_ = false;
    ULONG first_index_ = 0; // creation number of the first record
    ULONG added_ = 0;
    // The records in date order so far are made at once; their last date.
    bool in_order_ = true;
    ULONG last_yy_ = 0, last_mm_ = 0, last_dd_ = 0;
    // Made, not yet in the view (chained through rc.preccNextRecord).
    PCNRITEM made_ = nullptr;
    PCNRITEM made_last_ = nullptr;
    ULONG made_count_ = 0;
    LONGLONG made_from_ = 0; // the balance before them
    LONG made_from_cents_ = 0;

    LONGLONG waiting_from_ = 0; // the balance before the first waiting record, in cents

    // The waiting records packed into blocks, one after the other (the layout is
    // in entry_batch.cpp); a block ends where the next record did not fit.
    struct Block {
        Block();
        Block(Block&& other) noexcept;
        Block& operator=(Block&&) = delete;
        ~Block();
        void release();
        unsigned char* bytes;
        std::size_t used = 0;
    };
    std::vector<Block> blocks_;
    std::size_t waiting_ = 0;
    bool dates_small_ = true;       // every waiting date fits the 16-bit day number
    std::vector<ULONG> day_starts_; // the waiting records of each day, counted as they come
};
