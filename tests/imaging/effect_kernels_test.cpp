// The window side of the effect kernels: the selection read once and written back once, in both
// picture modes, with the pixels outside the selection untouched.
#include <gtest/gtest.h>

#include "platform/image.h"
#include "canvas/selection_fixture.h"
#include "core/uni_palette.h"

namespace {

class EffectKernels : public SelectionFixture {};

TEST_P(EffectKernels, ChangeOnlyTheSelectionAndKeepBothPlanesTogether) {
  make_picture(9, 7, true);
  f->UNI11->Checked = true;
  select(2, 1, 5, 4);
  f->Cvet(125, 100, 75);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      const int before = value(x, y);
      const bool inside = x >= 2 && x < 7 && y >= 1 && y < 5;
      int want = before;
      if (inside) {
        const int r = std::min(255, 125 * f->R(before) / 100), g = f->G(before), b = 75 * f->B(before) / 100;
        want = GetParam() ? core::uni_index_simple(r, g, b, 0) : (r | g << 8 | b << 16);
      }
      expect_pixel(x, y, want);
    }
}

TEST_P(EffectKernels, StrokeOfTheForegroundStaysInsideTheSelection) {
  make_picture(8, 6, true);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) f->SetPica(x, y, x == 3 && y == 2 ? Unit1::FC : 5);
  Unit1::BC = GetParam() ? 200 : 0x00FF00;
  select(3, 0, 5, 6);
  f->Stroke(1);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      int want = x == 3 && y == 2 ? Unit1::FC : 5;
      if ((x == 4 && y == 2) || (x == 3 && (y == 1 || y == 3))) want = Unit1::BC;   // (2, 2) lies outside
      expect_pixel(x, y, want);
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, EffectKernels, testing::Bool());

}  // namespace
