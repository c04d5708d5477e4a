// The selection written back into the picture after a job: only where the picture still holds the
// rectangle taken before the job, in both picture modes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/image.h"   // before the fixture: its senders are images
#include "canvas/selection_fixture.h"
#include "core/image.h"
#include "imaging/effect_access.h"

namespace {

class WriteSelection : public SelectionFixture {
protected:
  // Every pixel of both planes, to see that nothing changed anywhere.
  static std::vector<std::uint32_t> planes() {
    std::vector<std::uint32_t> v;
    for (const TBitmap* b : {Unit1::bm, Unit1::OldMode ? Unit1::bm256 : nullptr}) {
      if (!b) continue;
      for (int y = 0; y < b->Height; ++y) v.insert(v.end(), b->row32(y), b->row32(y) + b->Width);
    }
    return v;
  }
};

TEST_P(WriteSelection, WritesTheRectangleThePictureStillHolds) {
  select(3, 2, 5, 4);
  const imaging::SelRect r = imaging::current_selection();
  core::Image32 plane = imaging::read_selection(r);
  EXPECT_EQ(plane.at(0, 0), std::uint32_t(value(3, 2)) & 0xFFFFFF);
  for (std::uint32_t& p : plane.pixels) p = 7;
  EXPECT_TRUE(imaging::write_selection(r, plane));
  expect_pixel(3, 2, 7);
  expect_pixel(7, 5, 7);
  expect_pixel(2, 2, value(2, 2));
  expect_pixel(8, 5, value(8, 5));
}

// The picture replaced while the job ran (a new picture, a swap with a smaller clipboard): the
// rectangle taken before it is written nowhere.
TEST_P(WriteSelection, ARectangleThePictureNoLongerHoldsIsWrittenNowhere) {
  struct Row {
    int w, h;          // the picture's size when the job ends
    bool index_only;   // only the index plane changed size (8-bit mode)
  };
  const Row rows[] = {{6, 4, false}, {15, 8, false}, {16, 7, false}, {15, 8, true}, {16, 7, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.w << "x" << row.h << (row.index_only ? " index plane" : ""));
    make_picture(16, 8);
    const imaging::SelRect r = imaging::current_selection();
    ASSERT_EQ(r.w, 16);
    core::Image32 plane = imaging::read_selection(r);
    for (std::uint32_t& p : plane.pixels) p = 7;
    if (row.index_only) {
      if (!GetParam()) continue;
      Unit1::bm256->SetSize(row.w, row.h);
    } else {
      Unit1::bm->SetSize(row.w, row.h);
      if (Unit1::OldMode) Unit1::bm256->SetSize(row.w, row.h);
    }
    const std::vector<std::uint32_t> before = planes();
    EXPECT_FALSE(imaging::write_selection(r, plane));
    EXPECT_EQ(planes(), before);
  }
}

TEST_P(WriteSelection, APlaneOfAnotherSizeIsWrittenNowhere) {
  const imaging::SelRect r{0, 0, 4, 4};
  const core::Image32 wide{5, 4, std::vector<std::uint32_t>(20, 7), {}};
  const core::Image32 short_data{4, 4, std::vector<std::uint32_t>(12, 7), {}};
  const std::vector<std::uint32_t> before = planes();
  EXPECT_FALSE(imaging::write_selection(r, wide));
  EXPECT_FALSE(imaging::write_selection(r, short_data));
  EXPECT_EQ(planes(), before);
}

INSTANTIATE_TEST_SUITE_P(Modes, WriteSelection, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "EightBit" : "TrueColour"; });

}  // namespace
