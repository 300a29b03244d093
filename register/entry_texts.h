// Where an entry's texts live and who releases them.
//
// Every text field of an entry (CheckNum, Description, Cleared, Balance,
// Payment, Deposit) holds a text of one of three homes, and HomeOf tells which:
// - Shared: the blank text, the cleared mark, the empty text and the marker of a
//   balance that found no memory; never written and never released.
// - Packed: the texts an entry is made with, packed in the register's text room
//   (register/packed_texts.h): no heap allocation per entry. Its balance has a
//   slot of kBalanceSlot bytes there.
// - Heap: a text made by MakeText (an edit hands one over), or a balance too
//   long for its slot; released with FreeText.
// A packed text is rewritten in place when the new text fits where the old one
// was; otherwise the field takes a heap text. An entry holds its packed room
// until its last packed text goes (ReleaseEntryTexts, or the last one
// replaced).
#pragma once

#include "register/cnritem.h"

#include <cstddef>

enum class TextHome { None, Shared, Packed, Heap };
TextHome HomeOf(PCSZ text);

// A heap copy of at most cchMax characters of text (null is taken as ""); the
// texts handed to FillInRecord and update are made this way. Null when memory is
// exhausted.
PSZ MakeText(PCSZ text, ULONG cchMax);
// Releases a heap text; null, shared and packed texts are left alone.
void FreeText(PSZ text);
// The shared empty text, for an owned text that has nothing.
PSZ EmptyText();

// Bytes of a balance slot: every balance text of up to 11 characters
// ("$999,999.99", "-$99,999.99") is written in place.
constexpr std::size_t kBalanceSlot = 12;

// Bytes of packed room an entry needs for texts of these lengths (a deposit
// keeps no check number; empty texts take none).
std::size_t EntryTextBytes(std::size_t cchCheckNum, std::size_t cchDescription, std::size_t cchAmount, bool deposit);
// Lays the entry's texts out in room (EntryTextBytes bytes, from
// packed_texts): CheckNum, Description, the amount text in Payment or Deposit
// (as Depst says, the other one blank), Cleared (as Clrd says) and an empty
// balance in its slot. With a balance slot of its own given (kBalanceSlot bytes
// from packed_texts), room holds only the other texts (kBalanceSlot bytes
// less).
void PlaceEntryTexts(PCNRITEM entry, char* balance, char* room, PCSZ checkNum, std::size_t cchCheckNum,
    PCSZ description, std::size_t cchDescription, PCSZ amount, std::size_t cchAmount);

// Releases every text of the entry and its packed room; done before the entry
// is freed. Its text fields are null afterwards.
void ReleaseEntryTexts(PCNRITEM entry);

// field := text (a shared text, or a heap text taken over); the old text is
// released by its home.
void ReplaceEntryText(PCNRITEM entry, PSZ* field, PSZ text);

// Replaces an owned text (Description or a payment's CheckNum) with a text taken
// over from the caller (made by MakeText). When it fits where the old packed
// text was, it is copied there and the given text released.
void TakeEntryText(PCNRITEM entry, PSZ* field, PSZ text, ULONG cchMax);

// Balance := the amount text of (currBalance, currBalanceC), written into the
// entry's balance slot (or a heap buffer for a longer text; the shared marker
// "$########" when there is no memory for one).
void SetBalanceText(PCNRITEM entry);
// The amount text field (Payment or Deposit) := the amount text of (Amt, AmtC),
// written over the old packed text where it fits.
void SetAmountText(PCNRITEM entry, PSZ* field);

// Tests: the nth heap text or balance buffer from now on (1 = the next one)
// finds no memory.
void FailHeapText(unsigned long nth);
