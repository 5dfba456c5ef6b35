/*
 * Replaces the program's plain and array operator new and delete, so that each block is counted at
 * its usable size. The running total goes into one shared atomic and its highest value into
 * another. A HeapPeak restarts that highest value from the current total and later reports the
 * growth.
 */
#include "replay/HeapPeak.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};

void* allocate(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    const std::size_t now = held += malloc_usable_size(p);
    std::size_t before = peak.load();
    // A failed exchange reloads before, so the loop also ends once another thread has stored a
    // higher peak.
    while (now > before && !peak.compare_exchange_weak(before, now)) {
    }
    return p;
}

void release(void* p) {
    if (!p) return;
    held -= malloc_usable_size(p);
    std::free(p);
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}

namespace zv::test {

HeapPeak::HeapPeak() : held_at_mark(held.load()) {
    peak = held_at_mark;
}

std::size_t HeapPeak::bytes() const {
    return peak.load() - held_at_mark;
}

} // namespace zv::test
