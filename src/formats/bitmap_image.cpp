// Working bitmap <-> Image32 and IndexImage, row by row.
#include "formats/bitmap_image.h"

#include "canvas/controls/long_job.h"
#include "platform/bitmap.h"

namespace formats {

// Both run band by band: in a long job (canvas::LongJob) they move its strip.
Image32 image_of(const TBitmap& bmp) {
  const int w = bmp.Width, h = bmp.Height;
  Image32 img = core::rows_to_come(w, h);
  canvas::in_bands(h, w, [&](int first, int end) {
    // The rows of a band must be made ready before they are written. rows_up_to takes the last
    // row's index, hence end - 1, and an empty band has no such row.
    if (end > first) core::rows_up_to(img, end - 1);
    for (int y = first; y < end; ++y) {
      const std::uint32_t* row = bmp.row32(y);
      for (int x = 0; x < w; ++x) img.at(x, y) = std::uint32_t(platform::color_of(row[x]));
    }
  });
  return img;
}

void assign_image(TBitmap& bmp, const Image32& img) {
  // The format has to be 32 bits, since row32 is used as one 32-bit value per pixel.
  bmp.PixelFormat = pf32bit;
  bmp.SetSize(img.width, img.height);
  canvas::in_bands(img.height, img.width, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      std::uint32_t* row = bmp.row32(y);
      for (int x = 0; x < img.width; ++x) row[x] = platform::pixel_of(TColor(img.at(x, y)));
    }
  });
}

IndexImage index_image_of(const TBitmap& plane) {
  IndexImage img(plane.Width, plane.Height);
  for (int y = 0; y < img.height; ++y) {
    const std::uint32_t* row = plane.row32(y);
    std::uint8_t* out = img.pixels.data() + std::size_t(y) * std::size_t(img.width);
    // Only red is read, which undoes assign_index_image; green and blue are ignored.
    for (int x = 0; x < img.width; ++x) out[x] = red_of(std::uint32_t(platform::color_of(row[x])));
  }
  return img;
}

void assign_index_image(TBitmap& plane, const IndexImage& img) {
  plane.PixelFormat = pf32bit;
  plane.SetSize(img.width, img.height);
  for (int y = 0; y < img.height; ++y) {
    std::uint32_t* row = plane.row32(y);
    // A TColor keeps red in its lowest byte, so index 200 becomes red 200 with green and blue 0.
    for (int x = 0; x < img.width; ++x) row[x] = platform::pixel_of(TColor(img.at(x, y)));
  }
}

}  // namespace formats
