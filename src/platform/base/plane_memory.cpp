// Plane memory: large planes are mapped directly, aligned to huge pages.
#include "platform/base/plane_memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t kHuge = std::size_t{2} << 20;

// Mappings of freed planes, kept for the next planes of their size: the program makes and drops
// many planes of one size (a picture, its undo point, the copies its commands work in), and
// memory it already holds costs a fraction of fresh pages from the system.
class MappingPool {
public:
  void* take(std::size_t len) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (std::size_t i = 0; i < m_kept.size(); ++i) {
      if (m_kept[i].second != len) continue;
      void* p = m_kept[i].first;
      m_kept.erase(m_kept.begin() + std::ptrdiff_t(i));
      m_bytes -= len;
      return p;
    }
    return nullptr;
  }
  // Gives every kept mapping back to the system.
  void drain() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [p, len] : m_kept) munmap(p, len);
    m_kept.clear();
    m_bytes = 0;
  }
  bool keep(void* p, std::size_t len) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_kept.size() >= kCount || m_bytes + len > kBytes) return false;
    m_kept.emplace_back(p, len);
    m_bytes += len;
    return true;
  }

private:
  static constexpr std::size_t kCount = 8, kBytes = std::size_t{32} << 20;
  std::mutex m_mutex;
  std::vector<std::pair<void*, std::size_t>> m_kept;
  std::size_t m_bytes = 0;
};

// Never destroyed: planes held by statics are freed after the end of main.
MappingPool& pool() {
  static MappingPool* p = new MappingPool;
  return *p;
}

}  // namespace

void PlaneFree::operator()(std::uint32_t* p) const {
  if (!p) return;
  if (!mapped) delete[] p;
  else unmap_large(p, mapped);
}

void advise_huge_pages(void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  const auto start = (reinterpret_cast<std::uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kHuge - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

void advise_small_pages(void* p, std::size_t bytes) {
#ifdef MADV_NOHUGEPAGE
  if (p && bytes) madvise(p, bytes, MADV_NOHUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

PlanePtr make_plane(std::size_t count, bool cleared) {
  if (count == 0) return PlanePtr(nullptr, PlaneFree{});
  if (count > (SIZE_MAX - 2 * kHuge) / 4) throw std::bad_alloc();
  const std::size_t bytes = count * 4;
  if (bytes < kLargeBufferFrom) return PlanePtr(cleared ? new std::uint32_t[count]() : new std::uint32_t[count], PlaneFree{});
  bool fresh = false;
  const std::size_t len = mapped_size(bytes);
  auto* p = static_cast<std::uint32_t*>(map_large(len, &fresh));
  // The huge page the plane uses only in part goes on small pages: whole, it would be 2 MiB
  // resident for what is used of it (a 640 x 480 picture is 1.2 MiB).
  if (const std::size_t whole = bytes & ~(kHuge - 1); whole < len)
    advise_small_pages(reinterpret_cast<char*>(p) + whole, len - whole);
  // A kept mapping is cleared by giving its pages back: they come again zeroed when first
  // touched, so a blank plane nothing writes (an undo point, an index plane in 24-bit mode)
  // costs no memory.
  if (cleared && !fresh && madvise(p, len, MADV_DONTNEED) != 0) std::memset(p, 0, bytes);
  return PlanePtr(p, PlaneFree{len});
}

void release_spare_memory() {
  pool().drain();
#if defined(__linux__) && defined(__GLIBC__)
  malloc_trim(0);
#endif
}

std::size_t mapped_size(std::size_t bytes) {
  if (bytes > SIZE_MAX - 2 * kHuge) throw std::bad_alloc();
  return (bytes + kHuge - 1) & ~(kHuge - 1);
}

void* map_large(std::size_t len, bool* fresh) {
  if (void* kept = pool().take(len)) {
    if (fresh) *fresh = false;
    advise_huge_pages(kept, len);   // it may have served a buffer on small pages
    return kept;
  }
  if (fresh) *fresh = true;
  // Map a huge page more than needed and give back the ends, so the buffer starts on a huge page.
  void* raw = mmap(nullptr, len + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto base = reinterpret_cast<std::uintptr_t>(raw);
  const auto aligned = (base + kHuge - 1) & ~(kHuge - 1);
  if (aligned > base) munmap(raw, aligned - base);
  if (const std::uintptr_t tail = base + len + kHuge - (aligned + len)) munmap(reinterpret_cast<void*>(aligned + len), tail);
  void* p = reinterpret_cast<void*>(aligned);
  advise_huge_pages(p, len);
  return p;
}

void unmap_large(void* p, std::size_t len) {
  if (p && !pool().keep(p, len)) munmap(p, len);
}

void prepare_heap_for_start() {
#if defined(__linux__) && defined(__GLIBC__)
  constexpr std::size_t kPad = std::size_t{32} << 20;
  // Each growth of the heap takes this much more than asked, and a shrink leaves it in place.
  mallopt(M_TOP_PAD, int(kPad));
  mallopt(M_TRIM_THRESHOLD, int(2 * kPad));
  // Buffers up to a few MiB (a file read whole, an image being decoded) come from the heap too,
  // whose freed memory is used again, instead of fresh mappings each time. Kept after measuring
  // it against glibc's own threshold (no mallopt here at all: any of these calls turns off its
  // raising): the same idle memory (45 MB), 48 MP peaks (4.96 bytes a pixel, open to exit) and
  // start-up; glibc's own was slower in both of two interleaved runs on the bilinear enlarge,
  // the GIF decode and the zoom-1 repaint (1.1-1.6x), faster in both only on the PNG saves (up
  // to 8 %); bench/README.md.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  // Blocks below the size malloc maps apart use up the heap's free top until it grows, by the
  // pad; they are given back at once.
  constexpr std::size_t kProbe = std::size_t{64} << 10;
  void* probes[64];
  int n = 0;
  char* const before = static_cast<char*>(sbrk(0));
  while (n < 64 && static_cast<char*>(sbrk(0)) == before)
    if (!(probes[n++] = malloc(kProbe))) break;
  char* const after = static_cast<char*>(sbrk(0));
  while (n > 0) free(probes[--n]);
  if (after > before) advise_huge_pages(before, std::size_t(after - before));
#endif
}

void release_start_heap() {
  pool().drain();   // the planes the windows made and dropped while they were made
#if defined(__linux__) && defined(__GLIBC__)
  // Later growth in ordinary steps; the free part of the start's pad goes back to the system.
  mallopt(M_TOP_PAD, 128 << 10);   // the library's own default
  malloc_trim(0);
#endif
}

}  // namespace platform
