// The home of a text is told by its address: the shared texts are four
// constants, packed texts lie in the text room's blocks, anything else is a
// heap text. Fields never point into another entry's room.
#include "register/entry_texts.h"

#include "register/amount_text.h"
#include "register/packed_texts.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Gives an entry its texts, rewrites them and takes them back, with no heap block per text where
// it can. EntryTextBytes sizes the packed room and PlaceEntryTexts fills it. The later setters
// write over a packed text that is long enough, or swap in a heap text through replace, and
// ReleaseEntryTexts ends it all. Releasing and overwriting first ask HomeOf. An entry is one
// holder of packed room, however many packed texts it has.
const CHAR szBlank[2] = " ";
const CHAR szClearedMark[2] = "\xFB";
const CHAR szNoMemoryBalance[10] = "$########";

namespace {

const CHAR kEmpty[1] = "";
unsigned long heap_fail_in = 0;

void* heap_bytes(std::size_t n)
{
    // A count of 1 fails the next call, 3 the third; it then rests at 0, where requests go
    // straight to malloc.
    if (heap_fail_in && --heap_fail_in == 0)
        return nullptr;
    return std::malloc(n);
}

bool is_shared(PCSZ text)
{
    return text == szBlank || text == szClearedMark || text == kEmpty || text == szNoMemoryBalance;
}

bool has_packed_text(const CNRITEM* entry)
{
    for (PCSZ t : {entry->CheckNum, entry->Description, entry->Balance, entry->Payment, entry->Deposit})
        if (HomeOf(t) == TextHome::Packed)
            return true;
    return false;
}

// field := text; the old text is released by its home, and the entry's packed
// room with its last packed text.
void replace(PCNRITEM entry, PSZ* field, PSZ text)
{
    PSZ old = *field;
    *field = text;
    switch (HomeOf(old)) {
    case TextHome::Heap:
        std::free(old);
        break;
    case TextHome::Packed:
        // The field already holds the new text, so the old one no longer counts here; Released
        // comes only once none of the five fields points into packed room.
        if (!has_packed_text(entry))
            packed_texts::Released();
        break;
    default:
        break;
    }
}

PSZ place(char*& at, PCSZ text, std::size_t cch)
{
    if (cch == 0)
        return EmptyText();
    PSZ p = at;
    std::memcpy(p, text, cch);
    p[cch] = '\0';
    at += cch + 1;
    return p;
}

} // namespace

TextHome HomeOf(PCSZ text)
{
    if (!text)
        return TextHome::None;
    if (is_shared(text))
        return TextHome::Shared;
    if (packed_texts::Holds(text))
        return TextHome::Packed;
    // Heap is simply what remains, so a field set to a string literal would end up in free.
    return TextHome::Heap;
}

PSZ MakeText(PCSZ text, ULONG cchMax)
{
    const std::size_t n = text ? strnlen(text, cchMax) : 0;
    auto* p = static_cast<PSZ>(heap_bytes(n + 1));
    if (!p)
        return nullptr;
    if (n)
        std::memcpy(p, text, n);
    p[n] = '\0';
    return p;
}

void FreeText(PSZ text)
{
    if (HomeOf(text) == TextHome::Heap)
        std::free(text);
}

PSZ EmptyText()
{
    return const_cast<PSZ>(kEmpty);
}

void FailHeapText(unsigned long nth)
{
    heap_fail_in = nth;
}

std::size_t EntryTextBytes(std::size_t cchCheckNum, std::size_t cchDescription, std::size_t cchAmount, bool deposit)
{
    auto own = [](std::size_t cch) { return cch ? cch + 1 : 0; };
    // A payment with texts of 3, 10 and 6 characters needs 12 + 4 + 11 + 7 = 34 bytes, a deposit
    // 30; place must use up the same amounts.
    return kBalanceSlot + (deposit ? 0 : own(cchCheckNum)) + own(cchDescription) + own(cchAmount);
}

void PlaceEntryTexts(PCNRITEM entry, char* balance, char* room, PCSZ checkNum, std::size_t cchCheckNum,
    PCSZ description, std::size_t cchDescription, PCSZ amount, std::size_t cchAmount)
{
    // The old field values are overwritten unreleased, and Depst and Clrd must be set beforehand.
    char* at = room;
    if (!balance) {
        balance = room;
        at += kBalanceSlot;
    }
    entry->Balance = balance;
    balance[0] = '\0';
    entry->Description = place(at, description, cchDescription);
    PSZ amountText = place(at, amount, cchAmount);
    if (entry->Depst) {
        entry->CheckNum = BlankText();
        entry->Payment = BlankText();
        entry->Deposit = amountText;
    } else {
        entry->CheckNum = place(at, checkNum, cchCheckNum);
        entry->Payment = amountText;
        entry->Deposit = BlankText();
    }
    entry->Cleared = entry->Clrd ? ClearedMarkText() : BlankText();
}

void ReleaseEntryTexts(PCNRITEM entry)
{
    bool held = false;
    for (PSZ* f : {&entry->CheckNum, &entry->Description, &entry->Balance, &entry->Payment, &entry->Deposit}) {
        const TextHome home = HomeOf(*f);
        held = held || home == TextHome::Packed;
        if (home == TextHome::Heap)
            std::free(*f);
        *f = nullptr;
    }
    entry->Cleared = nullptr;
    if (held)
        packed_texts::Released();
}

void ReplaceEntryText(PCNRITEM entry, PSZ* field, PSZ text)
{
    replace(entry, field, text);
}

void TakeEntryText(PCNRITEM entry, PSZ* field, PSZ text, ULONG cchMax)
{
    if (!text)
        text = EmptyText();
    if (text == *field)
        return;
    const std::size_t n = strnlen(text, cchMax);
    // The test also keeps the shared empty text, which ends at n = 0, from being written.
    if (text[n] != '\0')
        text[n] = '\0'; // the text is ours now: hold it to its bound
    PSZ old = *field;
    // The old text's length stands for its room: once shortened from 8 characters to 3, a new text
    // of 5 goes to the heap.
    if (HomeOf(old) == TextHome::Packed && std::strlen(old) >= n) {
        std::memcpy(old, text, n + 1);
        FreeText(text);
        return;
    }
    replace(entry, field, text);
}

void SetBalanceText(PCNRITEM entry)
{
    char text[kAmountTextSize];
    const std::size_t n = FormatAmount(text, entry->currBalance, entry->currBalanceC);
    PSZ old = entry->Balance;
    const TextHome home = HomeOf(old);
    // A text of 13 characters such as $1,000,000.00 leaves the slot for a heap buffer, and later
    // shorter ones stay there.
    if (home == TextHome::Packed && n < kBalanceSlot) {
        std::memcpy(old, text, kBalanceSlot); // a fixed size copies in two moves
        return;
    }
    // Every heap balance buffer has room for the longest text, so it is reused.
    if (home == TextHome::Heap) {
        std::memcpy(old, text, n + 1);
        return;
    }
    // Reached from a slot that is too small or from the shared marker, so a balance showing the
    // marker tries for memory again on each call.
    auto* p = static_cast<PSZ>(heap_bytes(kAmountTextSize));
    if (!p) {
        replace(entry, &entry->Balance, NoMemoryBalanceText());
        return;
    }
    std::memcpy(p, text, n + 1);
    replace(entry, &entry->Balance, p);
}

void SetAmountText(PCNRITEM entry, PSZ* field)
{
    char text[kAmountTextSize];
    const std::size_t n = FormatCents(text, AmountCents(entry->Amt, entry->AmtC));
    PSZ old = *field;
    if (HomeOf(old) == TextHome::Packed && old != entry->Balance && std::strlen(old) >= n) {
        std::memcpy(old, text, n + 1);
        return;
    }
    PSZ made = MakeText(text, kAmountTextSize);
    // Without memory the field shows nothing, while Amt and AmtC keep the amount.
    replace(entry, field, made ? made : EmptyText());
}
