// The room where entries keep the texts they are made with: large mapped
// blocks, the texts packed one after another, never moved and never given back
// one by one. Every block goes back to the system when the last entry that
// holds texts in them is released, so a register that is closed or replaced
// leaves nothing behind.
#pragma once

#include <cstddef>

namespace packed_texts {

// bytes of room for one entry's texts; null when memory is exhausted. The
// entry counts as a holder until Released.
char* Take(std::size_t bytes);
// bytes of room for the texts of count entries at once, in one piece (a block
// of its own when large); null when memory is exhausted. Each of the entries
// counts as a holder until Released, made or not: the caller releases those it
// does not make.
char* TakeRun(std::size_t bytes, std::size_t count);
// One holder less; the last one lets every block go.
void Released(std::size_t count = 1);

// True when p lies in one of the blocks. A walk over the entries asks for texts
// of one block after another, so the block that answered last is tried first,
// without a call.
bool HoldsSearched(const void* p);
struct LastBlock {
    const char* begin = nullptr;
    const char* end = nullptr;
};
extern LastBlock last_block;
inline bool Holds(const void* p)
{
    const char* c = static_cast<const char*>(p);
    return (c >= last_block.begin && c < last_block.end) || HoldsSearched(p);
}

// Holders and mapped bytes, for tests and benchmarks.
std::size_t Holders();
std::size_t MappedBytes();

// Tests: the nth Take or TakeRun from now on (1 = the next one) finds no memory.
void FailTake(unsigned long nth);

} // namespace packed_texts
