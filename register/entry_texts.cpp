// Layout of an entry's own room, right behind its CNRITEM fields:
//   [0, 16)   the balance text buffer (every balance up to $99,999,999.99)
//   [16]      bytes of room for texts
//   [17]      bytes of that room used so far
//   [18, ...) the texts the entry started with, each with its terminator
#include "register/entry_texts.h"

#include "register/amount_text.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

const CHAR szBlank[2] = " ";
const CHAR szClearedMark[2] = "\xFB";
const CHAR szNoMemoryBalance[10] = "$########";

namespace {

constexpr std::size_t kBalanceRoom = 16;
constexpr std::size_t kRoomSize = kBalanceRoom;
constexpr std::size_t kRoomUsed = kBalanceRoom + 1;
constexpr std::size_t kTextsAt = kBalanceRoom + 2;
constexpr std::size_t kMaxTextRoom = 255;

const CHAR kEmpty[1] = "";

unsigned char* room(const CNRITEM* entry)
{
    return reinterpret_cast<unsigned char*>(const_cast<PCNRITEM>(entry)) + sizeof(CNRITEM);
}

bool is_shared(PCSZ text)
{
    return text == szBlank || text == szClearedMark || text == kEmpty || text == szNoMemoryBalance;
}

} // namespace

PSZ MakeText(PCSZ text, ULONG cchMax)
{
    const std::size_t n = text ? strnlen(text, cchMax) : 0;
    auto* p = static_cast<PSZ>(std::malloc(n + 1));
    if (!p)
        return nullptr;
    if (n)
        std::memcpy(p, text, n);
    p[n] = '\0';
    return p;
}

void FreeText(PSZ text)
{
    if (text && !is_shared(text))
        std::free(text);
}

PSZ EmptyText()
{
    return const_cast<PSZ>(kEmpty);
}

ULONG EntryExtraBytes(std::size_t cchCheckNum, std::size_t cchDescription, std::size_t cchAmount, bool deposit)
{
    std::size_t texts = (deposit ? 0 : cchCheckNum + 1) + cchDescription + 1 + cchAmount + 1;
    if (texts > kMaxTextRoom)
        texts = kMaxTextRoom;
    return static_cast<ULONG>(sizeof(CNRITEM) - sizeof(MINIRECORDCORE) + kTextsAt + texts);
}

void InitEntryStorage(PCNRITEM entry, ULONG extraBytes)
{
    const std::size_t fixed = sizeof(CNRITEM) - sizeof(MINIRECORDCORE) + kTextsAt;
    std::size_t texts = extraBytes > fixed ? extraBytes - fixed : 0;
    if (texts > kMaxTextRoom)
        texts = kMaxTextRoom;
    unsigned char* r = room(entry);
    r[kRoomSize] = static_cast<unsigned char>(texts);
    r[kRoomUsed] = 0;
}

PSZ PlaceInlineText(PCNRITEM entry, PCSZ text, std::size_t cch)
{
    unsigned char* r = room(entry);
    const std::size_t used = r[kRoomUsed];
    if (used + cch + 1 > r[kRoomSize])
        return nullptr;
    auto* p = reinterpret_cast<PSZ>(r + kTextsAt + used);
    if (cch)
        std::memcpy(p, text, cch);
    p[cch] = '\0';
    r[kRoomUsed] = static_cast<unsigned char>(used + cch + 1);
    return p;
}

bool IsInlineText(const CNRITEM* entry, PCSZ text)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(entry);
    const auto end = reinterpret_cast<std::uintptr_t>(room(entry) + kTextsAt + room(entry)[kRoomSize]);
    const auto p = reinterpret_cast<std::uintptr_t>(text);
    return p >= begin && p < end;
}

void ReleaseEntryText(PCNRITEM entry, PSZ text)
{
    if (!text || is_shared(text) || IsInlineText(entry, text))
        return;
    std::free(text);
}

void ReleaseEntryTexts(PCNRITEM entry)
{
    PSZ* fields[] = {&entry->CheckNum, &entry->Description, &entry->Balance, &entry->Payment, &entry->Deposit};
    for (PSZ* f : fields) {
        ReleaseEntryText(entry, *f);
        *f = nullptr;
    }
    entry->Cleared = nullptr;
}

void TakeEntryText(PCNRITEM entry, PSZ* field, PSZ text, ULONG cchMax)
{
    if (!text)
        text = EmptyText();
    if (text == *field)
        return;
    const std::size_t n = strnlen(text, cchMax);
    if (text[n] != '\0')
        text[n] = '\0'; // the text is ours now: hold it to its bound
    PSZ old = *field;
    if (old && IsInlineText(entry, old) && std::strlen(old) >= n) {
        std::memcpy(old, text, n + 1);
        FreeText(text);
        return;
    }
    *field = text;
    ReleaseEntryText(entry, old);
}

void SetBalanceText(PCNRITEM entry)
{
    char text[kAmountTextSize];
    const std::size_t n = FormatAmount(text, entry->currBalance, entry->currBalanceC);
    PSZ old = entry->Balance;
    if (n < kBalanceRoom) {
        auto* own = reinterpret_cast<PSZ>(room(entry));
        std::memcpy(own, text, kBalanceRoom); // a fixed size copies in two moves
        if (old != own)
            ReleaseEntryText(entry, old);
        entry->Balance = own;
        return;
    }
    // Every heap balance buffer has room for the longest text, so it is reused.
    if (!old || is_shared(old) || IsInlineText(entry, old)) {
        auto* p = static_cast<PSZ>(std::malloc(kAmountTextSize));
        if (!p) {
            ReleaseEntryText(entry, old);
            entry->Balance = NoMemoryBalanceText();
            return;
        }
        entry->Balance = p;
    }
    std::memcpy(entry->Balance, text, n + 1);
}

void SetAmountText(PCNRITEM entry, PSZ* field)
{
    char text[kAmountTextSize];
    const std::size_t n = FormatCents(text, AmountCents(entry->Amt, entry->AmtC));
    PSZ old = *field;
    if (old && IsInlineText(entry, old) && old != reinterpret_cast<PSZ>(room(entry)) && std::strlen(old) >= n) {
        std::memcpy(old, text, n + 1);
        return;
    }
    PSZ made = MakeText(text, kAmountTextSize);
    *field = made ? made : EmptyText();
    ReleaseEntryText(entry, old);
}
