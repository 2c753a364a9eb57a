// The replaced global allocation functions of the allocation tests (see CountingNew.h). Every form
// is replaced, so that no new of one kind meets a delete of another.
#include "tests/alloc/CountingNew.h"

#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <unistd.h>

namespace {
thread_local bool t_counting = false;
thread_local long t_count = 0;

// CORNER_ALLOC_TRACE=N prints the call stacks of the first N counted allocations to stderr
// (addresses; `addr2line -f -C -e alloc_tests` names them), to find where a frame allocates.
long TraceLimit() {
    static const long limit = [] {
        const char* v = std::getenv("CORNER_ALLOC_TRACE");
        return v ? std::atol(v) : 0L;
    }();
    return limit;
}

void Counted() {
    ++t_count;
    static long traced = 0;
    if (traced >= TraceLimit()) return;
    ++traced;
    t_counting = false; // backtrace may allocate on its first call
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char kMark[] = "-- allocation\n";
    (void)!write(2, kMark, sizeof kMark - 1);
    backtrace_symbols_fd(frames, n, 2);
    t_counting = true;
}

void* Allocate(std::size_t n) {
    if (t_counting) Counted();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t align) {
    if (t_counting) Counted();
    const std::size_t a = static_cast<std::size_t>(align);
    const std::size_t size = (n + a - 1) / a * a; // aligned_alloc wants a multiple
    if (void* p = std::aligned_alloc(a, size ? size : a)) return p;
    throw std::bad_alloc();
}
} // namespace

namespace corner::test {
long CountedAllocations() { return t_count; }
void SetCountingAllocations(bool on) { t_counting = on; }
} // namespace corner::test

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
