/*
 * Keeps freed blocks in one list per size class and hands the latest one back first. Blocks carry
 * no header, so Free finds the list from the size it is given, which must fall in the same class
 * as the size passed to Allocate.
 */
#include "platform/object/FramePool.h"

#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CORNER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORNER_ASAN 1
#endif
#endif
#ifdef CORNER_ASAN
#include <sanitizer/asan_interface.h>
#define CORNER_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define CORNER_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define CORNER_POISON(p, n) ((void)(p), (void)(n))
#define CORNER_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 64; // up to 4 KiB

struct Pool {
    std::vector<void*> free[kClasses];
};

// Sequences run on the main thread only. Never destroyed: sequences may still end while the
// program exits.
Pool& ThreadPool() {
    static Pool* pool = new Pool;
    return *pool;
}

// Rounds up to a 64-byte step: 1 to 64 give class 0, 65 gives 1, 4096 gives 63, and 4097 gives 64,
// which is past the last list.
std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

} // namespace

void* FramePool::Allocate(std::size_t size) {
    // A size of 0 would wrap below class 0, so it counts as 1.
    const std::size_t c = ClassOf(size ? size : 1);
    if (c >= kClasses) return ::operator new(size);
    auto& list = ThreadPool().free[c];
    // Takes the full class size, so the block can later serve any request of its class.
    if (list.empty()) return ::operator new((c + 1) * kStep);
    void* p = list.back();
    list.pop_back();
    CORNER_UNPOISON(p, (c + 1) * kStep);
    return p;
}

void FramePool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size ? size : 1);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto& list = ThreadPool().free[c];
    // Growing the list can throw, which must not leave a noexcept function; the block then goes
    // back to the heap.
    try {
        list.push_back(block);
    } catch (...) {
        ::operator delete(block);
        return;
    }
    CORNER_POISON(block, (c + 1) * kStep);
}

} // namespace engine
