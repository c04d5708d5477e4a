// Working bitmap <-> codec pictures: orientation, colour order and the index plane's red byte.
#include "codec_test_support.h"

#include "formats/bitmap_image.h"
#include "platform/bitmap.h"

TEST(BitmapImage, ColoursKeepTheirPlacesBothWays) {
  formats::Image32 img = codec_test::make_image(5, 3, [](int x, int y) { return formats::rgb(x * 50, y * 90, 7); });
  // A nonzero alpha goes in, so the empty alpha at the end shows that the trip through the bitmap
  // drops it.
  img.alpha.assign(img.pixels.size(), 9);
  TBitmap bmp;
  formats::assign_image(bmp, img);
  ASSERT_EQ(int(bmp.Width), 5);
  ASSERT_EQ(int(bmp.Height), 3);
  EXPECT_EQ(bmp.PixelFormat, pf32bit);
  // Top right has red 4 * 50 = 200 and bottom left has green 2 * 90 = 180, so a mirrored or
  // upside-down copy fails here.
  EXPECT_EQ(bmp.pixel_color(4, 0), TColor(formats::rgb(200, 0, 7)));
  EXPECT_EQ(bmp.pixel_color(0, 2), TColor(formats::rgb(0, 180, 7)));
  EXPECT_EQ(bmp.row32(0)[1], 0x00320007u);   // memory order blue, green, red, 0 of red 50, green 0, blue 7
  const formats::Image32 back = formats::image_of(bmp);
  EXPECT_EQ(back.pixels, img.pixels);
  EXPECT_TRUE(back.alpha.empty());
}

TEST(BitmapImage, IndexPlaneHoldsIndexesInTheRedByte) {
  formats::IndexImage img(3, 2);
  // Row by row, three to a row: the third value, 255, belongs at (2, 0) and the fourth, 128, at
  // (0, 1).
  img.pixels = {0, 1, 255, 128, 7, 3};
  TBitmap plane;
  formats::assign_index_image(plane, img);
  EXPECT_EQ(plane.pixel_color(2, 0), TColor(formats::rgb(255, 0, 0)));
  EXPECT_EQ(plane.pixel_color(0, 1), TColor(formats::rgb(128, 0, 0)));
  const formats::IndexImage back = formats::index_image_of(plane);
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.pixels, img.pixels);
  // A bitmap never given a size yields a picture without pixels.
  EXPECT_TRUE(formats::image_of(TBitmap{}).pixels.empty());
}
