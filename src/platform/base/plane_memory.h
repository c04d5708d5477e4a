// Memory for large pixel planes. Fresh pages from the system are already zero, so a plane needs
// no clearing pass, and each first touch of a 4 KiB page is costly: large planes ask for huge
// pages, which turns thousands of faults into a few.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace platform {

struct PlaneFree {
  std::size_t mapped = 0;   // bytes mapped from the system; 0 for the ordinary heap
  void operator()(std::uint32_t* p) const;
};
using PlanePtr = std::unique_ptr<std::uint32_t[], PlaneFree>;

// count pixels, all 0 unless cleared is false (for a plane about to be overwritten whole).
// Throws std::bad_alloc when the memory is not there. Large planes freed are kept a while (up
// to 32 MiB) for the next planes of their size.
PlanePtr make_plane(std::size_t count, bool cleared = true);

// Gives back to the system what is kept for reuse, the planes kept for their size and the heap's
// free pages: for when the sizes in use change (a picture of another size), where the kept ones
// would only add to the memory in use.
void release_spare_memory();

// Large buffers of any kind (from kLargeBufferFrom on; below it the heap serves faster) mapped on huge pages. mapped_size rounds a byte
// count up to whole huge pages (std::bad_alloc when it cannot); map_large(len) maps that many,
// not cleared (fresh, when asked, tells whether the pages are new from the system, so zero);
// unmap_large gives them back or keeps them for the next buffer of that size.
constexpr std::size_t kLargeBufferFrom = std::size_t{1} << 20;
std::size_t mapped_size(std::size_t bytes);
void* map_large(std::size_t len, bool* fresh = nullptr);
void unmap_large(void* p, std::size_t len);

// For standard containers that grow large (a kernel's tables): from kLargeBufferFrom on, their
// memory is mapped on huge pages as above, so filling them costs a few faults, not thousands.
template <class T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    if (n * sizeof(T) < kLargeBufferFrom) return std::allocator<T>().allocate(n);
    return static_cast<T*>(map_large(mapped_size(n * sizeof(T))));
  }
  void deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < kLargeBufferFrom) std::allocator<T>().deallocate(p, n);
    else unmap_large(p, mapped_size(n * sizeof(T)));
  }
  template <class U>
  bool operator==(const LargeAllocator<U>&) const { return true; }
};
template <class T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

// Asks for huge pages over the whole 2 MiB pages inside [p, p + bytes) before they are first
// touched (for buffers from elsewhere, such as a vector's reserve); harmless where unsupported.
void advise_huge_pages(void* p, std::size_t bytes);

// Asks for 4 KiB pages over [p, p + bytes) instead, before they are first touched: for a buffer
// written only in parts, where each huge page touched would be 2 MiB resident.
void advise_small_pages(void* p, std::size_t bytes);

// Lets the heap grow in one large step over huge pages, for a program about to make many small
// objects at once (its windows at start): each first touch of a 4 KiB page costs more than the
// work done on it. Call once, early; harmless where unsupported.
void prepare_heap_for_start();
// The end of that: once the windows are made, the heap's unused pad and free pages and the
// planes kept for reuse go back (on huge pages each touched one is 2 MiB resident). Call once,
// when the start-up is done.
void release_start_heap();

}  // namespace platform
