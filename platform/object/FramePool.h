#pragma once
// FramePool: recycled storage for the blocks every timed sequence takes (its coroutine frame and
// its scheduler entry). A sequence started as a customer walks into a volume then reuses the
// block a finished one gave back, instead of a heap allocation each time. Blocks are kept per
// size class (64-byte steps up to 4 KiB; larger ones go to the heap), for the main thread, on
// which sequences run. Under AddressSanitizer a block waiting in the pool is poisoned, so a use
// after its sequence ended is still reported.
#include <cstddef>

namespace engine {

class FramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;
};

} // namespace engine
