// Painters of the drawn UI kit, checked pixel by pixel on a bitmap.
#include "ui/unit9_painters.h"

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "ui/lg_helpers.h"
#include "ui/main_window_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

std::unique_ptr<TBitmap> white_bitmap(int w, int h) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(w, h);
  bmp->Canvas->Brush->Color = clWhite;
  bmp->Canvas->FillRect(Rect(0, 0, w, h));
  return bmp;
}

TColor px(TBitmap* b, int x, int y) { return b->Canvas->Pixels[x][y]; }

// The main window's answer to "Fast UI repaint" for one block.
class FastRepaint {
public:
  explicit FastRepaint(bool on) : m_was(std::move(ui::main_window::fast_repaint)) {
    ui::main_window::fast_repaint = [on] { return on; };
  }
  ~FastRepaint() { ui::main_window::fast_repaint = std::move(m_was); }
private:
  std::function<bool()> m_was;
};

int count_colour(TBitmap* b, TColor c, TRect r) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += px(b, x, y) == c;
  return n;
}

// Bounding box of the pixels that are not white.
TRect ink_box(TBitmap* b) {
  TRect r(b->Width, b->Height, -1, -1);
  for (int y = 0; y < b->Height; ++y)
    for (int x = 0; x < b->Width; ++x)
      if (px(b, x, y) != clWhite) {
        r.Left = std::min(r.Left, x); r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1); r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r;
}

}  // namespace

TEST(Painters, ShadeClampsAndScales) {
  struct Row { int c, k, want; };
  const Row rows[] = {{100, 80, 80}, {100, 100, 100}, {100, 120, 180}, {250, 120, 255},
                      {0, 60, 0}, {48, 99, 47}, {-10, 100, 0}};
  for (const Row& r : rows) EXPECT_EQ(Unit9::q(r.c, r.k), r.want) << r.c << " " << r.k;
}

TEST(Painters, GlossyBarLightensTowardTheTop) {
  auto bmp = white_bitmap(60, 40);
  Unit9::DrRound2(bmp->Canvas, 0, 0, 50, 30, false, 48, 111, 160, false);
  // Layer n reaches the rows above 30 * (n - 40) div 60. Bottom row 29: only the first layer
  // (80 %). Row 15: layer 72 is the last to reach it (+32). Top rows: layer 60, colour + 80.
  EXPECT_EQ(px(bmp.get(), 25, 29), RGB(38, 88, 128));
  EXPECT_EQ(px(bmp.get(), 25, 15), RGB(80, 143, 192));
  EXPECT_EQ(px(bmp.get(), 25, 2), RGB(128, 191, 240));
  EXPECT_EQ(px(bmp.get(), 25, 31), clWhite);   // below the bar
  EXPECT_EQ(px(bmp.get(), 52, 15), clWhite);   // right of it
}

TEST(Painters, FastRepaintDrawsOneFlatBarAndInputModeNothing) {
  FastRepaint fast(true);
  EXPECT_TRUE(ui::fast_repaint());
  auto bmp = white_bitmap(60, 40);
  Unit9::DrRound2(bmp->Canvas, 0, 0, 50, 30, false, 48, 111, 160, false);
  for (int y : {2, 15, 28}) EXPECT_EQ(px(bmp.get(), 25, y), RGB(48, 111, 160)) << y;
  {
    FastRepaint glossy(false);
    Unit9::DrRound2(bmp->Canvas, 0, 0, 50, 30, false, 48, 111, 160, false);
    EXPECT_EQ(px(bmp.get(), 25, 2), RGB(128, 191, 240));
  }
  auto untouched = white_bitmap(60, 40);
  Unit9::DrRound2(untouched->Canvas, 0, 0, 50, 30, true, 48, 111, 160, false);
  EXPECT_EQ(count_colour(untouched.get(), clWhite, Rect(0, 0, 60, 40)), 60 * 40);
}

TEST(Painters, ProgressBarSchemesGaugeAndCaption) {
  struct Row { bool sel; TColor pen, brush, gauge_bottom; };
  const Row rows[] = {
      {false, RGB(48, 111, 160), RGB(200, 200, 255), RGB(38, 88, 128)},
      {true, RGB(160, 0, 0), RGB(255, 200, 200), RGB(128, 0, 0)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.sel);
    auto bmp = white_bitmap(220, 30);
    ui::draw_progress_bar(bmp->Canvas, 5, 2, 201, 24, 0, 50, 100, true, r.sel, false);
    EXPECT_EQ(px(bmp.get(), 150, 2), r.pen);            // frame, top edge
    EXPECT_EQ(px(bmp.get(), 180, 12), r.brush);         // frame inside, right of the gauge
    EXPECT_EQ(px(bmp.get(), 40, 24), r.gauge_bottom);   // gauge: 200 * 50 div 100 = 100 wide
    EXPECT_EQ(px(bmp.get(), 2, 12), clWhite);           // outside the bar
    // "50%", 16 pixels high (digits about 12), centred where the fill ends (x 105): white over
    // the fill, black in the dialogs' text colour beside it, neither colour on the other side.
    const TRect over(85, 2, 105, 26), beside(105, 2, 125, 26);
    int top = 99, bottom = -1;
    for (int y = 2; y < 26; ++y)
      for (int x = 85; x < 125; ++x)
        if (px(bmp.get(), x, y) == clBlack || px(bmp.get(), x, y) == clWhite) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    EXPECT_GE(bottom - top + 1, 11);
    EXPECT_GT(count_colour(bmp.get(), clWhite, over), 5);
    EXPECT_EQ(count_colour(bmp.get(), clBlack, over), 0);
    EXPECT_GT(count_colour(bmp.get(), clBlack, beside), 5);
    EXPECT_EQ(count_colour(bmp.get(), clWhite, beside), 0);
  }
  // A full bar: the whole value is on the fill, in white.
  auto full = white_bitmap(220, 30);
  ui::draw_progress_bar(full->Canvas, 5, 2, 201, 24, 0, 100, 100, true, false, false);
  EXPECT_GT(count_colour(full.get(), clWhite, Rect(80, 4, 130, 24)), 10);
  EXPECT_EQ(count_colour(full.get(), clBlack, Rect(80, 4, 130, 24)), 0);
}

TEST(Painters, ProgressBarAtItsMinimumAndWithAnEmptyRange) {
  auto zero = white_bitmap(120, 30);
  ui::draw_progress_bar(zero->Canvas, 0, 0, 101, 24, 10, 10, 20, true, false, false);
  EXPECT_EQ(px(zero.get(), 8, 20), RGB(200, 200, 255));   // a gauge of width 0
  EXPECT_GT(count_colour(zero.get(), clBlack, Rect(35, 0, 65, 24)), 0);   // "0%"

  auto empty = white_bitmap(120, 30);
  ui::draw_progress_bar(empty->Canvas, 0, 0, 101, 24, 7, 7, 7, true, false, false);
  EXPECT_EQ(count_colour(empty.get(), clBlack, Rect(2, 2, 98, 21)), 0);   // no gauge, no caption
  EXPECT_EQ(px(empty.get(), 50, 12), RGB(200, 200, 255));
}

TEST(Painters, SwitchBoxFillsWithFormColourAndDrawsArrowsOnlyForPages) {
  auto bmp = white_bitmap(300, 33);
  ui::draw_switch_box(bmp->Canvas, 300, 33, "Title", true);
  const int t = 31;
  EXPECT_EQ(px(bmp.get(), 0, 32), Lg::formback);
  EXPECT_EQ(px(bmp.get(), 5, t / 2), RGB(255, 0, 0));          // left arrow tip
  EXPECT_EQ(px(bmp.get(), 300 - 5, t / 2), RGB(255, 0, 0));    // right arrow tip
  EXPECT_EQ(px(bmp.get(), t + 40, 0), RGB(48, 111, 160));      // box outline, top edge
  EXPECT_GT(count_colour(bmp.get(), clWhite, Rect(120, 0, 180, t)), 0);   // white caption
  EXPECT_GT(count_colour(bmp.get(), clBlack, Rect(120, 0, 180, t)), 0);   // black outline

  auto plain = white_bitmap(300, 33);
  ui::draw_switch_box(plain->Canvas, 300, 33, "Title", false);
  EXPECT_EQ(px(plain.get(), 5, t / 2), Lg::formback);
  EXPECT_EQ(count_colour(plain.get(), RGB(255, 0, 0), Rect(0, 0, 300, 33)), 0);
}

TEST(Painters, LabelPlacementShadowAndStroke) {
  TBitmap probe;
  probe.SetSize(1, 1);
  probe.Canvas->Font->Name = "Tahoma";
  probe.Canvas->Font->Size = 15;
  const int fw = probe.Canvas->TextWidth("Wg"), fh = probe.Canvas->TextHeight("A");

  struct Row { int par, left, top; };
  const Row rows[] = {{1 | 8, 100, 40}, {2 | 16, 100 - fw / 2, 40 - fh / 2}, {4 | 32, 100 - fw, 40 - fh},
                      {0, 100, 40}, {1 | 4 | 8 | 32, 100 - fw, 40 - fh}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.par);
    auto bmp = white_bitmap(200, 100);
    Unit9::DrLabelExt(bmp->Canvas, "Wg", 100, 40, r.par, 0, 0, 0, false, 15);
    const TRect ink = ink_box(bmp.get());
    EXPECT_GE(ink.Left, r.left);
    EXPECT_LE(ink.Right, r.left + fw + 1);
    EXPECT_GE(ink.Top, r.top);
    EXPECT_LE(ink.Bottom, r.top + fh);
  }

  auto shadow = white_bitmap(200, 100);
  Unit9::DrLabelExt(shadow->Canvas, "Wg", 20, 20, 9, 200, 100, 50, true, 15);
  EXPECT_GT(count_colour(shadow.get(), RGB(100, 50, 25), Rect(0, 0, 200, 100)), 0);
  EXPECT_GT(count_colour(shadow.get(), RGB(200, 100, 50), Rect(0, 0, 200, 100)), 0);

  auto stroke = white_bitmap(200, 100);
  Unit9::DrLabelStrokeBd(stroke->Canvas, "Wg", 20, 20, 9, 255, 0, 0, 0, 0, 255, 15);
  EXPECT_GT(count_colour(stroke.get(), RGB(255, 0, 0), Rect(0, 0, 200, 100)), 0);
  EXPECT_GT(count_colour(stroke.get(), RGB(0, 0, 255), Rect(0, 0, 200, 100)), 0);
  EXPECT_FALSE(stroke->Canvas->Font->Style.Contains(fsBold));   // style given back
}
