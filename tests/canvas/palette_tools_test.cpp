// Tone merging and palette compaction.
#include "canvas/palette/palette_tools_kernel.h"

#include <gtest/gtest.h>

using core::Palette768;

TEST(MergeTone, Rows) {
  struct Row { int in, n, out; };
  // Results are the nearest multiple of n with halves going up, so 1 by 2 gives 2, and stop at 255
  // where 255 by 2 would reach 256.
  const Row rows[] = {{0, 2, 0}, {1, 2, 2}, {2, 2, 2}, {3, 2, 4}, {255, 2, 255}, {0, 5, 0}, {3, 5, 5}, {200, 64, 192}};
  for (const Row& r : rows) EXPECT_EQ(canvas::merge_tone(r.in, r.n), r.out) << r.in << " by " << r.n;
}

TEST(CompactPalette, UsedEntriesMoveDownInOrder) {
  Palette768 pal;
  for (int i = 0; i < 768; ++i) pal[i] = i % 251;
  const Palette768 old = pal;
  std::array<bool, 256> used{};
  used[3] = used[200] = true;
  const std::array<std::uint8_t, 256> map = canvas::compact_palette(pal, used);
  EXPECT_EQ(map[3], 0);
  EXPECT_EQ(map[200], 1);
  for (int c = 0; c < 3; ++c) {
    // An entry is three bytes, so entry 3 starts at 9 and entry 200 at 600.
    EXPECT_EQ(pal[c], old[9 + c]);
    EXPECT_EQ(pal[3 + c], old[600 + c]);
  }
  for (int i = 6; i < 768; ++i) ASSERT_EQ(pal[i], 0) << i;
}
