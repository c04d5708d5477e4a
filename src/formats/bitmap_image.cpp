// Working bitmap <-> Image32 and IndexImage, row by row.
#include "formats/bitmap_image.h"

#include "platform/bitmap.h"

namespace formats {

Image32 image_of(const TBitmap& bmp) {
  Image32 img;
  img.width = bmp.Width;
  img.height = bmp.Height;
  img.pixels.resize(std::size_t(img.width) * std::size_t(img.height));
  for (int y = 0; y < img.height; ++y) {
    const std::uint32_t* row = bmp.row32(y);
    for (int x = 0; x < img.width; ++x) img.at(x, y) = std::uint32_t(platform::color_of(row[x]));
  }
  return img;
}

void assign_image(TBitmap& bmp, const Image32& img) {
  bmp.PixelFormat = pf32bit;
  bmp.SetSize(img.width, img.height);
  for (int y = 0; y < img.height; ++y) {
    std::uint32_t* row = bmp.row32(y);
    for (int x = 0; x < img.width; ++x) row[x] = platform::pixel_of(TColor(img.at(x, y)));
  }
}

IndexImage index_image_of(const TBitmap& plane) {
  IndexImage img(plane.Width, plane.Height);
  for (int y = 0; y < img.height; ++y) {
    const std::uint32_t* row = plane.row32(y);
    std::uint8_t* out = img.pixels.data() + std::size_t(y) * std::size_t(img.width);
    for (int x = 0; x < img.width; ++x) out[x] = red_of(std::uint32_t(platform::color_of(row[x])));
  }
  return img;
}

void assign_index_image(TBitmap& plane, const IndexImage& img) {
  plane.PixelFormat = pf32bit;
  plane.SetSize(img.width, img.height);
  for (int y = 0; y < img.height; ++y) {
    std::uint32_t* row = plane.row32(y);
    for (int x = 0; x < img.width; ++x) row[x] = platform::pixel_of(TColor(img.at(x, y)));
  }
}

}  // namespace formats
