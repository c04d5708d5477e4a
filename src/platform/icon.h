// TIcon: a small picture with transparency, such as the one a window shows in its frame.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/types.h"

class TIcon : public TObject {
public:
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Empty() const { return m_pixels.empty(); }
  // Pixels 0xAARRGGBB, top row first, width * height of them (alpha 0: transparent); a size
  // of 0 empties the icon. Fires OnChange.
  void SetPixels(int width, int height, std::vector<std::uint32_t> argb);
  const std::vector<std::uint32_t>& pixels() const { return m_pixels; }
  std::function<void()> OnChange;

private:
  int m_width = 0, m_height = 0;
  std::vector<std::uint32_t> m_pixels;
};
