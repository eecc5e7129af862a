#include "engine/core/ObjectArena.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define DREAMARENA_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define DREAMARENA_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
// Under the address sanitizer each block is followed by a poisoned gap, so an overrun is still caught.
constexpr size_t kRedZone = 16;
#else
#define DREAMARENA_POISON(address, size) ((void)(address), (void)(size))
#define DREAMARENA_UNPOISON(address, size) ((void)(address), (void)(size))
constexpr size_t kRedZone = 0;
#endif

namespace engine {

namespace {
constexpr size_t kAlignment = ObjectArena::kAlignment;
// A chunk is one huge page, aligned to one, and the kernel is asked to back it with one: a walk over
// tens of thousands of pooled shots then finds their pages in the TLB instead of walking page tables
// for each.
constexpr size_t kChunkSize = 2 * 1024 * 1024;
constexpr size_t kLargestBlock = 4096;

struct ChunkFree {
    void operator()(std::byte* chunk) const { std::free(chunk); }
};
using Chunk = std::unique_ptr<std::byte, ChunkFree>;

Chunk NewChunk() {
    void* chunk = std::aligned_alloc(kChunkSize, kChunkSize);
    if (chunk == nullptr) {
        throw std::bad_alloc();
    }
    madvise(chunk, kChunkSize, MADV_HUGEPAGE);
    return Chunk(static_cast<std::byte*>(chunk));
}

struct Arena {
    std::vector<Chunk> chunks;
    std::byte* next = nullptr;
    std::byte* end = nullptr;
    // Freed blocks by size class (size / kAlignment), those that start a cache line apart.
    std::vector<std::vector<void*>> free = std::vector<std::vector<void*>>(kLargestBlock / kAlignment + 1);
    std::vector<std::vector<void*>> freeLines =
        std::vector<std::vector<void*>>(kLargestBlock / kAlignment + 1);
};

Arena& TheArena() {
    static Arena arena;
    return arena;
}

size_t RoundUp(size_t size) {
    return (size + kAlignment - 1) / kAlignment * kAlignment;
}

// Bytes from at to the next start of a cache line.
size_t GapToLine(const std::byte* at) {
    const auto offset = reinterpret_cast<uintptr_t>(at) % ObjectArena::kLineAlignment;
    return offset == 0 ? 0 : ObjectArena::kLineAlignment - offset;
}
} // namespace

void* ObjectArena::Allocate(size_t size, size_t alignment) {
    const size_t rounded = RoundUp(size);
    if (rounded > kLargestBlock) {
        return ::operator new (size, std::align_val_t{alignment});
    }
    Arena& arena = TheArena();
    const bool line = alignment == kLineAlignment;
    std::vector<void*>& free = (line ? arena.freeLines : arena.free)[rounded / kAlignment];
    void* block = nullptr;
    if (!free.empty()) {
        block = free.back();
        free.pop_back();
    } else {
        // A block that must start a line leaves the bytes before it unused (and poisoned).
        const size_t gap = line ? GapToLine(arena.next) : 0;
        if (arena.next == nullptr || static_cast<size_t>(arena.end - arena.next) < gap + rounded + kRedZone) {
            // Left uninitialised: its memory becomes resident as blocks are handed out.
            arena.chunks.push_back(NewChunk());
            arena.next = arena.chunks.back().get();
            arena.end = arena.next + kChunkSize;
            DREAMARENA_POISON(arena.next, kChunkSize);
        }
        block = arena.next + (line ? GapToLine(arena.next) : 0);
        arena.next = static_cast<std::byte*>(block) + rounded + kRedZone;
    }
    DREAMARENA_UNPOISON(block, size);
    return block;
}

void ObjectArena::Free(void* block, size_t size, size_t alignment) {
    const size_t rounded = RoundUp(size);
    if (rounded > kLargestBlock) {
        ::operator delete (block, std::align_val_t{alignment});
        return;
    }
    DREAMARENA_POISON(block, rounded);
    Arena& arena = TheArena();
    (alignment == kLineAlignment ? arena.freeLines : arena.free)[rounded / kAlignment].push_back(block);
}

} // namespace engine
