// Bridges between working bitmaps and the codecs' plain picture values.
#pragma once
#include "formats/codecs/gif_codec.h"
#include "formats/codecs/image.h"

class TBitmap;

namespace formats {

// The bitmap's colours, top row first; no alpha plane.
Image32 image_of(const TBitmap& bmp);
// Sizes the bitmap to the picture (32 bits per pixel) and writes its colours; alpha is dropped.
void assign_image(TBitmap& bmp, const Image32& img);

// An index plane keeps each pixel's palette index in its red byte.
IndexImage index_image_of(const TBitmap& plane);
void assign_index_image(TBitmap& plane, const IndexImage& img);

}  // namespace formats
