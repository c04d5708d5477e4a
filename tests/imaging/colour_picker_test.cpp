// The colour picker window: pointer moves and wrapping, acceleration, the magnifier, the pick's
// read-outs and the keys that close it.
#include <gtest/gtest.h>

#include <memory>

#include "imaging/colour_picker.h"
#include "imaging/form8.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "ui/lg_helpers.h"

namespace {

TForm8* picker() {
  if (!Unit8::Form8) Application->CreateForm(Unit8::Form8);
  return Unit8::Form8;
}

// A w by h picture, every pixel a colour of its own, put into the picker at (x, y).
std::unique_ptr<TBitmap> load(TForm8* f, int w, int h, int x, int y) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) b->row32(j)[i] = platform::pixel_of(RGB(i, j, 7));
  f->load_source(b.get(), x, y);
  Unit8::st = 0;
  return b;
}

void key_down_held(TForm8* f, int vk) {
  platform::set_key_held_for_test(vk, true);
  WORD key = WORD(vk);
  f->FormKeyDown(f, key, TShiftState());
}

struct Keys {
  ~Keys() { platform::clear_held_keys(); }
};

}  // namespace

TEST(ColourPickerMaths, WrapMarkerHexAndPaletteIndex) {
  struct Wrap { int pos, step, size, out; };
  for (const Wrap& r : {Wrap{0, -1, 100, 99}, Wrap{99, 1, 100, 0}, Wrap{95, 10, 100, 5},
                        Wrap{50, -10, 100, 40}, Wrap{1, 10, 3, 2}, Wrap{0, -10, 3, 2}}) {
    SCOPED_TRACE(testing::Message() << r.pos << " + " << r.step << " in " << r.size);
    EXPECT_EQ(imaging::wrap_pointer(r.pos, r.step, r.size), r.out);
  }
  EXPECT_EQ(imaging::marker_colour(RGB(128, 127, 127)), RGB(0, 255, 255));
  EXPECT_EQ(imaging::marker_colour(RGB(127, 0, 0)), RGB(255, 0, 0));
  EXPECT_EQ(imaging::marker_colour(RGB(255, 128, 0)), RGB(255, 0, 0));
  EXPECT_EQ(imaging::hex_channels(RGB(10, 255, 60)), "0A:FF:3C");
  std::array<int, 768> pal{};
  pal[3 * 4] = 10, pal[3 * 4 + 1] = 20, pal[3 * 4 + 2] = 30;
  pal[3 * 200] = 10, pal[3 * 200 + 1] = 20, pal[3 * 200 + 2] = 30;
  EXPECT_EQ(imaging::highest_palette_entry(pal, RGB(10, 20, 30)), 200);
  EXPECT_EQ(imaging::highest_palette_entry(pal, RGB(10, 20, 31)), -1);
}

TEST(ColourPicker, HeldArrowsAccelerateAndWrap) {
  TForm8* f = picker();
  Keys keys;
  load(f, 100, 40, 0, 20);
  key_down_held(f, VK_LEFT);   // the first press moves one pixel, past the left edge
  EXPECT_EQ(int(f->ScrollBarH->Position), 99);
  platform::clear_held_keys();
  load(f, 100, 40, 0, 20);
  std::vector<int> seen;
  for (int k = 0; k < 12; ++k) {
    key_down_held(f, 'D');
    seen.push_back(f->ScrollBarH->Position);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 6, 10, 15, 21, 28, 36, 45, 55, 65, 75}));
  WORD up = 'D';
  f->FormKeyUp(f, up, TShiftState());
  EXPECT_EQ(Unit8::st, 0);
  // Two arrows held at once both act; the row wraps past the bottom.
  load(f, 100, 40, 50, 39);
  platform::set_key_held_for_test(VK_RIGHT, true);
  key_down_held(f, VK_DOWN);
  EXPECT_EQ(int(f->ScrollBarH->Position), 51);
  EXPECT_EQ(int(f->ScrollBarV->Position), 1);   // the second key acts with step 2
  EXPECT_EQ(AnsiString(f->Label7->Caption), "X:51 Y:1");
}

TEST(ColourPicker, MarkerOnlyOnTheShownCopyAndMagnifierAtTheCorner) {
  TForm8* f = picker();
  const std::unique_ptr<TBitmap> src = load(f, 30, 20, 0, 0);
  f->ScrollBarH->Position = 10;
  f->ScrollBarV->Position = 8;
  TBitmap* shown = f->Image1->Picture->Bitmap;
  EXPECT_EQ(shown->pixel_color(10, 8), RGB(255, 0, 0));
  EXPECT_EQ(shown->pixel_color(10, 5), RGB(255, 0, 0));   // top of the marker circle
  EXPECT_EQ(f->buf->Picture->Bitmap->pixel_color(10, 8), src->pixel_color(10, 8));
  EXPECT_EQ(f->Image1->Left, f->Panel4->Width / 2 - 10);
  EXPECT_EQ(f->Image1->Top, f->Panel4->Height / 2 - 8);
  // The previous marker is gone once the pointer moves on.
  f->ScrollBarH->Position = 20;
  EXPECT_EQ(shown->pixel_color(10, 8), src->pixel_color(10, 8));

  f->ScrollBarH->Position = 0;
  f->ScrollBarV->Position = 0;
  TBitmap* zoom = f->Image5->Picture->Bitmap;
  // Cells left of and above the picture: white with light grey squares.
  EXPECT_EQ(zoom->pixel_color(2, 2), clWhite);
  EXPECT_EQ(zoom->pixel_color(7, 2), RGB(220, 220, 220));
  EXPECT_EQ(zoom->pixel_color(2, 57), RGB(220, 220, 220));   // column 0, row 5
  EXPECT_EQ(zoom->pixel_color(67, 42), RGB(220, 220, 220));  // column 6, row 4 is still outside
  // Cell (6, 6) shows pixel (1, 1), framed at half intensity.
  EXPECT_EQ(zoom->pixel_color(65, 65), RGB(1, 1, 7));
  EXPECT_EQ(zoom->pixel_color(60, 65), RGB(0, 0, 3));
  // The centre cell has the marker colour's double frame.
  EXPECT_EQ(zoom->pixel_color(50, 55), RGB(255, 0, 0));
  EXPECT_EQ(zoom->pixel_color(49, 55), RGB(255, 0, 0));
}

TEST(ColourPicker, PickShowsChannelsHexAndTheHighestPaletteIndex) {
  TForm8* f = picker();
  load(f, 30, 20, 12, 5);
  Unit8::OldMode = true;
  Unit8::Palette.fill(0);
  for (int i : {3, 9}) Unit8::Palette[3 * i] = 12, Unit8::Palette[3 * i + 1] = 5, Unit8::Palette[3 * i + 2] = 7;
  Unit8::setted = false;
  f->Panel3Click(nullptr);
  EXPECT_TRUE(Unit8::setted);
  EXPECT_EQ(TColor(f->Panel5->Color), RGB(12, 5, 7));
  EXPECT_EQ(AnsiString(f->Label2->Caption), "0C:05:07");
  EXPECT_EQ(AnsiString(f->Label3->Caption), "9");
  EXPECT_EQ(AnsiString(f->Label4->Caption) + " " + f->Label5->Caption + " " + f->Label6->Caption, "R:12 G:5 B:7");
  EXPECT_EQ(TColor(f->Panel6->Color), RGB(12, 0, 0));
  EXPECT_EQ(TColor(f->Panel8->Color), RGB(0, 0, 7));
  Unit8::OldMode = false;
  f->Panel3Click(nullptr);
  EXPECT_EQ(AnsiString(f->Label3->Caption), "");
  // A click on the picture points and picks.
  f->Image1MouseDown(f->Image1, mbLeft, TShiftState(), 3, 4);
  EXPECT_EQ(int(f->ScrollBarH->Position), 3);
  EXPECT_EQ(int(f->ScrollBarV->Position), 4);
  EXPECT_EQ(AnsiString(f->Label2->Caption), "03:04:07");
}

TEST(ColourPicker, EnterAndEscapeReleasedCloseTheWindow) {
  TForm8* f = picker();
  for (auto [key, result] : {std::pair{VK_RETURN, mrOk}, std::pair{VK_ESCAPE, mrCancel}}) {
    f->ModalResult = mrNone;
    WORD k = key;
    f->FormKeyUp(f, k, TShiftState());
    EXPECT_EQ(int(f->ModalResult), result);
  }
  f->ModalResult = mrNone;
}
