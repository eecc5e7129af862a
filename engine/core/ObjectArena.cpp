#include "engine/core/ObjectArena.h"

#include <cstdint>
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
constexpr size_t kAlignment = alignof(std::max_align_t);
// One huge page: tens of thousands of pooled shots walked every step would otherwise miss the
// translation cache at nearly every object.
constexpr size_t kChunkSize = 2 * 1024 * 1024;
constexpr size_t kLargestBlock = 4096;

// A chunk aligned to its size, so the kernel can back it with one huge page. Untouched pages stay
// off the resident set either way.
std::byte* MapChunk() {
    void* mapped = mmap(nullptr, 2 * kChunkSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    auto* raw = static_cast<std::byte*>(mapped);
    const auto address = reinterpret_cast<uintptr_t>(raw);
    auto* aligned = reinterpret_cast<std::byte*>((address + kChunkSize - 1) / kChunkSize * kChunkSize);
    if (aligned > raw) {
        munmap(raw, static_cast<size_t>(aligned - raw));
    }
    const size_t tail = static_cast<size_t>(raw + 2 * kChunkSize - (aligned + kChunkSize));
    if (tail > 0) {
        munmap(aligned + kChunkSize, tail);
    }
    madvise(aligned, kChunkSize, MADV_HUGEPAGE);
    return aligned;
}

struct Arena {
    std::vector<std::byte*> chunks;
    std::byte* next = nullptr;
    std::byte* end = nullptr;
    // Freed blocks by size class (size / kAlignment).
    std::vector<std::vector<void*>> free = std::vector<std::vector<void*>>(kLargestBlock / kAlignment + 1);
};

Arena& TheArena() {
    static Arena arena;
    return arena;
}

size_t RoundUp(size_t size) {
    return (size + kAlignment - 1) / kAlignment * kAlignment;
}
} // namespace

void* ObjectArena::Allocate(size_t size) {
    const size_t rounded = RoundUp(size);
    if (rounded > kLargestBlock) {
        return ::operator new(size);
    }
    Arena& arena = TheArena();
    std::vector<void*>& free = arena.free[rounded / kAlignment];
    void* block = nullptr;
    if (!free.empty()) {
        block = free.back();
        free.pop_back();
    } else {
        const size_t taken = rounded + kRedZone;
        if (arena.next == nullptr || static_cast<size_t>(arena.end - arena.next) < taken) {
            // Left uninitialised: pages become resident only as blocks are handed out.
            arena.chunks.push_back(MapChunk());
            arena.next = arena.chunks.back();
            arena.end = arena.next + kChunkSize;
            DREAMARENA_POISON(arena.next, kChunkSize);
        }
        block = arena.next;
        arena.next += taken;
    }
    DREAMARENA_UNPOISON(block, size);
    return block;
}

void ObjectArena::Free(void* block, size_t size) {
    const size_t rounded = RoundUp(size);
    if (rounded > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    DREAMARENA_POISON(block, rounded);
    TheArena().free[rounded / kAlignment].push_back(block);
}

} // namespace engine
