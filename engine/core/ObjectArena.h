#pragma once

#include <cstddef>

namespace engine {

// Memory for scene objects and their components. Blocks are handed out one after another from large
// chunks, so an object made from a template and the components made right after it sit together in
// memory: the steps that walk thousands of pooled shots touch a few neighbouring cache lines per shot
// instead of blocks all over the heap. A freed block is kept for the next one of its size. Everything
// runs on the main thread. Blocks larger than a chunk's share come from the ordinary heap.
class ObjectArena {
public:
    // Blocks are aligned to this (and sized in steps of it): scene objects and components hold
    // nothing that needs more, and finer steps waste less on every pooled shot.
    static constexpr size_t kAlignment = 8;
    // Blocks that start a cache line, for what a walk reads at its start.
    static constexpr size_t kLineAlignment = 64;

    // alignment is kAlignment or kLineAlignment; a block is freed with the alignment it was taken with.
    static void* Allocate(size_t size, size_t alignment = kAlignment);
    static void Free(void* block, size_t size, size_t alignment = kAlignment);
};

} // namespace engine
