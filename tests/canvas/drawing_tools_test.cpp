// Drawing tools through the canvas mouse handlers: pixels on both planes, guards, shape steps.
#include <gtest/gtest.h>

#include "core/uni_palette.h"
#include "main_window_fixture.h"
#include "platform/com_controls.h"
#include "platform/image_list.h"
#include "platform/menus.h"
#include "platform/image.h"
#include "platform/modal_script.h"
#include "platform/rich_edit.h"
#include "text/form11.h"
#include "text/mlfont.h"
#include "text/unit11.h"
#include "ui/lg.h"

namespace {

// The tests drive the form's mouse handlers and read back the globals in Unit1. An 8-bit picture
// lives on two planes at once: bm256 holds palette indexes and bm the colours they show, so a
// helper that writes one must write the other too.
class DrawingTest : public MainWindowTest {
protected:
  // Press and release land on the same point, with no move between them and an empty shift state.
  // The shape tools count such clicks through Unit1::step.
  void click(int x, int y, TMouseButton b = mbLeft) {
    form()->Image1MouseDown(nullptr, b, TShiftState(), x, y);
    form()->Image1MouseUp(nullptr, b, TShiftState(), x, y);
  }
  // 8-bit picture of one index over a palette (the UNI 256 unless given).
  void make_8bit(int w, int h, int index) {
    // The order matters: set_index_rect writes to both bitmaps and reads the palette, so all three
    // must be ready before it runs.
    make_picture(w, h);
    Unit1::OldMode = true;
    Unit1::unipalcc = 0;
    core::fill_uni_palette(Unit1::Palette, 0);
    Unit1::bm256 = Lg::TBC();
    Unit1::bm256->SetSize(w, h);
    set_index_rect(0, 0, w, h, index);
  }
  // The right and lower bounds are excluded, so (10, 0, 11, 10) is a single column. Nothing is
  // clipped; the caller keeps the rectangle inside the picture.
  void set_index_rect(int x0, int y0, int x1, int y1, int index) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // The index goes into bits 16 to 23 of the raw pixel, which pixel_color returns in its low
        // byte. Index 224 is stored as 0xE00000, and index_at gets 224 back.
        Unit1::bm256->row32(y)[x] = std::uint32_t(index) << 16;
        Unit1::bm->row32(y)[x] = platform::pixel_of(core::palette_colour(Unit1::Palette, index));
      }
  }
  static int index_at(int x, int y) { return Unit1::bm256->pixel_color(x, y) & 255; }
  // Every pixel of the colour plane shows the palette colour of its index.
  static void expect_planes_agree() {
    // ASSERT leaves this helper at the first differing pixel, which avoids a flood of messages,
    // but the calling test carries on.
    for (int y = 0; y < Unit1::bm->Height; ++y)
      for (int x = 0; x < Unit1::bm->Width; ++x)
        ASSERT_EQ(px(Unit1::bm, x, y), core::palette_colour(Unit1::Palette, index_at(x, y))) << x << "," << y;
  }
  static AnsiString panel(int i) { return Unit1::Form1->StatusBar1->Panels->Items[i]->Text; }
};

TEST_F(DrawingTest, PenClickLeavesADotOfTheLineWeight) {
  struct Row { int weight, x, y; bool black; };
  // Weight 1 marks the clicked pixel alone. Weight 5 reaches two pixels each way, from 18 to 22,
  // and is round: the corner (22, 22) stays white.
  const Row rows[] = {{1, 20, 20, true}, {1, 21, 20, false}, {1, 20, 19, false},
                      {5, 20, 20, true}, {5, 22, 20, true}, {5, 20, 18, true}, {5, 22, 22, false}, {5, 23, 20, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "weight " << r.weight << " at " << r.x << "," << r.y);
    make_picture(40, 40);
    form()->Label5->Caption = IntToStr(r.weight);
    click(20, 20);
    EXPECT_EQ(px(Unit1::bm, r.x, r.y), r.black ? clBlack : clWhite);
  }
}

TEST_F(DrawingTest, PenStrokeDrawsOnBothPlanesAndUndoGivesThePictureBack) {
  make_8bit(40, 40, 255);
  // The index in FC and the colour in Shape2 are set separately here and must name the same
  // palette entry for the planes to be comparable afterwards.
  Unit1::FC = 224;   // UNI red
  form()->Shape2->Brush->Color = core::palette_colour(Unit1::Palette, 224);
  form()->Image1MouseDown(nullptr, mbLeft, TShiftState() << ssLeft, 5, 5);
  form()->Image1MouseMove(nullptr, TShiftState() << ssLeft, 5, 5);    // remembered only
  form()->Image1MouseMove(nullptr, TShiftState() << ssLeft, 15, 5);
  form()->Image1MouseUp(nullptr, mbLeft, TShiftState(), 15, 5);
  for (int x = 5; x <= 15; ++x) EXPECT_EQ(index_at(x, 5), 224) << x;
  EXPECT_EQ(Unit1::lkcx, -1);   // the release drew a first dot
  expect_planes_agree();
  // One undo takes back the whole stroke, on the index plane as well as the colour plane.
  form()->DoUndo();
  EXPECT_EQ(index_at(10, 5), 255);
  EXPECT_EQ(px(Unit1::bm, 10, 5), clWhite);
}

TEST_F(DrawingTest, DrawingStaysInsideTheSelection) {
  // Start 10 and size 10 cover pixels 10 to 19. The stroke runs from 0 to 30, straight across, so
  // the checks sit on either side of both edges.
  Unit1::SelX = Unit1::SelY = 10;
  Unit1::SelW = Unit1::SelH = 10;
  form()->Label5->Caption = "3";
  form()->Image1MouseDown(nullptr, mbLeft, TShiftState() << ssLeft, 0, 15);
  form()->Image1MouseMove(nullptr, TShiftState() << ssLeft, 0, 15);
  form()->Image1MouseMove(nullptr, TShiftState() << ssLeft, 30, 15);
  EXPECT_EQ(px(Unit1::bm, 9, 15), clWhite);
  EXPECT_EQ(px(Unit1::bm, 10, 15), clBlack);
  EXPECT_EQ(px(Unit1::bm, 19, 15), clBlack);
  EXPECT_EQ(px(Unit1::bm, 20, 15), clWhite);
}

TEST_F(DrawingTest, ZoomedCanvasPointsMapToPictureCentres) {
  form()->Label19->Caption = "4";
  // At zoom 4, canvas x 31 is the last column of picture pixel 7 (28 to 31), and y 36 is the first
  // row of pixel 9.
  click(4 * 7 + 3, 4 * 9);
  EXPECT_EQ(px(Unit1::bm, 7, 9), clBlack);
  // The cursor snaps to the middle of the pixel: 7.5, not 31 / 4 = 7.75.
  EXPECT_EQ(Unit1::cx, 7.5L);
}

TEST_F(DrawingTest, ShapesByTwoClicks) {
  struct Px { int x, y; bool black; };
  struct Row { const char* name; int tool; bool p_held; int x1, y1, x2, y2; std::vector<Px> pixels; };
  // End points belong to the shape: the filled frame from (5, 5) to (8, 6) includes column 8 and
  // row 6. P evens out the sides: a drag of 10 by 4 becomes a square reaching (20, 20). The circle
  // is centred on the first click, so 50 to 53 gives radius 3 and spans 47 to 53; without P its
  // height follows the second click, here zero, which leaves a flat line.
  const Row rows[] = {
      {"line end pixel", 5, false, 10, 10, 20, 15, {{10, 10, true}, {20, 15, true}, {21, 15, false}}},
      {"frame with P", 10, true, 10, 10, 20, 14,
       {{10, 10, true}, {20, 10, true}, {10, 20, true}, {20, 20, true}, {21, 20, false}, {10, 21, false}, {15, 15, false}}},
      {"circle 2 flat", 8, false, 50, 50, 53, 50, {{47, 50, true}, {53, 50, true}, {46, 50, false}, {50, 49, false}}},
      {"circle 2 with P", 8, true, 50, 50, 53, 50, {{47, 50, true}, {50, 47, true}, {50, 53, true}, {50, 54, false}}},
      {"fill frame", 11, false, 5, 5, 8, 6, {{5, 5, true}, {7, 6, true}, {8, 6, true}, {9, 6, false}, {5, 7, false}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    make_picture(80, 80);
    Unit1::Instr = r.tool;
    Unit1::step = 0;
    platform::set_key_held_for_test('P', r.p_held);
    click(r.x1, r.y1);
    EXPECT_EQ(Unit1::step, 1);
    click(r.x2, r.y2);
    EXPECT_EQ(Unit1::step, 0);
    for (const Px& p : r.pixels) EXPECT_EQ(px(Unit1::bm, p.x, p.y), p.black ? clBlack : clWhite) << p.x << "," << p.y;
    // The held key is state outside the picture and would carry over into later rows and tests.
    // The checks above are EXPECTs, which do not return early, so this line is reached even when
    // they fail.
    platform::set_key_held_for_test('P', false);
  }
}

TEST_F(DrawingTest, TriangleTakesThreeClicksAndPolylineChains) {
  Unit1::Instr = 13;
  click(10, 10);
  click(30, 10);
  EXPECT_EQ(Unit1::step, 2);
  EXPECT_EQ(px(Unit1::bm, 20, 10), clWhite);   // nothing drawn before the third click
  click(10, 30);
  EXPECT_EQ(Unit1::step, 0);
  EXPECT_EQ(px(Unit1::bm, 20, 10), clBlack);
  EXPECT_EQ(px(Unit1::bm, 10, 20), clBlack);
  EXPECT_EQ(px(Unit1::bm, 20, 20), clBlack);   // the diagonal

  make_picture(60, 60);
  Unit1::Instr = 12;
  Unit1::step = 0;
  click(5, 5);
  click(25, 5);
  // The end of one segment becomes the start of the next, so step stays at 1 and bpx1 moves on to
  // 25.
  EXPECT_EQ(Unit1::step, 1);
  EXPECT_EQ(Unit1::bpx1, 25);
  click(25, 25);
  EXPECT_EQ(px(Unit1::bm, 15, 5), clBlack);
  EXPECT_EQ(px(Unit1::bm, 25, 15), clBlack);
}

TEST_F(DrawingTest, BeamsInBugMode) {
  struct Row { int len; int x, y; bool black; };
  // Both clicks hit (40, 40), and the beam runs to the right from there. Length 10 is a solid run
  // that includes 45; length -10 leaves the run empty and marks its far end, 40 + 10 - 1 = 49.
  // Length 0 goes on to the picture's edge, column 79.
  const Row rows[] = {{1, 40, 40, true}, {1, 41, 40, false}, {-10, 49, 40, true}, {-10, 40, 40, false},
                      {-10, 45, 40, false}, {10, 45, 40, true}, {0, 79, 40, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "length " << r.len << " at " << r.x);
    make_picture(80, 80);
    form()->Panel5->Color = Lg::flagon;
    Unit1::Instr = 5;
    Unit1::step = 0;
    Unit1::beamlen = r.len;
    click(40, 40);
    click(40, 40);
    EXPECT_EQ(px(Unit1::bm, r.x, r.y), r.black ? clBlack : clWhite);
  }
}

TEST_F(DrawingTest, TransparentShapesBlendWithThePicture) {
  struct Row { int transparency; TColor expect; };
  // The value is the share of the picture that shows through black: at 50, white 255 gives 127.5,
  // cut to 127, which is 0x7F.
  const Row rows[] = {{0, clBlack}, {50, TColor(0x7F7F7F)}, {100, clWhite}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.transparency);
    make_picture(30, 30);
    Unit1::transopt = r.transparency;
    Unit1::Instr = 11;
    click(5, 5);
    click(9, 9);
    EXPECT_EQ(px(Unit1::bm, 7, 7), r.expect);
    EXPECT_EQ(px(Unit1::bm, 10, 10), clWhite);
  }
}

TEST_F(DrawingTest, EightBitFillsKeepBothPlanesInAgreement) {
  // Entries 5 and 9 hold the same colour: a fill by colour would leak from one into the other.
  make_8bit(20, 10, 5);
  // An entry takes three bytes, so entry 9 starts at 27 and entry 5 at 15. The copy must come
  // before the rectangles are painted, because set_index_rect takes its colours from the palette.
  for (int c = 0; c < 3; ++c) Unit1::Palette[27 + c] = Unit1::Palette[15 + c];
  set_index_rect(0, 0, 20, 10, 5);
  set_index_rect(10, 0, 20, 10, 9);
  Unit1::FC = 3;
  Unit1::Instr = 3;
  click(2, 2);
  EXPECT_EQ(index_at(9, 5), 3);
  EXPECT_EQ(index_at(10, 5), 9);
  expect_planes_agree();

  // Fill 2 stops at the background index.
  make_8bit(20, 10, 5);
  // A wall one pixel wide splits the picture. The fill starts on the left, so index 5 must survive
  // at column 15 behind the wall.
  set_index_rect(10, 0, 11, 10, 7);
  Unit1::BC = 7;
  Unit1::FC = 200;
  Unit1::Instr = 4;
  click(2, 2);
  EXPECT_EQ(index_at(9, 5), 200);
  EXPECT_EQ(index_at(10, 5), 7);
  EXPECT_EQ(index_at(15, 5), 5);
  expect_planes_agree();
}

TEST_F(DrawingTest, InvertorDotAndItsRefusalWithoutAUniPalette) {
  click(10, 10);
  Unit1::Instr = 2;
  make_picture(30, 30);
  click(10, 10);
  int dark = 0;
  // The window reaches two pixels past the click on each side, so a larger dot would push the
  // count above 4.
  for (int y = 8; y <= 12; ++y)
    for (int x = 8; x <= 12; ++x) dark += px(Unit1::bm, x, y) == clBlack;
  EXPECT_EQ(px(Unit1::bm, 10, 10), clBlack);
  EXPECT_EQ(dark, 4);   // a dot two pixels wide

  make_8bit(30, 30, 255);
  // One changed byte is enough for the tool to refuse. It then shows its message in panel 4 and
  // leaves the index untouched.
  Unit1::Palette[0] = 1;   // no longer the UNI palette
  click(10, 10);
  AnsiString refusal;
  Lg::ERT(0, refusal);
  EXPECT_EQ(panel(4), refusal);
  EXPECT_EQ(index_at(10, 10), 255);
}

TEST_F(DrawingTest, SelectionToolNormalisesAtTheNextRepaint) {
  Unit1::Instr = 15;
  click(30, 40);
  EXPECT_EQ(Unit1::step, 1);
  click(20, 35);
  EXPECT_EQ(Unit1::step, 0);
  // The second click lies left of and above the first, so the smaller coordinates become the
  // origin. Both end pixels count: 30 - 20 + 1 = 11 and 40 - 35 + 1 = 6.
  EXPECT_EQ(Unit1::SelX, 20);
  EXPECT_EQ(Unit1::SelW, 11);
  EXPECT_EQ(Unit1::SelY, 35);
  EXPECT_EQ(Unit1::SelH, 6);
}

TEST_F(DrawingTest, RightClickDropsTheShapeInProgress) {
  Unit1::Instr = 6;
  click(10, 10);
  ASSERT_EQ(Unit1::step, 1);
  // The answer has to be queued before the right click, since the pop-up opens inside that
  // handler.
  platform::queue_modal_answer({0, [] {}, "", 0});   // the pop-up closes unchosen
  click(30, 30, mbRight);
  EXPECT_EQ(Unit1::step, 0);
  EXPECT_EQ(Unit1::popx, 30);
  EXPECT_EQ(Unit1::cx, 30.5L);
  AnsiString location;
  Lg::GR(83, location);
  EXPECT_EQ(form()->PopupMenu4->Items->Items[0]->Caption.get(), location);
  // Its icons: the foreground colour framed in red, the background framed in blue.
  TImageList* icons = form()->ImageList4;
  ASSERT_NE(icons, nullptr);
  // These values are written as red, green, blue, so 0xFF0000 is red here, whereas a TColor holds
  // red in its low byte.
  EXPECT_EQ(icons->pixel(1, 16, 16), 0x000000u);
  EXPECT_EQ(icons->pixel(1, 1, 1), 0xFF0000u);
  EXPECT_EQ(icons->pixel(2, 16, 16), 0xFFFFFFu);
  EXPECT_EQ(icons->pixel(2, 1, 1), 0x0000FFu);
  click(40, 40);   // a new first point, not a completed ellipse
  EXPECT_EQ(Unit1::step, 1);
  EXPECT_EQ(px(Unit1::bm, 10, 20), clWhite);
}

TEST_F(DrawingTest, GuardsLockAndDialogRelease) {
  Unit1::lockd = true;
  click(5, 5);
  EXPECT_EQ(px(Unit1::bm, 5, 5), clWhite);
  Unit1::lockd = false;
  // The flag ends in one of two ways: a release clears it without drawing, or a move with no
  // button held clears it. A move with the button still down leaves it set.
  Unit1::ld = true;
  form()->Image1MouseUp(nullptr, mbLeft, TShiftState(), 6, 6);   // swallowed
  EXPECT_FALSE(Unit1::ld);
  EXPECT_EQ(px(Unit1::bm, 6, 6), clWhite);
  Unit1::ld = true;
  form()->Image1MouseMove(nullptr, TShiftState() << ssLeft, 7, 7);
  EXPECT_TRUE(Unit1::ld);
  form()->Image1MouseMove(nullptr, TShiftState(), 8, 8);
  EXPECT_FALSE(Unit1::ld);
}

}  // namespace

namespace {

// The text window answers OK with a rendered text: 2 by 1 pixels, red on the white key.
void answer_with_text(int x, int y) {
  // The lambda runs later, when the window is opened, so x and y are captured by value. It makes a
  // new bitmap each time because the tool frees abmp after use. Red on both sides of the white
  // pixel shows that drawing resumes after the gap.
  platform::queue_modal_answer({mrOk, [x, y] {
                                  Unit11::abmp = Lg::TBC();
                                  Unit11::abmp->SetSize(3, 1);
                                  Unit11::abmp->row32(0)[0] = platform::pixel_of(clRed);
                                  Unit11::abmp->row32(0)[1] = platform::pixel_of(clWhite);
                                  Unit11::abmp->row32(0)[2] = platform::pixel_of(clRed);
                                  Unit11::picx = x;
                                  Unit11::picy = y;
                                },
                                "", 0});
}

TEST_F(DrawingTest, TextIsPlacedWithItsKeyColourLeftOutAndCanBeUndone) {
  if (!Form11) Unit11::Form11 = new TForm11(nullptr);
  fill(Unit1::bm, clBlue);
  Unit1::Instr = 14;
  answer_with_text(4, 6);
  // The text lands at picx and picy, (4, 6), as set by the window's answer, and not at the clicked
  // point.
  click(2, 2);
  EXPECT_EQ(px(Unit1::bm, 4, 6), clRed);
  EXPECT_EQ(px(Unit1::bm, 5, 6), clBlue);   // the key colour is not drawn
  EXPECT_EQ(px(Unit1::bm, 6, 6), clRed);
  EXPECT_EQ(Unit11::abmp, nullptr);         // freed after use
  form()->DoUndo();
  EXPECT_EQ(px(Unit1::bm, 4, 6), clBlue);

  // With transparency 50 the text is blended.
  Unit1::transopt = 50;
  answer_with_text(4, 6);
  click(2, 2);
  EXPECT_EQ(px(Unit1::bm, 4, 6), TColor(0x7F0000));
  EXPECT_EQ(px(Unit1::bm, 5, 6), clBlue);
}

TEST_F(DrawingTest, TextWindowLeavesRoomForTheFontPreview) {
  if (!Form11) Unit11::Form11 = new TForm11(nullptr);
  // FontLoaded is shared by the whole program, so its value is kept here and put back at the end.
  const bool loaded_before = mlfont::FontLoaded;
  Unit1::Instr = 14;
  // A loaded font takes a further 314 - 32 = 282 pixels from the edit box. Image22 follows the
  // box's right edge at a distance of 9 in both cases.
  struct Row { bool font; int narrower; };
  for (const Row r : {Row{false, 32}, Row{true, 314}}) {
    mlfont::FontLoaded = r.font;
    platform::queue_modal_result(mrCancel);
    click(2, 2);
    EXPECT_EQ(Form11->RichEdit1->Width, Form11->Width - r.narrower) << r.font;
    EXPECT_EQ(Form11->Image22->Left, Form11->RichEdit1->Left + Form11->RichEdit1->Width + 9) << r.font;
  }
  mlfont::FontLoaded = loaded_before;
}

}  // namespace
