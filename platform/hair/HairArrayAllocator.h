// Memory for the arrays of a groom: tens of megabytes each, filled straight after they
// are sized.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace hair {

template <typename T>
struct HairArrayAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = HairArrayAllocator<U>;
    };
    HairArrayAllocator() = default;
    template <typename U>
    HairArrayAllocator(const HairArrayAllocator<U>&) {}

    // New elements are left uninitialised: zeroing tens of megabytes that the file is
    // about to fill would cost a pass over memory for nothing.
    template <typename U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

#if defined(__linux__)
    // A large array is mapped on its own and asks for huge pages: filling 80 MB of
    // small pages costs some 20,000 page faults, which on a virtual machine take
    // longer than reading the file. The kernel falls back to small pages by itself.
    static constexpr std::size_t kHugePage = std::size_t(2) << 20;
    static constexpr std::size_t kMappedFrom = 2 * kHugePage;

    static std::size_t mappedSize(std::size_t n) { return (n * sizeof(T) + kHugePage - 1) & ~(kHugePage - 1); }

    T* allocate(std::size_t n) {
        if (n > std::size_t(PTRDIFF_MAX) / sizeof(T)) throw std::bad_array_new_length();
        if (n * sizeof(T) < kMappedFrom) return std::allocator<T>::allocate(n);
        // Mapped a huge page larger and trimmed to a huge-page boundary, where huge
        // pages can back it.
        const std::size_t size = mappedSize(n);
        void* p = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        char* const mapped = static_cast<char*>(p);
        const std::size_t head = (kHugePage - reinterpret_cast<std::uintptr_t>(mapped) % kHugePage) % kHugePage;
        if (head > 0) munmap(mapped, head);
        if (head < kHugePage) munmap(mapped + head + size, kHugePage - head);
#if defined(MADV_HUGEPAGE)
        madvise(mapped + head, size, MADV_HUGEPAGE);  // advice only: refused, small pages serve
#endif
        return reinterpret_cast<T*>(mapped + head);
    }
    // A vector frees with the count it allocated, so the choice above is made again.
    void deallocate(T* p, std::size_t n) {
        if (n * sizeof(T) < kMappedFrom) return std::allocator<T>::deallocate(p, n);
        munmap(p, mappedSize(n));
    }
#endif
};

template <typename T, typename U>
bool operator==(const HairArrayAllocator<T>&, const HairArrayAllocator<U>&) {
    return true;
}
template <typename T, typename U>
bool operator!=(const HairArrayAllocator<T>&, const HairArrayAllocator<U>&) {
    return false;
}

}  // namespace hair
