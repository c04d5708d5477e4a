// Plane memory: what a large plane keeps resident once it is written whole.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/base/plane_memory.h"

namespace {
// 4 KiB pages resident in [p, p + bytes) (p on a page boundary); a huge page counts whole.
std::size_t resident_pages(void* p, std::size_t bytes) {
  std::vector<unsigned char> in((bytes + 4095) / 4096);
  if (mincore(p, bytes, in.data()) != 0) return SIZE_MAX;
  std::size_t n = 0;
  for (unsigned char c : in) n += c & 1;
  return n;
}
}  // namespace

// Huge pages whole where the plane fills them; the last one, used in part, on small pages,
// which would otherwise be 2 MiB resident for what the plane uses of it.
TEST(PlaneMemory, AWrittenPlaneKeepsResidentOnlyWhatItUses) {
  struct Row { std::size_t pixels; const char* what; };
  const Row rows[] = {{640 * 480, "1.2 MiB, less than one huge page"},
                      {768 * 1024, "3 MiB, one huge page and a part"},
                      {1024 * 1024, "4 MiB, two whole huge pages"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    platform::PlanePtr plane = platform::make_plane(r.pixels);
    const std::size_t bytes = r.pixels * 4;
    std::memset(plane.get(), 0x5A, bytes);
    const std::size_t mapped = platform::mapped_size(bytes);
    ASSERT_EQ(plane.get_deleter().mapped, mapped);
    EXPECT_LE(resident_pages(plane.get(), mapped), (bytes + 4095) / 4096);
    EXPECT_EQ(plane[r.pixels - 1], 0x5A5A5A5Au);
  }
}

// A blank plane made where a written one was freed reads all zero, yet holds no memory until it
// is written: a blank undo point or index plane costs nothing.
TEST(PlaneMemory, ABlankPlaneInAFreedOnesPlaceReadsZeroAndIsNotResident) {
  platform::release_spare_memory();   // nothing kept from earlier planes
  constexpr std::size_t kPixels = 640 * 480;
  const std::size_t mapped = platform::mapped_size(kPixels * 4);
  void* first = nullptr;
  {
    platform::PlanePtr written = platform::make_plane(kPixels);
    std::memset(written.get(), 0xA5, kPixels * 4);
    first = written.get();
  }
  platform::PlanePtr blank = platform::make_plane(kPixels);
  ASSERT_EQ(blank.get(), first) << "the freed plane's mapping is the one taken again";
  EXPECT_EQ(resident_pages(blank.get(), mapped), 0u);
  std::size_t nonzero = 0;
  for (std::size_t i = 0; i < kPixels; ++i) nonzero += blank[i] != 0;
  EXPECT_EQ(nonzero, 0u);
}
