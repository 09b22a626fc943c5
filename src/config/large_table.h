#pragma once

#include "store/file_layer.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace quorvex::config {

// Keeps the tables that grow with the text (the pieces of the expansion, the classes, the
// statements of a long class body) in the system's large blocks once they are large, so
// that tens of megabytes of them cost a few dozen page traps instead of thousands. Small
// tables come from the heap as usual.
template <class T>
class LargeTableAllocator {
public:
    using value_type = T;
    LargeTableAllocator() = default;
    template <class U>
    LargeTableAllocator(const LargeTableAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n * sizeof(T) < store::kLargePage)
            return std::allocator<T>().allocate(n);
        void* block = store::reserveLargeBlock(n * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) < store::kLargePage)
            std::allocator<T>().deallocate(p, n);
        else
            store::releaseLargeBlock(p, n * sizeof(T));
    }
    friend bool operator==(const LargeTableAllocator&, const LargeTableAllocator&) {
        return true;
    }
};

template <class T>
using LargeTable = std::vector<T, LargeTableAllocator<T>>;

// Room for one more element in a full table. Once a table fills large pages it grows
// eightfold, as far as 64 MB at a time: the system gives a block's pages only as they are
// first written, so the room costs nothing until it is used, and the table is copied and
// its pages first written far less often than when it doubles.
template <class T>
[[gnu::noinline]] void growFull(LargeTable<T>& table) {
    constexpr std::size_t kEightfoldBelow = std::size_t{64} << 20;
    const std::size_t bytes = table.capacity() * sizeof(T);
    if (bytes >= store::kLargePage)
        table.reserve(table.capacity() * (bytes < kEightfoldBelow ? 8 : 2));
    else
        table.reserve(std::max<std::size_t>(16, table.capacity() * 2));
}

template <class T>
inline void append(LargeTable<T>& table, const T& value) {
    if (table.size() == table.capacity())
        growFull(table);
    table.push_back(value);
}

} // namespace quorvex::config
