// The entries of a register file, made so that they lie in memory in date
// order: the refresh that sorts them then walks the records one after the other,
// as in a register read from a file in date order.
//
// The file is read once, and a second time from the first record out of date
// order on:
// - First reading (Add): as long as the records come in date order, each
//   becomes an entry at once. From the first record out of order on, the batch
//   only counts, for each day, the records and the bytes of their texts.
// - Before the second reading the batch allocates the records of the waiting
//   days in date order and one piece of text room for them all.
// - Second reading (Place): each waiting record, again in file order, is made
//   in the place of its day and appended to the view, with the balance carried
//   in file order. Nothing of the records is held between the readings.
//
// What the view holds afterwards is exactly what FillInRecord once per record
// in file order gives: the same item order, creation numbers, texts, the running
// balance carried in file order, and Blnce/Blnce_cents at the sum of every
// entry. A record that finds no memory is reported with "Could not allocate
// record", counts in no balance and takes no creation number, as with
// FillInRecord. A record that comes
// back different in the second reading is made where there is room for it.
#pragma once

#include "register/cnritem.h"

#include <pm/pm.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class EntryBatch {
public:
    EntryBatch() = default;
    ~EntryBatch(); // builds
    EntryBatch(const EntryBatch&) = delete;
    EntryBatch& operator=(const EntryBatch&) = delete;

    // First reading: one record as read, in file order (texts zero-terminated
    // within 6 and 50 bytes).
    void Add(ULONG deposit, ULONG cleared, ULONG mm, ULONG dd, ULONG yy, ULONG amount, ULONG cents,
        const char* checkNum, const char* description);
    // True when records wait for the second reading: those Added from position
    // FirstWaiting() on (0 = the first one Added), WaitingCount() of them.
    bool Waiting() const { return waiting_ != 0; }
    ULONG FirstWaiting() const { return first_waiting_; }
    ULONG WaitingCount() const { return waiting_; }
    // Second reading: the waiting records again, in file order, each once. The
    // texts must stay readable until EndOfBlock.
    void Place(ULONG deposit, ULONG cleared, ULONG mm, ULONG dd, ULONG yy, ULONG amount, ULONG cents,
        const char* checkNum, const char* description);
    // The texts handed over since the last call may go.
    void EndOfBlock();
    // A record that Place will get a few records later: its day is fetched.
    void Ahead(ULONG mm, ULONG dd, ULONG yy) const
    {
        if (!days_.empty() && small_date(mm, dd, yy))
            __builtin_prefetch(&days_[day_number(mm, dd, yy)], 1);
    }
    // Puts every entry made into the view; the records that waited and did not
    // come back are given up. The batch starts again.
    void Build();

private:
    // Year, month and day as one number that orders them as pfnSort does, for
    // years below 128 (every year the entry dialog takes is below 100).
    static constexpr std::size_t kDays = 128 * 16 * 32;
    static bool small_date(ULONG mm, ULONG dd, ULONG yy) { return yy < 128 && mm < 16 && dd < 32; }
    static std::size_t day_number(ULONG mm, ULONG dd, ULONG yy) { return (yy * 16 + mm) * 32 + dd; }
    struct Day {
        PCNRITEM records = nullptr; // allocated for the day, chained through rc.preccNextRecord
        // First reading: the day's waiting records. Then: where the next of
        // their texts goes in the run.
        std::uint32_t count_or_at = 0;
        // First reading: bytes of their texts. Then: those not yet taken.
        std::uint32_t bytes = 0;
        // Records not yet taken; with kContiguous, they lie one after the other
        // in memory, so the next one is found without reading the chain.
        std::uint32_t left = 0;
        std::uint32_t slot = 0; // the next one's balance slot
    };
    static constexpr std::uint32_t kContiguous = 1u << 31;
    // A record placed, waiting a few steps for its memory to be fetched.
    struct Pending {
        PCNRITEM entry;
        char* balance;
        char* room;
        ULONG deposit, cleared, mm, dd, yy, amount, cents, index;
        const char* checkNum;
        std::size_t cchCheckNum;
        const char* description;
        std::size_t cchDescription;
    };
    static constexpr std::size_t kAhead = 16;
    void fill(const Pending& p);
    // The balance carried in file order to the entry, which goes to the view.
    void carry(PCNRITEM entry, ULONG deposit, ULONG amount, ULONG cents);
    void flush();

    void plan();
    void give_back_planned();
    PCNRITEM make(ULONG deposit, ULONG cleared, ULONG mm, ULONG dd, ULONG yy, ULONG amount, ULONG cents,
        const char* checkNum, std::size_t cchCheckNum, const char* description, std::size_t cchDescription,
        ULONG position, bool carry);
    void append(PCNRITEM entry);
    void insert_made();
    void clear();

    bool started_ = false;
    ULONG first_index_ = 0; // creation number of the first record
    ULONG added_ = 0;
    ULONG lost_ = 0; // records that found no memory: they take no creation number
    // The records in date order so far are made at once; their last date.
    bool in_order_ = true;
    ULONG last_yy_ = 0, last_mm_ = 0, last_dd_ = 0;
    // Made, not yet in the view (chained through rc.preccNextRecord).
    PCNRITEM made_ = nullptr;
    PCNRITEM made_last_ = nullptr;
    ULONG made_count_ = 0;
    LONGLONG made_from_ = 0; // the balance before them
    LONG made_from_cents_ = 0;

    // The waiting records.
    ULONG first_waiting_ = 0;
    ULONG waiting_ = 0;
    ULONG placed_ = 0;
    LONGLONG waiting_total_ = 0;    // the balance carried through them, in cents
    LONGLONG chunk_from_total_ = 0; // the same before the entries not yet in the view
    bool dates_small_ = true;       // every waiting date has its day number
    std::uint64_t text_bytes_ = 0;
    std::vector<Day> days_;
    bool planned_ = false;
    Pending pending_[kAhead];
    std::size_t pending_first_ = 0, pending_count_ = 0;
    char* run_ = nullptr;         // the text room of the planned days
    char* balances_ = nullptr;    // their balance slots, one after the other in date order
    std::size_t run_holders_ = 0; // planned records whose room is not yet taken
};
