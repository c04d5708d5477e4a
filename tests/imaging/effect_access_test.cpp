// The selection written back into the picture after a job: only where the picture still holds the
// rectangle taken before the job, in both picture modes; the whole frames read and written in a
// long job move its strip.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/image.h"   // before the fixture: its senders are images
#include "canvas/selection_fixture.h"
#include "canvas/controls/long_job.h"
#include "core/image.h"
#include "formats/bitmap_image.h"
#include "imaging/effect_access.h"
#include "support/strip_moves.h"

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

class FrameCopies : public SelectionFixture {};

// In a long job (a stereo command, an alpha paste) the copies of whole frames move its strip band
// by band under its caption, and copy what they copied before; outside one they pump nothing.
TEST_P(FrameCopies, MoveTheStripOfTheLongJobTheyArePartOf) {
  constexpr int W = 2048, H = 520;   // a little over one of the strip's bands
  make_picture(W, H);
  const bool eight = GetParam();
  // The last pixel's mode value and colour, which each copy carries over.
  const std::uint32_t last = std::uint32_t(f->GetPica(W - 1, H - 1));
  const std::uint32_t last_colour = std::uint32_t(f->GetPixelz(Unit1::bm, W - 1, H - 1));
  core::Image32 frame, colours;
  TBitmap* copy = Lg::TBC();
  TBitmap* copy256 = Lg::TBC();
  const std::pair<const char*, std::function<void()>> rows[] = {
      {"frame read", [&] {
         frame = imaging::read_frame(Unit1::bm, Unit1::bm256);
         EXPECT_EQ(frame.pixels.size(), std::size_t(W) * H);
         EXPECT_EQ(frame.at(W - 1, H - 1), last);
       }},
      {"frame written", [&] {
         imaging::write_frame(copy, eight ? copy256 : nullptr, frame);
         EXPECT_EQ(copy->pixel_color(W - 1, H - 1), TColor(last_colour));
         if (eight) { EXPECT_EQ(copy256->pixel_color(W - 1, H - 1), TColor(last)); }   // the index in the red byte
       }},
      {"colours read", [&] {
         colours = formats::image_of(*Unit1::bm);
         EXPECT_EQ(colours.at(W - 1, H - 1), last_colour);
       }},
      {"colours written", [&] {
         formats::assign_image(*copy, colours);
         EXPECT_EQ(copy->pixel_color(W - 1, H - 1), TColor(last_colour));
       }},
      {"system clipboard", [] { canvas::put_on_clipboard_in_bands(Unit1::bm); }},
  };
  for (const bool in_job : {false, true})
    for (const auto& [name, copy_it] : rows) {
      SCOPED_TRACE(testing::Message() << name << (in_job ? " in a long job" : " alone"));
      std::optional<canvas::LongJob> job;
      if (in_job) job.emplace("Copying");
      const support::StripMoves strip;
      copy_it();
      if (!in_job) {
        EXPECT_TRUE(strip.moves.empty());
        continue;
      }
      EXPECT_TRUE(strip.seen([](const support::StripMoves::Move& m) { return m.max == H && m.caption == "Copying"; }));
      EXPECT_GE(strip.moves.size(), 2u);
    }
  Lg::fo(copy);
  Lg::fo(copy256);
}

INSTANTIATE_TEST_SUITE_P(Modes, FrameCopies, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "EightBit" : "TrueColour"; });

}  // namespace
