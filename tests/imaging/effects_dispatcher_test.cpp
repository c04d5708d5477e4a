// The effects dispatcher driven through scripted dialog answers: parameters reach the kernels,
// the 8-bit rule refuses, cancel values are kept for the batches, replay asks nothing.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "platform/image.h"   // before the fixture: its senders are images
#include "canvas/selection_fixture.h"
#include "core/uni_palette.h"
#include "imaging/effects/filters.h"
#include "imaging/effects/tone.h"
#include "imaging/form8.h"
#include "platform/scrolling.h"
#include "support/own_process.h"
#include "ui/form12.h"
#include "ui/form14.h"
#include "ui/form15.h"
#include "ui/form7.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/unit9.h"

namespace {

namespace fx = imaging::effects;

class Dispatcher : public SelectionFixture {
protected:
  void SetUp() override {
    SelectionFixture::SetUp();
    if (!Unit7::Form7) Application->CreateForm(Unit7::Form7);
    if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
    if (!Unit12::Form12) Application->CreateForm(Unit12::Form12);
    if (!Unit14::Form14) Application->CreateForm(Unit14::Form14);
    if (!Unit15::Form15) Application->CreateForm(Unit15::Form15);
    Unit1::press = false;
    Unit5::clicko = false;
    f->UNI11->Checked = true;   // Simple matching: no random draws
  }
  void TearDown() override {
    Unit1::press = false;
    Unit5::clicko = false;
    Unit1::addst = "";
    SelectionFixture::TearDown();
  }

  static void pick_effect(int n) { platform::queue_modal_answer({1, [n] { Form5->SpinEdit1->Value = n; }, "", 0}); }
  // The one-slider dialog answers value; start receives its start value.
  static void slider(int value, int* start = nullptr) {
    platform::queue_modal_answer({1, [value, start] {
                                    if (start) *start = Unit7::cur;
                                    Unit7::cur = value;
                                  },
                                  "", 0});
  }
  static void slider_cancel(int* start = nullptr) {
    platform::queue_modal_answer({mrCancel, [start] {
                                    if (start) *start = Unit7::cur;
                                  },
                                  "", 0});
  }
  static void sliders(int a, int b, int c) {
    platform::queue_modal_answer({1, [a, b, c] { Unit14::cur1 = a, Unit14::cur2 = b, Unit14::cur3 = c; }, "", 0});
  }
  static void list_item(int item) {
    platform::queue_modal_answer({1, [item] { Unit9::L.si = 0, Unit9::L.sp = item; }, "", 0});
  }
  static void offset(int x, int y) {
    platform::queue_modal_answer({1, [x, y] {
                                    Form15->Label14->Caption = IntToStr(x);
                                    Form15->Label2->Caption = IntToStr(y);
                                  },
                                  "", 0});
  }

  void fill(TColor c) {
    for (int y = 0; y < Unit1::bm->Height; ++y)
      for (int x = 0; x < Unit1::bm->Width; ++x) f->SetPica(x, y, c);
  }
  void fill_random(int seed) {
    fx::SeededRandom r(seed);
    for (int y = 0; y < Unit1::bm->Height; ++y)
      for (int x = 0; x < Unit1::bm->Width; ++x) f->SetPica(x, y, RGB(r.below(256), r.below(256), r.below(256)));
  }

  // Every pixel of picture and index plane.
  static std::vector<TColor> planes() {
    std::vector<TColor> v;
    for (TBitmap* b : {Unit1::bm, Unit1::bm256})
      if (b)
        for (int y = 0; y < b->Height; ++y)
          for (int x = 0; x < b->Width; ++x) v.push_back(b->pixel_color(x, y));
    return v;
  }
  std::vector<TColor> undo_copy() const {
    std::vector<TColor> v;
    TBitmap* b = f->Uimg->Picture->Bitmap;
    for (int y = 0; y < b->Height; ++y)
      for (int x = 0; x < b->Width; ++x) v.push_back(b->pixel_color(x, y));
    return v;
  }
};

class Dispatcher24 : public Dispatcher {};

TEST_P(Dispatcher24, ColourTakesItsThreeSliders) {
  make_picture(10, 10);
  fill(RGB(200, 100, 50));
  pick_effect(7);
  sliders(125, 100, 75);
  f->Image4Click(nullptr);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(f->GetPica(x, y), RGB(250, 100, 37));
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_FALSE(Unit1::lockd);
  EXPECT_EQ(Unit1::lasteff, 7);
  EXPECT_EQ(std::tuple(Unit1::oldval1, Unit1::oldcur1, Unit1::oldcur2, Unit1::oldcur3), std::tuple(0, 125, 100, 75));
  EXPECT_EQ(int(Form5->SpinEdit1->Value), 7);

  // The picker opens on the last effect and keeps what it showed also when cancelled.
  int shown = -1;
  platform::queue_modal_answer({mrCancel, [&] {
                                  shown = Form5->SpinEdit1->Value;
                                  Form5->SpinEdit1->Value = 12;
                                },
                                "", 0});
  const std::vector<TColor> before = planes();
  f->Image4Click(nullptr);
  EXPECT_EQ(shown, 7);
  EXPECT_EQ(Unit1::lasteff, 12);
  EXPECT_EQ(planes(), before);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_P(Dispatcher24, CancelValuesStayForTheBatches) {
  make_picture(6, 4);
  const struct {
    int effect, cancel;
  } rows[] = {{4, -1}, {5, -51}, {6, -256}, {7, -1}, {8, -1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.effect);
    const std::vector<TColor> before = planes(), undo = undo_copy();
    pick_effect(r.effect);
    if (r.effect == 4 || r.effect == 7) platform::queue_modal_result(mrCancel);
    else slider_cancel();
    f->Image4Click(nullptr);
    EXPECT_EQ(Unit1::oldval1, r.cancel);
    EXPECT_EQ(planes(), before);
    EXPECT_EQ(undo_copy(), undo);
    EXPECT_EQ(answers.remaining(), 0);
  }
}

// The batch presets the picker, so no answer of the queue is taken by any window.
TEST_P(Dispatcher24, ReplayTakesTheStoredValuesAndAsksNothing) {
  make_picture(6, 4);
  fill(RGB(100, 60, 20));
  Unit1::press = true;
  Unit1::oldcur1 = 150, Unit1::oldcur2 = 100, Unit1::oldcur3 = 50;
  Unit1::oldval1 = 10;
  platform::queue_modal_result(mrCancel);   // would end any dialog that showed
  struct Row {
    int effect;
    TColor after;
  };
  // Colour 150/100/50, then brightness +10.
  const Row rows[] = {{7, RGB(150, 60, 10)}, {6, RGB(160, 70, 20)}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.effect);
    Form5->ClickOn(r.effect);
    f->Image4Click(nullptr);
    EXPECT_EQ(f->GetPica(0, 0), r.after);
    EXPECT_EQ(answers.remaining(), 1);
  }
  fill_random(5);   // contrast needs more than one colour to change anything
  for (int effect : {4, 5, 8}) {
    SCOPED_TRACE(effect);
    const std::vector<TColor> before = planes();
    Form5->ClickOn(effect);
    f->Image4Click(nullptr);
    EXPECT_NE(planes(), before);
    EXPECT_EQ(answers.remaining(), 1);
  }
  EXPECT_EQ(Unit1::oldcur1, 150);
  platform::clear_modal_answers();
}

TEST_P(Dispatcher24, BlurPassesShiftByDiameterAndPass) {
  make_picture(12, 9);
  fill_random(3);
  struct Row {
    int diameter, times;
    std::vector<int> shifts;
  };
  for (const Row& r : {Row{4, 3, {-1, 0, -1}}, Row{5, 2, {0, 0}}}) {
    SCOPED_TRACE(r.diameter);
    core::Image32 want{12, 9, std::vector<std::uint32_t>(108), {}};
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 12; ++x) want.at(x, y) = std::uint32_t(f->GetPica(x, y));
    for (int shift : r.shifts) fx::blur(want, fx::Mode(), r.diameter, 100, shift, 0, {});
    pick_effect(1);
    list_item(0);
    slider(r.diameter);
    slider(100);
    slider(r.times);
    f->Image4Click(nullptr);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 12; ++x) ASSERT_EQ(std::uint32_t(f->GetPica(x, y)), want.at(x, y)) << x << "," << y;
    EXPECT_EQ(answers.remaining(), 0);
  }
}

TEST_P(Dispatcher24, ThreeRowSelectionOffersAnEmptyBevelRange) {
  make_picture(12, 9);
  select(1, 1, 10, 3);
  const std::vector<TColor> before = planes(), undo = undo_copy();
  int start = -5, max = -5;
  pick_effect(2);
  choose(0);
  platform::queue_modal_answer({1, [&] { start = Unit7::cur, max = Unit7::max; }, "", 0});
  f->Image4Click(nullptr);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(max, 0);
  EXPECT_EQ(planes(), before);
  EXPECT_EQ(undo_copy(), undo);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_P(Dispatcher24, ShadowStartsAtAWeightFromItsOffset) {
  make_picture(8, 8);
  for (auto [x, y, weight] : {std::tuple{2, 2, 2}, std::tuple{8, 3, 4}, std::tuple{0, -5, 1}, std::tuple{3, 3, 2}}) {
    int start = -1;
    pick_effect(13);
    offset(x, y);
    slider_cancel(&start);
    f->Image4Click(nullptr);
    EXPECT_EQ(start, weight) << x << "," << y;
  }
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_P(Dispatcher24, SharpnessRunsPassesOfAHundredUnderOneUndoPoint) {
  make_picture(10, 8);
  fill_random(8);
  const std::vector<TColor> before = planes();
  std::vector<std::string> captions;
  auto old = f->pb->OnChange;
  f->pb->OnChange = [&](TObject*) {
    const std::string c = f->Label23->Caption.get().c_str();
    if (captions.empty() || captions.back() != c) captions.push_back(c);
  };
  pick_effect(9);
  list_item(9);
  slider(250);
  f->Image4Click(nullptr);
  f->pb->OnChange = old;
  const std::string processing = ui::gr_text(96).c_str();
  std::vector<std::string> passes;
  for (const std::string& c : captions)
    if (c.rfind(processing, 0) == 0) passes.push_back(c.substr(processing.size()));
  EXPECT_EQ(passes, (std::vector<std::string>{" 1/3", " 2/3", " 3/3"}));
  EXPECT_EQ(Unit1::addst, "");
  EXPECT_FALSE(Unit1::lockd);
  EXPECT_EQ(Unit1::aesp, 9);
  EXPECT_NE(planes(), before);
  f->DoUndo();
  EXPECT_EQ(planes(), before);
}

// Glow and shadow count their weight + 1 passes behind the caption; the count is gone after.
TEST_P(Dispatcher24, GlowAndShadowCountTheirPassesInTheCaption) {
  struct Row { int effect, weight, caption; std::vector<std::string> passes; };
  const Row rows[] = {{14, 2, 146, {" 1/3", " 2/3", " 3/3"}}, {13, 0, 147, {" 1/1"}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.effect);
    make_picture(12, 8);
    fill(clWhite);
    f->SetPica(5, 4, TColor(Unit1::FC));
    std::vector<std::string> captions;
    auto old = f->pb->OnChange;
    f->pb->OnChange = [&](TObject*) {
      const std::string c = f->Label23->Caption.get().c_str();
      if (captions.empty() || captions.back() != c) captions.push_back(c);
    };
    pick_effect(r.effect);
    if (r.effect == 13) offset(1, 1);
    slider(r.weight);
    platform::queue_modal_result(1);   // the colour: the whole picture
    f->Image4Click(nullptr);
    f->pb->OnChange = old;
    EXPECT_EQ(answers.remaining(), 0);
    const std::string title = ui::gr_text(r.caption).c_str();
    std::vector<std::string> passes;
    for (const std::string& c : captions)
      if (c.rfind(title, 0) == 0 && c.size() > title.size()) passes.push_back(c.substr(title.size()));
    EXPECT_EQ(passes, r.passes);
    EXPECT_EQ(Unit1::addst, "");
  }
}

TEST_P(Dispatcher24, ColourWoolRejectedIsUndoneAndAskedAgain) {
  make_picture(8, 6);
  fill_random(2);
  const std::vector<TColor> before = planes();
  int first_start = -1, second_start = -1;
  std::vector<TColor> during;
  pick_effect(9);
  list_item(16);
  slider(40, &first_start);
  platform::queue_modal_answer({1, [&] { during = planes(), Unit6::sela = 1; }, "", 0});   // "No, change it"
  slider(60, &second_start);
  choose(-1);   // the second trial is cancelled at "Apply?"
  f->Image4Click(nullptr);
  EXPECT_EQ(first_start, 10);
  EXPECT_EQ(second_start, 40);
  EXPECT_NE(during, before);
  EXPECT_EQ(planes(), before);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_FALSE(Unit1::lockd);
}

TEST_P(Dispatcher24, UniConversionOfATrueColourPictureExplains) {
  make_picture(4, 4);
  AnsiString text, caption, want;
  Lg2::GR(75, want);
  pick_effect(0);
  platform::queue_modal_answer({1, [&] {
                                  text = Unit12::Form12->Label1->Caption;
                                  caption = Unit12::Form12->Caption;
                                },
                                "", 0});
  f->Image4Click(nullptr);
  EXPECT_EQ(text, want);
  EXPECT_EQ(caption, ui::gr_text(66));
  EXPECT_EQ(answers.remaining(), 0);
}

// The Extender through the dispatcher: sizes of the combined items, colours, the method they
// leave, replay and the refused size.
TEST_P(Dispatcher24, ExtenderItemsSizesColoursAndMethod) {
  struct Row {
    int item, w, h;
    std::function<void()> answers;
    int out_w, out_h, resmet;   // resmet -1: not looked at
  };
  const Row rows[] = {
      {7, 4, 3, [] { choose(0), slider(1); }, 8, 6, -1},
      {19, 4, 3, [] { choose(0), choose(0), slider(1); }, 8, 6, -1},
      {11, 5, 5, [] { slider(128); }, 4, 4, 0},
      {12, 7, 7, [] { slider(8); }, 6, 6, 0},
      {13, 9, 8, [] { slider(2); }, 8, 8, 0},
      {17, 5, 4, [] {}, 5, 4, 2},   // doubled, then halved: the size stays
      {18, 6, 4, [] {}, 6, 4, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.item);
    make_picture(r.w, r.h);
    fill_random(r.item);
    Unit1::FC = RGB(10, 20, 30);
    Unit1::BC = RGB(40, 50, 60);
    Unit1::resmet = 1;
    pick_effect(10);
    list_item(r.item);
    r.answers();
    f->Image4Click(nullptr);
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(int(Unit1::bm->Width), r.out_w);
    EXPECT_EQ(int(Unit1::bm->Height), r.out_h);
    if (r.resmet >= 0) { EXPECT_EQ(Unit1::resmet, r.resmet); }
    if (r.item == 7) { EXPECT_EQ(std::pair(Unit1::FC, Unit1::BC), std::pair(0, 0xFFFFFF)); }
    if (r.item == 19) { EXPECT_EQ(std::pair(Unit1::FC, Unit1::BC), std::pair(int(RGB(10, 20, 30)), int(RGB(40, 50, 60)))); }
    EXPECT_FALSE(Unit1::lockd);
  }
}

TEST_P(Dispatcher24, ExtenderReplayAsksNothingAndThePixelBufferSizeIsChecked) {
  make_picture(10, 10);
  fill_random(4);
  // A confirmed x2 run, then its replay.
  pick_effect(10);
  list_item(4);
  slider(2);   // twice
  f->Image4Click(nullptr);
  EXPECT_EQ(int(Unit1::bm->Width), 40);
  make_picture(3, 2);
  Unit1::press = true;
  platform::queue_modal_result(mrCancel);   // would end any dialog that showed
  Form5->ClickOn(10);
  f->Image4Click(nullptr);
  EXPECT_EQ(answers.remaining(), 1);
  EXPECT_EQ(std::pair(int(Unit1::bm->Width), int(Unit1::bm->Height)), std::pair(12, 8));
  platform::clear_modal_answers();
  Unit1::press = false;
  Unit5::clicko = false;

  // The pixel buffer: the clipboard's size per pixel, and a size beyond the largest picture is
  // refused with the message, the picture kept.
  for (auto [cw, ch, ok] : {std::tuple{3, 2, true}, std::tuple{640, 480, false}}) {
    SCOPED_TRACE(cw);
    make_picture(ok ? 10 : 640, ok ? 10 : 480);
    fill_random(6);
    f->CreateCB(cw, ch);
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) f->SetCB(x, y, RGB(1, 2, 3));
    const std::vector<TColor> before = planes();
    AnsiString text;
    pick_effect(10);
    list_item(16);
    if (!ok) capture_message(text);
    f->Image4Click(nullptr);
    EXPECT_EQ(answers.remaining(), 0);
    if (ok) {
      EXPECT_EQ(std::pair(int(Unit1::bm->Width), int(Unit1::bm->Height)), std::pair(30, 20));
    } else {
      EXPECT_NE(text.Pos("409600"), 0) << text.c_str();
      EXPECT_EQ(planes(), before);
    }
  }
}

// "Define color": the picker opens at (0, 0), the picked pixel becomes the background colour
// (a plain block; to the right of a pixel it counts as that pixel's own colour), the answers are
// kept for a replay, and a cancelled picker stops before the undo point.
TEST_P(Dispatcher24, ExtenderBackgroundColourFromThePicker) {
  if (!Unit8::Form8) Application->CreateForm(Unit8::Form8);
  const TColor a = RGB(250, 0, 0), bg = RGB(0, 0, 250);
  auto scene = [&] {
    make_picture(3, 2);
    for (int k = 0; k < 6; ++k) f->SetPica(k % 3, k / 3, k == 4 ? a : bg);
  };
  auto pick = [](int x, int y, int result, std::pair<int, int>* start) {
    platform::queue_modal_answer({result, [=] {
                                    *start = {Unit8::Form8->ScrollBarH->Position, Unit8::Form8->ScrollBarV->Position};
                                    Unit8::Form8->ScrollBarH->Position = x;
                                    Unit8::Form8->ScrollBarV->Position = y;
                                    Unit8::Form8->Panel3Click(Unit8::Form8);   // the pick
                                    Unit8::Form8->ModalResult = result;
                                  },
                                  "", 0});
  };
  // Sharp: without the background a's top-left cell is bg (N = W = bg); with it E counts as a,
  // four neighbours equal a, and the block is plain.
  scene();
  std::pair<int, int> start{-1, -1};
  pick_effect(10);
  list_item(3);
  choose(1);
  pick(2, 1, mrOk, &start);   // a bg pixel
  slider(1);
  f->Image4Click(nullptr);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(start, std::pair(0, 0));
  EXPECT_TRUE(Unit1::istc);
  EXPECT_EQ(Unit1::TCV, int(bg));
  EXPECT_EQ(std::tuple(Unit1::ras2, Unit1::ras3, Unit1::ras4, Unit1::ras5), std::tuple(1, 1, int(bg), 1));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(f->GetPica(2 + k % 2, 2 + k / 2), int(a)) << k;

  // The replay: the same answers, no dialog.
  scene();
  Unit1::istc = false;
  Unit1::press = true;
  platform::queue_modal_result(mrCancel);   // would end any dialog that showed
  Form5->ClickOn(10);
  f->Image4Click(nullptr);
  EXPECT_EQ(answers.remaining(), 1);
  platform::clear_modal_answers();
  Unit1::press = false;
  Unit5::clicko = false;
  EXPECT_EQ(f->GetPica(2, 2), int(a));

  // A cancelled picker: nothing changes, no undo point.
  scene();
  f->WriteUndo();
  f->SetPica(0, 0, RGB(9, 9, 9));
  const std::vector<TColor> before = planes(), undo = undo_copy();
  pick_effect(10);
  list_item(3);
  choose(1);
  pick(0, 0, mrCancel, &start);
  f->Image4Click(nullptr);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(planes(), before);
  EXPECT_EQ(undo_copy(), undo);
}

// Every item of the list on a 1 x 1 picture: the questions it asks (Type, background, repeat
// count, the tones of items 11 to 13, no more), the size it makes, and the plain block of C that
// the neighbour rules give when every neighbour is C.
TEST_P(Dispatcher24, ExtenderEveryItemOnOnePixel) {
  const int side[22] = {2, 2, 2, 2, 2, 4, 3, 2, 3, 4, 9, 2, 3, 4, 2, 2, 0, 1, 1, 2, 3, 2};
  const std::set<int> plain{1, 3, 4, 5, 6, 7, 8, 9, 10, 15, 17, 18};
  const TColor c = RGB(90, 150, 210);
  for (int item = 0; item < 22; ++item) {
    SCOPED_TRACE(item);
    make_picture(1, 1);
    f->SetPica(0, 0, c);
    Unit1::FC = c;   // the pixel buffer copies the clipboard where the foreground colour is
    f->CreateCB(2, 3);
    pick_effect(10);
    list_item(item);
    if (item == 0 || item >= 19) choose(1);   // Type: Mild
    if (item <= 3 || (item >= 5 && item <= 10) || item == 14 || item == 15 || item >= 19) choose(0);
    if (item != 5 && (item < 11 || item > 13) && (item < 16 || item > 18)) slider(1);
    if (item >= 11 && item <= 13) slider(128);
    f->Image4Click(nullptr);
    EXPECT_EQ(answers.remaining(), 0);
    platform::clear_modal_answers();
    const int w = item == 16 ? 2 : side[item], h = item == 16 ? 3 : side[item];
    ASSERT_EQ(std::pair(int(Unit1::bm->Width), int(Unit1::bm->Height)), std::pair(w, h));
    if (plain.count(item)) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) EXPECT_EQ(f->GetPica(x, y), int(c)) << x << "," << y;
    }
  }
}

// Repetitions stop at the step whose size would pass the largest picture; a chained item (x9:
// x3 twice) is refused before its first half, so the refused step changes nothing.
TEST_P(Dispatcher24, ExtenderStepsStopAtTheSizeThatDoesNotFit) {
  struct Row {
    int w, h, repeats, out_w, out_h;
    const char* size;   // in the refusal
  } rows[] = {
      {250, 200, 3, 2250, 1800, "20250 x 16200"},   // the second step is refused
      {2000, 2000, 1, 2000, 2000, "18000 x 18000"},  // x3 alone would fit
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.w);
    make_picture(r.w, r.h);
    f->SetPica(1, 1, RGB(200, 0, 0));
    pick_effect(10);
    list_item(10);
    choose(0);   // all colours
    slider(r.repeats);
    AnsiString text;
    capture_message(text);
    platform::queue_modal_result(mrOk);   // taken only by a second message
    f->Image4Click(nullptr);
    EXPECT_EQ(answers.remaining(), 1);
    platform::clear_modal_answers();
    EXPECT_NE(text.Pos(r.size), 0) << text.c_str();
    EXPECT_EQ(std::pair(int(Unit1::bm->Width), int(Unit1::bm->Height)), std::pair(r.out_w, r.out_h));
    EXPECT_EQ(f->GetPica(r.out_w == r.w ? 1 : 9, r.out_w == r.w ? 1 : 9), int(RGB(200, 0, 0)));
    EXPECT_FALSE(Unit1::lockd);
  }
}

// The exit that comes while an effect holds the main window (a click on the window's close box
// and Yes to the question) waits for the effect's end: the pictures are freed only then,
// and the effect gives what it gives undisturbed.
TEST_P(Dispatcher24, TheExitDuringAnEffectWaitsForItsEnd) {
  const auto sharpen = [this](const std::function<void()>& at_the_second_pass) {
    make_picture(10, 8);
    fill_random(8);
    auto old = f->pb->OnChange;
    bool done = false;
    f->pb->OnChange = [&](TObject* sender) {
      old(sender);
      if (done || f->Label23->Caption.get().Pos(" 2/3") == 0) return;
      done = true;
      at_the_second_pass();
    };
    pick_effect(9);
    list_item(9);
    slider(250);
    f->Image4Click(nullptr);
    f->pb->OnChange = old;
    EXPECT_TRUE(done);
  };
  sharpen([] {});
  const std::vector<TColor> undisturbed = planes();
  support::in_own_process([&] {
    sharpen([this] {
      // Its question's window ends the hold the effect's strip keeps; the effect goes on below.
      platform::queue_modal_answer({0, [] { Form12->Panel2Click(Form12->Panel2); }, "", 0});
      f->N5Click(nullptr);
    });
    EXPECT_FALSE(Unit1::quitting);
    EXPECT_EQ(planes(), undisturbed);
    ASSERT_TRUE(support::pump_until([] { return Application->Terminated(); }));
    EXPECT_EQ(Unit1::bm, nullptr);
  });
}

INSTANTIATE_TEST_SUITE_P(TrueColour, Dispatcher24, testing::Values(false));

class Dispatcher8 : public Dispatcher {};

TEST_P(Dispatcher8, NonUniPaletteRefusesWithoutAnUndoPoint) {
  make_picture(8, 6, true);
  Unit1::Palette[3] = 77;   // no longer the UNI palette
  f->WriteUndo();
  f->SetPica(0, 0, 9);
  const std::vector<TColor> before = planes(), undo = undo_copy();
  AnsiString text, caption;
  pick_effect(1);
  platform::queue_modal_answer({1, [&] {
                                  text = Unit12::Form12->Label1->Caption;
                                  caption = Unit12::Form12->Caption;
                                },
                                "", 0});
  f->Image4Click(nullptr);
  EXPECT_EQ(text, ui::ert_text(0));
  EXPECT_EQ(caption, ui::ert_text(3));
  EXPECT_EQ(planes(), before);
  EXPECT_EQ(undo_copy(), undo);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_P(Dispatcher8, UniConversionMapsPictureAndClipboardAlike) {
  make_picture(8, 6);
  Unit1::unipalcc = 0;
  // A 16-colour palette of our own.
  Unit1::Palette.fill(0);
  for (int i = 0; i < 16; ++i) Unit1::Palette[3 * i] = 17 * i, Unit1::Palette[3 * i + 1] = 255 - 13 * i, Unit1::Palette[3 * i + 2] = (40 * i) % 256;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) f->SetPica(x, y, (x + y) % 16);
  f->CreateCB(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) f->SetCB(x, y, (5 * x + y) % 16);
  const core::Palette768 old = Unit1::Palette;
  auto simple = [&](int i) { return core::uni_index_simple(old[3 * i], old[3 * i + 1], old[3 * i + 2], 0); };
  pick_effect(0);
  list_item(0);   // "UNI-palette:Simple"
  f->Image4Click(nullptr);
  core::Palette768 uni{};
  core::fill_uni_palette(uni, 0);
  EXPECT_EQ(Unit1::Palette, uni);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) expect_pixel(x, y, simple((x + y) % 16));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      SCOPED_TRACE(testing::Message() << "clipboard " << x << "," << y);
      EXPECT_EQ(f->GetCB(x, y), simple((5 * x + y) % 16));
      EXPECT_EQ(f->GetPixelz(Unit1::cbm, x, y), f->GetPalCol(simple((5 * x + y) % 16)));
    }
  EXPECT_FALSE(Unit1::lockd);
  AnsiString text;
  pick_effect(0);
  capture_message(text);
  f->Image4Click(nullptr);
  EXPECT_EQ(text, ui::gr_text(67));
  EXPECT_EQ(answers.remaining(), 0);
}

// In 8-bit mode the Extender compares indexes and keeps them (x2 AdvMAME), and writes computed
// colours as their UNI index (x2 Hex-scanline), which keeps the index plane on the palette.
TEST_P(Dispatcher8, ExtenderKeepsIndexesAndSnapsComputedColours) {
  make_picture(2, 1, true);
  ASSERT_TRUE(f->IsUniPal());
  const int a = value(0, 0), b = value(1, 0);
  pick_effect(10);
  list_item(7);
  choose(0);
  slider(1);
  f->Image4Click(nullptr);
  EXPECT_EQ(answers.remaining(), 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) expect_pixel(x, y, x < 2 ? a : b);

  make_picture(2, 1, true);
  pick_effect(10);
  list_item(19);
  choose(0);   // Standard
  choose(0);   // all colours
  slider(1);
  f->Image4Click(nullptr);
  EXPECT_EQ(answers.remaining(), 0);
  const int black = f->GetUniCol(0, 0, 0);
  // Column 0 (even): red, green over blue, black; column 1 (odd): blue, black over red, green.
  const int want[2][4] = {{f->GetUniCol(f->R(a), 0, 0), f->GetUniCol(0, f->G(a), 0), f->GetUniCol(0, 0, f->B(b)), black},
                          {f->GetUniCol(0, 0, f->B(a)), black, f->GetUniCol(f->R(b), 0, 0), f->GetUniCol(0, f->G(b), 0)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) expect_pixel(x, y, want[y][x]);
}

INSTANTIATE_TEST_SUITE_P(EightBit, Dispatcher8, testing::Values(true));

}  // namespace
