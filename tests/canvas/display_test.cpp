// The display: status texts, zoom, comparator, marks, selection frame, cursor and lens.
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <fstream>
#include <functional>

#include "main_window_fixture.h"
#include "platform/com_controls.h"
#include "platform/scrolling.h"
#include "platform/zoom_view.h"
#include "platform/modal_script.h"
#include "support/program_folder_guard.h"
#include "ui/lg.h"

namespace {
using DisplayTest = MainWindowTest;

AnsiString panel(int i) { return Unit1::Form1->StatusBar1->Panels->Items[i]->Text; }
platform::ZoomView* canvas_view() { return dynamic_cast<platform::ZoomView*>(Unit1::Form1->Image1); }

TEST_F(DisplayTest, StatusTextsAfterStart) {
  form()->RepaintImg();
  EXPECT_EQ(panel(0), "0.5:0.5");
  EXPECT_EQ(panel(2), "640x480");
  EXPECT_EQ(panel(3), "0:0-639:479 (640x480)");
  EXPECT_EQ(form()->Label42->Caption.get(), "640");
  EXPECT_EQ(form()->Label43->Caption.get(), "480");
  // The canvas shows the composed display, the picture's size.
  EXPECT_EQ(canvas_view()->colour_at(100, 100), clWhite);
  EXPECT_EQ(canvas_view()->colour_at(639, 479), clWhite);
  EXPECT_EQ(canvas_view()->colour_at(640, 100), -1);
}

TEST_F(DisplayTest, HoldingRShowsDistancesToTheFarEdges) {
  Unit1::cx = 639.5L;
  Unit1::cy = 479.5L;
  platform::set_key_held_for_test('R', true);
  form()->RepaintImg();
  EXPECT_EQ(panel(0), "0.5:0.5");
}

TEST_F(DisplayTest, ZoomStaysWithinOneToFifty) {
  struct Row { int from; bool plus; int to; };
  const Row rows[] = {{50, true, 50}, {1, false, 1}, {1, true, 2}, {7, false, 6}};
  make_picture(20, 10);
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.from << (r.plus ? " +" : " -"));
    form()->Label19->Caption = IntToStr(r.from);
    if (r.plus) form()->ZoomPlusMouseDown(nullptr, mbLeft, TShiftState(), 0, 0);
    else form()->ZoomMinusMouseDown(nullptr, mbLeft, TShiftState(), 0, 0);
    EXPECT_EQ(form()->Label19->Caption.get(), IntToStr(r.to));
    EXPECT_EQ(int(form()->Image1->Width), 20 * r.to);
    EXPECT_EQ(int(form()->Image1->Height), 10 * r.to);
    EXPECT_EQ(bool(form()->Image1->Stretch), r.to > 1);
  }
}

TEST_F(DisplayTest, ZoomedCanvasShowsPixelsAsSquares) {
  make_picture(4, 3);
  Unit1::bm->row32(1)[2] = platform::pixel_of(clBlue);
  form()->Panel3->Color = Lg::flagoff;   // no cursor over the pixels
  Unit1::SelX = 10;                      // frame out of the way
  form()->Label19->Caption = "8";
  form()->RepaintImgZoom();
  for (int y = 8; y < 16; ++y)
    for (int x = 16; x < 24; ++x) ASSERT_EQ(canvas_view()->colour_at(x, y), clBlue) << x << "," << y;
  EXPECT_EQ(canvas_view()->colour_at(15, 8), clWhite);
  EXPECT_EQ(canvas_view()->colour_at(24, 15), clWhite);
}

TEST_F(DisplayTest, ComparatorIsAChequerboardOverThePicture) {
  make_picture(6, 4, clBlack);
  form()->GetToComp(true);   // the comparator: the black picture
  fill(Unit1::bm, clRed);
  form()->Panel3->Color = Lg::flagoff;
  Unit1::SelX = 20;
  form()->RepaintImg();
  EXPECT_EQ(form()->Panel37->Color.get(), Lg::flagon);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      // Black comparator pixels stay visible as blue 1 on every other pixel.
      const TColor want = (x + y) % 2 == 0 ? clRed : TColor(0x00010000);
      EXPECT_EQ(px(Unit1::imbm, x, y), want) << x << "," << y;
    }
}

TEST_F(DisplayTest, ComparatorSwitchWithoutComparatorShowsThePicture) {
  form()->Panel3->Color = Lg::flagoff;
  Unit1::SelX = 700;
  form()->Panel37Click(nullptr);
  EXPECT_EQ(form()->Panel37->Color.get(), Lg::flagon);
  for (int y = 0; y < 480; y += 37)
    for (int x = 0; x < 640; x += 41) ASSERT_EQ(px(Unit1::imbm, x, y), clWhite);
}

TEST_F(DisplayTest, ComparatorPanelLoadsAFileAndAnUnreadableFileLeavesNone) {
  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
  TBitmap pic;
  pic.SetSize(4, 2);
  fill(&pic, clBlack);
  pic.SaveToFile(AnsiString(folder.file("comp.bmp").c_str()));
  std::ofstream(folder.file("bad.png")) << "not a picture";
  form()->Panel3->Color = Lg::flagoff;
  Unit1::SelX = 50;

  platform::queue_modal_answer({1, nullptr, folder.file("comp.bmp"), 0});
  form()->Panel38->Click();
  ASSERT_NE(Unit1::compbm, nullptr);
  EXPECT_TRUE(Unit1::ld);
  EXPECT_EQ(form()->Panel37->Color.get(), Lg::flagon);
  EXPECT_EQ(form()->Label23->Caption.get(), ui::gr_text(240));
  EXPECT_EQ(px(Unit1::imbm, 0, 0), clWhite);            // the chequerboard's open squares
  EXPECT_EQ(px(Unit1::imbm, 1, 0), TColor(0x00010000));  // black shows as blue 1

  platform::queue_modal_answer({1, nullptr, folder.file("bad.png"), 0});
  form()->Panel38->Click();
  EXPECT_EQ(Unit1::compbm, nullptr);
  EXPECT_EQ(px(Unit1::imbm, 1, 0), clWhite);
  EXPECT_EQ(answers.remaining(), 0);   // and no message box took an answer
  Unit1::ld = false;
}

TEST_F(DisplayTest, SelectionIsNormalisedByTheNextRepaint) {
  Unit1::SelX = 10;
  Unit1::SelW = -3;
  Unit1::SelY = 20;
  Unit1::SelH = 0;
  form()->RepaintImg();
  EXPECT_EQ(Unit1::SelX, 6);
  EXPECT_EQ(Unit1::SelW, 5);
  EXPECT_EQ(Unit1::SelY, 19);
  EXPECT_EQ(Unit1::SelH, 2);
  // Framed one pixel outside, dotted blue on yellow.
  EXPECT_EQ(px(Unit1::imbm, 5, 18), clBlue);
  EXPECT_EQ(panel(3), "6:19-10:20 (5x2)");
}

TEST_F(DisplayTest, SelectionToolShowsTheRubberBandWhileACornerIsTaken) {
  Unit1::Instr = 15;
  Unit1::step = 1;
  Unit1::bpx1 = 30;
  Unit1::bpy1 = 40;
  Unit1::cx = 20.5L;
  Unit1::cy = 45.5L;
  form()->RepaintImg();
  EXPECT_EQ(panel(3), "20:40-30:45 (11x6)");
  EXPECT_EQ(Unit1::SelX, 0);   // the selection itself is left alone
  EXPECT_EQ(px(Unit1::imbm, 19, 39), clBlue);
  EXPECT_EQ(px(Unit1::imbm, -1 + 0, 0), TColor(-1));
}

TEST_F(DisplayTest, LayoutWithoutLensDrawsNoFrameForTheSelectionTool) {
  Unit1::Instr = 15;
  Unit1::layoutnum = 1;
  Unit1::SelX = Unit1::SelY = 10;
  Unit1::SelW = Unit1::SelH = 5;
  fill(Unit1::zoompic, clBlack);
  form()->RepaintImg();
  EXPECT_EQ(px(Unit1::imbm, 9, 9), clWhite);
  EXPECT_EQ(px(Unit1::zoompic, 55, 55), clBlack);   // the lens was not refreshed
}

TEST_F(DisplayTest, LensOutsideThePictureShowsGreySquares) {
  make_picture(30, 30, clBlue);
  form()->RepaintImg();   // cursor on (0, 0)
  const TBitmap& lens = *form()->Image5->Picture->Bitmap;
  ASSERT_EQ(lens.Width, 111);
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j) {
      SCOPED_TRACE(testing::Message() << "cell " << i << "," << j);
      const bool outside = i < 5 || j < 5;
      EXPECT_EQ(lens.pixel_color(10 * i + 3, 10 * j + 3), outside ? clWhite : clBlue);
      EXPECT_EQ(lens.pixel_color(10 * i + 7, 10 * j + 2), outside ? TColor(0x00DCDCDC) : clBlue);
    }
  // The centre cell is outlined in the cursor colour (red over blue).
  EXPECT_EQ(lens.pixel_color(50, 50), clRed);
  EXPECT_EQ(lens.pixel_color(49, 55), clRed);
  EXPECT_EQ(lens.pixel_color(49, 49), clWhite);
}

TEST_F(DisplayTest, CursorColourDependsOnThePixelUnderIt) {
  struct Row { TColor picture, cursor; };
  const Row rows[] = {{clWhite, clRed}, {clRed, TColor(0x00FFFF00)}, {TColor(0x007F7FFF), TColor(0x00FFFF00)},
                      {TColor(0x008080FF), clRed}};
  for (const Row& r : rows) {
    make_picture(20, 20, r.picture);
    Unit1::cx = Unit1::cy = 10.5L;
    form()->RepaintImg();
    EXPECT_EQ(px(Unit1::imbm, 10, 10), r.cursor) << std::hex << r.picture;
  }
}

// Only the part of the display in view is composed at a repaint; a part that comes into view
// later shows the picture and overlays of the last repaint, never an older one.
TEST_F(DisplayTest, PartsOutOfViewShowTheLastRepaintWhenSeen) {
  make_picture(3000, 2000);
  form()->Panel3->Color = Lg::flagoff;
  Unit1::SelX = 2500, Unit1::SelY = 1500, Unit1::SelW = 100, Unit1::SelH = 100;
  form()->Show();   // a hidden view is composed whole
  form()->RepaintImg();
  ASSERT_LT(form()->ScrollBox1->Width + form()->ScrollBox1->HorzScrollBar->Position, 2499);
  ASSERT_LT(form()->ScrollBox1->Height + form()->ScrollBox1->VertScrollBar->Position, 1499);
  // A paint of a large part far out of view: the selection frame's corner dot is blue.
  canvas_view()->render(QRect(1800, 1200, 1200, 800));
  EXPECT_EQ(canvas_view()->colour_at(2499, 1499), TColor(0x00FF0000));
  EXPECT_EQ(canvas_view()->colour_at(2550, 1550), clWhite);
  // The picture changes there and the display repaints: the part shows the new pixel.
  Unit1::bm->row32(1550)[2550] = platform::pixel_of(clRed);
  form()->RepaintImg();
  EXPECT_EQ(canvas_view()->colour_at(2550, 1550), clRed);
  // And what a paint of that part gives is the same.
  const QImage part = canvas_view()->render(QRect(2540, 1540, 20, 20));
  EXPECT_EQ(part.pixel(10, 10) & 0xFFFFFFu, 0xFF0000u);
}

TEST_F(DisplayTest, ProportionalMarksOnATallPictureDoNotOverflow) {
  make_picture(4, 30000);
  form()->Panel14->Color = Lg::flagon;
  form()->Panel3->Color = Lg::flagoff;
  Unit1::metkas[0] = {0, 90000, 5};   // 30000 * 90000 is past 32 bits
  Unit1::metkacount = 1;
  Unit1::SelX = 10;
  form()->RepaintImg();
  // Far below the view: composed when it is shown.
  EXPECT_EQ(canvas_view()->colour_at(0, 27000), TColor(0x00FF00FF));
  EXPECT_EQ(canvas_view()->colour_at(0, 26999), clWhite);
}

TEST_F(DisplayTest, MarksOfEachKind) {
  make_picture(100, 50);
  form()->Panel14->Color = Lg::flagon;
  form()->Panel3->Color = Lg::flagoff;
  Unit1::SelX = 200;
  struct Row { Unit1::Metka m; int x, y; };
  const Row rows[] = {{{0, 7, 1}, 0, 7}, {{0, 7, 3}, 0, 43}, {{0, 50000, 5}, 0, 25},
                      {{9, 0, 2}, 9, 0}, {{9, 0, 4}, 91, 0}, {{25000, 0, 6}, 25, 0}};
  for (const Row& r : rows) {
    Unit1::metkas[0] = r.m;
    Unit1::metkacount = 1;
    form()->RepaintImg();
    EXPECT_EQ(px(Unit1::imbm, r.x, r.y), TColor(0x00FF00FF)) << "kind " << r.m.kind;
  }
}

// During a freehand stroke each step shows only the part it changed; what shows must equal a
// whole composition of picture, comparator and marks.
TEST_F(DisplayTest, StrokeStepsShowWhatAWholeCompositionShows) {
  make_picture(120, 90);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) Unit1::bm->row32(y)[x] = std::uint32_t(x * 2 + y * 515) & 0xFFFFFF;
  form()->GetToComp(true);
  fill(Unit1::bm, clWhite);
  form()->Panel14->Color = Lg::flagon;
  Unit1::metkas[0] = {0, 40, 1};
  Unit1::metkas[1] = {61, 0, 2};
  Unit1::metkacount = 2;
  Unit1::SelX = 5;   // the stroke is clipped to the selection, the marks are not
  Unit1::SelW = 100;
  form()->Label5->Caption = "5";
  form()->RepaintImgZoom();
  platform::set_key_held_for_test(VK_LBUTTON, true);
  const TShiftState left = TShiftState() << ssLeft;
  form()->Image1MouseDown(nullptr, mbLeft, left, 20, 20);
  for (int i = 0; i < 40; ++i) form()->Image1MouseMove(nullptr, left, 20 + i * 3, 20 + (i * 7) % 60);
  TBitmap* shown = Unit1::imbm;   // what the canvas shows, read in place
  TBitmap steps;
  steps.Assign(shown);
  form()->RepaintImg();   // no step named: composed whole
  ASSERT_EQ(shown->Width, 120);
  int stroke_pixels = 0;
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) {
      ASSERT_EQ(px(&steps, x, y), px(shown, x, y)) << x << "," << y;
      stroke_pixels += px(Unit1::bm, x, y) == clBlack;
    }
  EXPECT_GT(stroke_pixels, 200);
}

TEST_F(DisplayTest, CursorGroupDrawsFocusLinesRingAndBug) {
  make_picture(60, 60);
  Unit1::cx = Unit1::cy = 30.5L;
  Unit1::SelX = 100;
  for (TPanel* p : {form()->Panel10, form()->Panel7, form()->Panel5}) p->Color = Lg::flagon;
  form()->RepaintImg();
  EXPECT_EQ(px(Unit1::imbm, 0, 30), clBlack);    // dotted focus line: 3 on,
  EXPECT_EQ(px(Unit1::imbm, 3, 30), clWhite);    // 3 off in white
  EXPECT_EQ(px(Unit1::imbm, 30, 0), clBlack);
  EXPECT_EQ(px(Unit1::imbm, 27, 25), clWhite);   // off the lines
  EXPECT_EQ(px(Unit1::imbm, 30, 30), clRed);     // the cursor pixel
  EXPECT_EQ(px(Unit1::imbm, 34, 28), clRed);     // the ring (box 27..33 wide)
  EXPECT_EQ(px(Unit1::imbm, 42, 30), clRed);     // the bug: lines from both sides up to its tip at 43, 30
}

// Each switch of the cursor group redraws the display itself: its mark comes and goes with the
// click, not with the next cursor move.
TEST_F(DisplayTest, CursorGroupSwitchesRedrawAtOnce) {
  using Click = void (TForm1::*)(TObject*);
  struct Row { const char* name; Click click; bool ring_on; int x, y; TColor mark; };
  const Row rows[] = {
      {"Focus", &TForm1::Panel10Click, false, 0, 30, clBlack},
      {"Circle", &TForm1::Panel7Click, false, 27, 30, clRed},
      {"Bug", &TForm1::Panel5Click, true, 42, 30, clRed},
      {"Vector", &TForm1::Panel11Click, false, 48, 30, clBlack},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    make_picture(60, 60);
    Unit1::cx = Unit1::cy = 30.5L;
    Unit1::bugangle = 0;
    Unit1::SelX = 100;
    for (TPanel* p : {form()->Panel5, form()->Panel7, form()->Panel10, form()->Panel11}) p->Color = Lg::flagoff;
    if (r.ring_on) form()->Panel7->Color = Lg::flagon;
    form()->RepaintImg();
    ASSERT_NE(px(Unit1::imbm, r.x, r.y), r.mark);
    (form()->*r.click)(nullptr);
    EXPECT_EQ(px(Unit1::imbm, r.x, r.y), r.mark);
    (form()->*r.click)(nullptr);
    EXPECT_NE(px(Unit1::imbm, r.x, r.y), r.mark);
  }
}

TEST_F(DisplayTest, TitleShowsVersionAndOpenFile) {
  const AnsiString old_versa = Unit1::versa, old_file = Unit1::curopndfile;
  Unit1::versa = "1.2.3.4";
  Unit1::curopndfile = "";
  form()->ShowTitla();
  EXPECT_EQ(form()->Caption.get(), "Morlinta 1.2.3.4");
  Unit1::curopndfile = "/tmp/a.bmp";
  form()->ShowTitla();
  EXPECT_EQ(form()->Caption.get(), "Morlinta 1.2.3.4: /tmp/a.bmp");
  Unit1::versa = old_versa;
  Unit1::curopndfile = old_file;
}

TEST_F(DisplayTest, LineAngleText) {
  struct Row { int x, y; const char* text; };
  const Row rows[] = {{0, 0, "0.000"}, {0, -4, "90.000"}, {3, 3, "45.000"}, {-3, 3, "-45.000"}, {2, 1, "26.565"}};
  for (const Row& r : rows) EXPECT_EQ(form()->LineAngle(r.x, r.y), AnsiString(r.text) + AnsiString("\xB0"));
}

TEST_F(DisplayTest, ViewFollowsTheCursor) {
  make_picture(2000, 2000);
  form()->Show();
  form()->Label19->Caption = "4";
  form()->RepaintImgZoom();
  Application->ProcessMessages();
  Unit1::cx = Unit1::cy = 1500.5L;
  form()->RepaintImg();
  const int v = form()->ScrollBox1->VertScrollBar->Position;
  const int ch = form()->ScrollBox1->align_area().Bottom;
  EXPECT_EQ(v, 4 * 1500 + 4 - ch);
  Unit1::cx = Unit1::cy = 3.5L;
  form()->RepaintImg();
  EXPECT_EQ(int(form()->ScrollBox1->VertScrollBar->Position), 12);
  form()->Hide();
}

// Counts the paints of a widget.
class PaintCount : public QObject {
public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A zoom step, a scroll and a repaint that moves the view each paint the canvas once, when the
// window gets to it, whatever else they show on the way, and the window holds what it shows.
TEST_F(DisplayTest, AZoomStepOrAScrollPaintsTheViewOnce) {
  make_picture(2000, 1500);
  Unit1::cx = Unit1::cy = 700.5L;
  form()->Show();
  form()->RepaintImgZoom();
  Application->ProcessMessages();
  PaintCount count;
  QWidget* canvas = form()->Image1->widget();
  canvas->installEventFilter(&count);
  struct Step { const char* what; std::function<void()> run; };
  const Step steps[] = {
      {"zoom +", [] { form()->ZoomPlusMouseDown(nullptr, mbLeft, TShiftState(), 0, 0); }},
      {"zoom -", [] { form()->ZoomMinusMouseDown(nullptr, mbLeft, TShiftState(), 0, 0); }},
      {"scroll", [] { form()->ScrollBox1->HorzScrollBar->Position = form()->ScrollBox1->HorzScrollBar->Position + 300; }},
      {"cursor out of view", [] {
         Unit1::cx = Unit1::cy = 1900.5L;
         form()->RepaintImg();
       }},
  };
  for (int y = 0; y < 1500; ++y)
    for (int x = 0; x < 2000; ++x) Unit1::bm->row32(y)[x] = std::uint32_t(x * 0x010203 + y * 0x030100) & 0xFFFFFFu;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    count.paints = 0;
    step.run();
    Application->ProcessMessages();
    EXPECT_EQ(count.paints, 1);
    // What the window holds where the canvas shows is what the canvas shows there.
    QBackingStore* store = canvas->window()->backingStore();
    ASSERT_TRUE(store && store->paintDevice()->devType() == QInternal::Image);
    const QImage& held = *static_cast<QImage*>(store->paintDevice());
    const QRegion seen = canvas->visibleRegion();
    const QRect area = seen.boundingRect();
    ASSERT_GT(area.width() * area.height(), 10000);
    for (int y = area.top(); y <= area.bottom(); y += 37)
      for (int x = area.left(); x <= area.right(); x += 41) {
        if (!seen.contains(QPoint(x, y))) continue;
        const TColor c = canvas_view()->colour_at(x, y);
        const QPoint at = canvas->mapTo(canvas->window(), QPoint(x, y));
        ASSERT_EQ(held.pixel(at) & 0xFFFFFFu, QRgb(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF))) << x << "," << y;
      }
  }
  canvas->removeEventFilter(&count);
  form()->Hide();
}

}  // namespace
