// The table slot that a pointer to a virtual member function names, for checking the
// slot order of the bridge interfaces.
#pragma once

#include <cstddef>
#include <cstring>

// In the Itanium C++ ABI that such pointers follow here, the first word of a pointer to a
// virtual member holds 1 + the byte offset of its table entry. -1 for a non-virtual one.
template <class Member>
std::ptrdiff_t slotOf(Member member) {
    static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t words[2];
    std::memcpy(words, &member, sizeof words);
    if (words[0] % static_cast<std::ptrdiff_t>(sizeof(void*)) != 1) return -1;
    return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

struct Slot {
    const char* operation;
    std::ptrdiff_t expected;
    std::ptrdiff_t actual;
};
