// Where an entry's texts live and who releases them.
//
// A new entry keeps its texts inside its own record: CM_ALLOCRECORD is asked for
// room behind CNRITEM for a balance text buffer and for the check number,
// description and amount text it starts with, so making, refreshing and freeing
// entries costs no heap allocation per entry. A text that replaces one of them
// later (an edit, or a balance too long for the buffer) comes from the heap.
//
// Rule for every owned text field: a text inside the entry's own record is
// released with the record; any other text except the shared blank text,
// cleared mark and empty text is a heap text made by MakeText and released with
// FreeText.
#pragma once

#include "register/cnritem.h"

#include <cstddef>

// A heap copy of at most cchMax characters of text (null is taken as ""); the
// texts handed to FillInRecord and update are made this way. Null when memory is
// exhausted.
PSZ MakeText(PCSZ text, ULONG cchMax);
// Releases a text made by MakeText; null and the shared texts are ignored.
void FreeText(PSZ text);
// The shared empty text, for an owned text that has nothing.
PSZ EmptyText();

// Extra bytes (beyond MINIRECORDCORE) to ask CM_ALLOCRECORD for, for an entry
// that starts with texts of these lengths (checkNum 0 and no room for a deposit).
ULONG EntryExtraBytes(std::size_t cchCheckNum, std::size_t cchDescription, std::size_t cchAmount, bool deposit);

// Sets up the own room of a record just allocated with extraBytes extra bytes.
void InitEntryStorage(PCNRITEM entry, ULONG extraBytes);
// Copies cch characters of text into the entry's own room for texts, which
// EntryExtraBytes sized; the copies are laid out in the order made. Null when the
// room is used up.
PSZ PlaceInlineText(PCNRITEM entry, PCSZ text, std::size_t cch);

// True when text lies in the entry's own record.
bool IsInlineText(const CNRITEM* entry, PCSZ text);

// Releases one owned text of the entry (by the rule above).
void ReleaseEntryText(PCNRITEM entry, PSZ text);
// Releases every owned text of the entry; done before the entry is removed.
void ReleaseEntryTexts(PCNRITEM entry);

// Replaces an owned text (Description or a payment's CheckNum) with a text taken
// over from the caller (made by MakeText). When it fits where the old inline
// text was, it is copied there and the given text released.
void TakeEntryText(PCNRITEM entry, PSZ* field, PSZ text, ULONG cchMax);

// Balance := the amount text of (currBalance, currBalanceC), written into the
// entry's balance buffer (or a heap buffer for a very long text).
void SetBalanceText(PCNRITEM entry);
// The amount text field (Payment or Deposit) := the amount text of (Amt, AmtC),
// written over the old inline text where it fits.
void SetAmountText(PCNRITEM entry, PSZ* field);
