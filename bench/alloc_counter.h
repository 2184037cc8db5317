#pragma once
// Counts heap allocations through a replaced global operator new, so benchmarks can show
// that a frame's steady state allocates nothing. Each benchmark is its own program: include
// this from exactly one file of it.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> gAllocs{0};
inline long allocations() {
    return gAllocs.load(std::memory_order_relaxed);
}
}  // namespace bench

// The replacement pair is malloc/free on purpose; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    bench::gAllocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
