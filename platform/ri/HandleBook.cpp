#include "HandleBook.h"

#include <cstdint>
#include <limits>

#include "HandlesAsRead.h"
#include "KeptName.h"

namespace ri {

namespace {
// A handle is its number, but a null handle means none, so light 0 gets this address.
const char kNumberZero = 0;
}  // namespace

RtInt HandleBook::numberOf(const void* handle) {
    if (handle == &kNumberZero) return 0;
    return static_cast<RtInt>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle)));
}

void* HandleBook::next() {
    if (largest_ < std::numeric_limits<RtInt>::max()) return number(largest_ + 1);
    // A file used the largest number there is: the first free one from 1 up.
    RtInt free = 1;
    while (numbers_.count(free)) ++free;
    return number(free);
}

void* HandleBook::number(RtInt number) {
    numbers_.insert(number);
    if (number > largest_) largest_ = number;
    if (number == 0) return const_cast<char*>(&kNumberZero);
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(number)));
}

void* HandleBook::name(std::string_view name) {
    // A named handle points at its kept name.
    const char* kept = keptName(name);
    names_.insert(kept);
    return const_cast<char*>(kept);
}

void* HandleBook::handleFor(const HandleAsRead* asRead) {
    if (!asRead) return next();
    return asRead->name ? name(asRead->name) : number(asRead->number);
}

bool HandleBook::knows(const void* handle) const {
    if (!handle) return false;
    if (names_.count(handle)) return true;
    return numbers_.count(numberOf(handle)) > 0;
}

void HandleBook::write(RibEncoder& encoder, const void* handle) const {
    if (names_.count(handle))
        encoder.string(static_cast<const char*>(handle));
    else
        encoder.integer(numberOf(handle));
}

}  // namespace ri
