// A camera for tests: a list of device names and one frame of a single colour.
#pragma once
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/camera.h"

namespace support {
class FakeCamera : public platform::Camera {
public:
  std::vector<std::string> names;   // empty: no camera
  int width = 4, height = 3;
  TColor colour = clRed;
  int opened = 0;                   // how often a device was connected
  bool is_open = false;

  std::vector<std::string> devices() const override { return names; }
  bool open(int index) override {
    if (index < 0 || index >= int(names.size())) return false;
    ++opened;
    is_open = true;
    return true;
  }
  bool grab(TBitmap& frame) override {
    if (!is_open) return false;
    frame.SetSize(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) frame.row32(y)[x] = platform::pixel_of(colour);
    return true;
  }
  void close() override { is_open = false; }
};
}  // namespace support
