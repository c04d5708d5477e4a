// Lg helpers: fitting rectangles, turning points, theme mapping.
#include "ui/lg_helpers.h"

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/keyboard.h"

TEST(LgGetDrawXY, FitsCentredAndShifted) {
  struct Row { int bw, bh, iw, ih, ax, ay; TRect r; };
  const Row rows[] = {
      {200, 100, 100, 100, 0, 0, {50, 0, 150, 100}},     // tall image: full height
      {100, 200, 100, 50, 0, 0, {0, 75, 100, 125}},      // wide image: full width
      {100, 100, 100, 100, 5, 7, {5, 7, 105, 107}},      // equal ratio, shifted
      {101, 50, 3, 2, 0, 0, {13, 0, 88, 50}},           // floor(3*50/2)=75, (101-75) div 2 = 13
      {100, 100, 0, 0, 0, 0, {50, 50, 50, 50}},          // empty image: nothing to fit
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.bw << "x" << r.bh << " " << r.iw << "x" << r.ih);
    EXPECT_EQ(Lg::GetDrawXY(r.bw, r.bh, r.iw, r.ih, r.ax, r.ay), r.r);
  }
}

TEST(LgGetRotPoint, TurnsAboutTheCentre) {
  EXPECT_EQ(Lg::GetRotPoint(0, 0, 10, 3, 0), TPoint(10, 3));          // floor of the shifted point
  EXPECT_EQ(Lg::GetRotPoint(4.25, 4.25, 4, 4, 1234), TPoint(4, 4));   // on the centre: any angle
  EXPECT_EQ(Lg::GetRotPoint(0.25, 0.25, 10, 0, 900), TPoint(0, 10));  // quarter turn
  EXPECT_EQ(Lg::GetRotPoint(0.25, 0.25, 10, 0, 1800), TPoint(-10, 0));
  EXPECT_EQ(Lg::GetRotPoint(0.25, 0.25, 0, 10, 0), TPoint(0, 10));    // dx = 0, downwards
}

TEST(LgDefToColor, MapsTheFourDesignColours) {
  EXPECT_EQ(Lg::DefToColor(0x008000), Lg::flagon);
  EXPECT_EQ(Lg::DefToColor(0x0000FF), Lg::flagoff);
  EXPECT_EQ(Lg::DefToColor(0x00FFFF), Lg::yelon);
  EXPECT_EQ(Lg::DefToColor(0x808080), Lg::yeloff);
  for (TColor other : {0x000000, 0xFFFFFF, 0x00FF00, 0x008001, 0x66DD99})
    EXPECT_EQ(Lg::DefToColor(other), 0) << std::hex << other;
}

TEST(LgBitmap, MadeAt32BitsAndFreedOnce) {
  TBitmap* b = Lg::TBC();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(TPixelFormat(b->PixelFormat), pf32bit);
  EXPECT_TRUE(b->Empty());
  Lg::fo(b);
  EXPECT_EQ(b, nullptr);
  Lg::fo(b);   // nothing held: nothing happens
  EXPECT_EQ(b, nullptr);
}

TEST(LgIsPushed, PadFlagsFirstThenTheKeyTable) {
  bool* flags[] = {&Lg::prespace, &Lg::preleft, &Lg::preup, &Lg::preright, &Lg::predown};
  const int keys[] = {VK_SPACE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};
  platform::clear_held_keys();
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(keys[i]);
    EXPECT_FALSE(Lg::IsPushed(keys[i]));
    *flags[i] = true;
    EXPECT_TRUE(Lg::IsPushed(keys[i]));
    EXPECT_FALSE(Lg::IsPushed(keys[(i + 1) % 5]));   // a pad holds only its own key
    *flags[i] = false;
  }
  platform::set_key_held_for_test(VK_CONTROL, true);
  EXPECT_TRUE(Lg::IsPushed(VK_CONTROL));
  platform::set_key_held_for_test(VK_CONTROL, false);
  EXPECT_FALSE(Lg::IsPushed(VK_CONTROL));
}
