// Helpers the register's own files share.
#pragma once

#include "register/cnritem.h"

#include <cstddef>

// Re-runs the balance of every entry after `entry` from total (cents), counting
// each one, and leaves the last balance in the accumulator.
void RunBalancesAfter(PCNRITEM entry, LONGLONG total);

// One record of the register view for an entry, its cb set; null when the view
// has no memory for it.
PCNRITEM AllocateEntry();
// Fills a record from AllocateEntry: every field but the balance, its texts laid
// out as PlaceEntryTexts does (amount is the amount text of (Amount,
// Amt_cents), cchAmount long).
void FillEntry(PCNRITEM entry, char* balance, char* room, ULONG Deposit, ULONG mm, ULONG dd, ULONG yy, PCSZ Description,
    std::size_t cchDescription, ULONG Amount, ULONG Amt_cents, PCSZ CheckNum, std::size_t cchCheckNum, ULONG Cleared,
    LONG index, const char* amount, std::size_t cchAmount);
// Allocates and fills one entry (texts of the lengths given are copied into its
// packed room; a deposit keeps no check number) with the creation number given, carrying
// Blnce/Blnce_cents forward; it is not yet in the view. Null, with nothing
// changed, when the register view has no memory for it.
// With carry false, the balance is left to the caller (currBalance 0, Balance
// empty) and Blnce/Blnce_cents stay.
PCNRITEM MakeEntry(ULONG Deposit, ULONG mm, ULONG dd, ULONG yy, PCSZ Description, std::size_t cchDescription,
    ULONG Amount, ULONG Amt_cents, PCSZ CheckNum, std::size_t cchCheckNum, ULONG Cleared, LONG index,
    bool carry = true);
// Appends count entries, first and those chained behind it through
// rc.preccNextRecord, at the end of the item order. False when the view refused.
bool InsertEntries(PCNRITEM first, ULONG count);
