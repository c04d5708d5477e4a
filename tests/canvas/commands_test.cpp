// The Commands menu row by row, the marks and areas menus, the swap of picture and internal
// clipboard, the canvas steppers and the pixel search, on small pictures in both modes.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <set>
#include <vector>

#include "canvas/controls/long_job.h"
#include "canvas/palette/palette_tools_kernel.h"
#include "canvas/palette/unit3_globals.h"
#include "canvas/form1.h"
#include "canvas/window_hooks.h"
#include "canvas/picture/form2.h"
#include "core/image.h"
#include "formats/codecs/image.h"
#include "formats/codecs/png_codec.h"
#include "imaging/form3.h"
#include "imaging/form8.h"
#include "imaging/rng_globals.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/com_controls.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "support/dialog_answers.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "support/strip_moves.h"
#include "support/temp_files.h"
#include "support/x11_child.h"
#include "text/form11.h"
#include "text/unit11.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/form14.h"
#include "ui/form20.h"
#include "ui/form5.h"
#include "ui/form6.h"
#include "ui/form7.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/lg_menu.h"
#include "ui/unit9.h"

namespace {

using ui::ert_text;
using ui::gr_text;

std::string str(const AnsiString& s) { return s.c_str(); }

// What a message box showed.
struct Box {
  std::string text, caption;
};

class CommandsTest : public support::MainWindowFixture {
protected:
  TForm1* f = nullptr;
  support::ModalAnswersGuard answers;

  void SetUp() override {
    support::MainWindowFixture::SetUp();
    f = Unit1::Form1;
    if (!Unit7::Form7) Application->CreateForm(Unit7::Form7);
    if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
    if (!Unit14::Form14) Application->CreateForm(Unit14::Form14);
    f->Panel48->Color = Lg::flagoff;
    f->Panel37->Color = Lg::flagoff;
    picture(false);
  }

  void TearDown() override {
    drop_clipboard();
    Unit1::OldMode = false;
    f->CheckMenuItemsForMode();   // the mode's menu items follow, for the suites after these
  }

  static void drop_clipboard() {
    Lg::fo(Unit1::cbm);
    Lg::fo(Unit1::cbm256);
    Unit1::wascb = false;
  }

  // A w by h picture in the mode asked, each pixel its own value (see value), the selection the
  // whole picture and the cursor on the first pixel.
  void picture(bool eight, int w = 16, int h = 8) {
    drop_clipboard();
    f->N2Click(f->Image4);
    Unit1::OldMode = eight;
    f->N2Click(f->Image5);
    Unit1::nfwi = w, Unit1::nfhi = h;
    f->N2Click(f->Image9);
    f->InitUndo(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) f->SetPica(x, y, value(x, y));
    f->ResetSelBorders();
    Unit1::cx = Unit1::cy = 0.5L;
    Unit1::BC = 0;
    Unit1::FC = 1;
  }

  static int value(int x, int y) { return Unit1::OldMode ? (x + 8 * y) % 200 + 2 : 0x010203 * (x + 1) + 0x100 * y; }

  // The next list menu confirms (or cancels) with `row` under the cursor.
  static void list_row(int row, int result = mrOk) {
    platform::queue_modal_answer({result, [row] { Unit9::L.si = 0, Unit9::L.sp = row; }, "", 0});
  }
  // The Commands menu, then its row.
  void command(int row) {
    list_row(row);
    f->N48Click(f->N48);
  }
  // The next force dialog answers v (its title and start value are kept in seen).
  struct Seen {
    std::string title;
    int start = -1;
  };
  static void force(int v, Seen* seen = nullptr, int result = mrOk) {
    platform::queue_modal_answer({result, [v, seen] {
                                    if (seen) seen->title = str(Unit7::Form7->Caption), seen->start = Unit7::cur;
                                    Unit7::cur = v;
                                  },
                                  "", 0});
  }
  static void box(Box* seen) {
    platform::queue_modal_answer({1, [seen] {
                                    seen->text = str(Form12->Label1->Caption);
                                    seen->caption = str(Form12->Caption);
                                  },
                                  "", 0});
  }
  std::string panel(int i) const { return str(f->StatusBar1->Panels->Items[i]->Text); }

  static std::set<int> colours() {
    std::set<int> s;
    for (int y = 0; y < Unit1::bm->Height; ++y)
      for (int x = 0; x < Unit1::bm->Width; ++x) s.insert(Form1->GetPica(x, y));
    return s;
  }
};

// ---- the Commands menu

TEST_F(CommandsTest, SettingRowsAskAndStore) {
  enum Answer { kForce, kForceCancel, kList };
  struct Case {
    int row;
    Answer answer;
    int entered;
    int* global;
    int start, expected;
    int title;   // text id of the dialog's title; -1 for the list menu
  } cases[] = {
      {0, kForce, 40, &Unit1::transopt, 5, 40, 363},        {0, kForceCancel, 40, &Unit1::transopt, 5, 5, 363},
      {1, kForce, 500, &Unit1::roundval, 0, 500, 252},      {1, kForceCancel, 9, &Unit1::roundval, 7, 7, 252},
      {12, kForce, -25, &Unit1::beamlen, 0, -25, 514},      {11, kList, 3, &Unit1::pstyl, 0, 3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " answer " << c.answer);
    *c.global = c.start;
    Unit1::lastcomsp = 0;
    Seen seen;
    list_row(c.row);
    if (c.answer == kList) list_row(c.entered);
    else force(c.entered, &seen, c.answer == kForce ? mrOk : mrCancel);
    f->N48Click(f->N48);
    EXPECT_EQ(*c.global, c.expected);
    EXPECT_EQ(Unit1::lastcomsp, c.row);
    EXPECT_EQ(answers.remaining(), 0);
    if (c.title >= 0) {
      EXPECT_EQ(seen.title, str(gr_text(c.title)));
      EXPECT_EQ(seen.start, c.start);
    }
  }
  Unit1::pstyl = 0;
  Unit1::beamlen = 0;
  Unit1::transopt = 0;
  Unit1::roundval = 0;
}

TEST_F(CommandsTest, CancelledMenuRunsNothing) {
  Unit1::lastcomsp = 4;
  list_row(0, mrCancel);
  f->N48Click(f->N48);
  EXPECT_EQ(Unit1::lastcomsp, 4);
  EXPECT_EQ(Unit9::numer, 4);
  EXPECT_EQ(str(Unit9::Form9->Caption), str(Lg::Menu(0, -2, 4)));
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(CommandsTest, CommandsBoxOpensTheMenuAndNamesIt) {
  f->Image21->OnMouseMove(f->Image21, {}, 1, 1);
  EXPECT_EQ(str(f->Label22->Caption), str(gr_text(203)));
  list_row(10);
  f->Image21->Click();
  EXPECT_EQ(Unit9::numer, 4);
  EXPECT_EQ(Unit1::lastcomsp, 10);   // the comparator row ran
  EXPECT_EQ(str(f->Label23->Caption), str(gr_text(240)));
  f->Panel37->Color = Lg::flagoff;
}

TEST_F(CommandsTest, RefusalsShowTheirBoxAndChangeNothing) {
  struct Case {
    int row;
    bool eight, three_d, non_uni;
    AnsiString text, caption;
  } cases[] = {
      {2, false, false, false, gr_text(219), gr_text(218)},   // adaptation in 24-bit mode
      {5, false, true, false, gr_text(391), gr_text(392)},    // crop while 3D drawing
      {8, false, false, false, gr_text(219), gr_text(218)},   // palette compaction in 24-bit mode
      {9, true, false, true, ert_text(0), ert_text(3)},       // tone merging without a UNI palette
      {15, false, false, false, gr_text(310), gr_text(311)},  // swap without a clipboard picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row);
    picture(c.eight);
    f->N74->Checked = c.three_d;
    const core::Palette768 pal = Unit1::Palette;
    if (c.non_uni) Unit1::Palette[3] ^= 1;
    const std::set<int> before = colours();
    Box seen;
    list_row(c.row);
    box(&seen);
    f->N48Click(f->N48);
    EXPECT_EQ(seen.text, str(c.text));
    EXPECT_EQ(seen.caption, str(c.caption));
    EXPECT_EQ(colours(), before);
    EXPECT_EQ(Unit1::bm->Width, 16);
    EXPECT_EQ(answers.remaining(), 0);
    Unit1::Palette = pal;
    f->N74->Checked = false;
  }
}

TEST_F(CommandsTest, ExcludeColoursAndDecreaseBppKeepTheChosenCount) {
  for (int row : {6, 7}) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    picture(false, 6, 1);
    for (int x = 0; x < 6; ++x) f->SetPica(x, 0, x < 2 ? 0x000010 : x < 4 ? 0x808080 : 0xF0F0F0);
    ASSERT_EQ(colours().size(), 3u);
    list_row(row);
    force(2);
    f->N48Click(f->N48);
    EXPECT_EQ(colours().size(), 2u);
    EXPECT_EQ(answers.remaining(), 0);
    f->DoUndo();
    EXPECT_EQ(colours().size(), 3u);
  }
}

TEST_F(CommandsTest, MergeTonesAsksNAndMerges) {
  Seen seen;
  list_row(9);
  force(64, &seen);
  f->N48Click(f->N48);
  EXPECT_EQ(seen.title, str(gr_text(73)));
  EXPECT_EQ(seen.start, 2);
  const int v = value(5, 3);
  const int merged = f->GetUniCol(canvas::merge_tone(v & 255, 64), canvas::merge_tone((v >> 8) & 255, 64),
                                  canvas::merge_tone((v >> 16) & 255, 64));
  EXPECT_EQ(f->GetPica(5, 3), merged);
  f->DoUndo();
  EXPECT_EQ(f->GetPica(5, 3), v);
}

TEST_F(CommandsTest, OptimizePaletteInEightBitMode) {
  picture(true, 4, 1);
  for (int x = 0; x < 4; ++x) f->SetPica(x, 0, 200 + x);
  const int colour = f->GetPalCol(202);
  command(8);
  // The used entries move to the front, each pixel keeping its colour.
  EXPECT_LT(f->GetPica(2, 0), 200);
  EXPECT_EQ(f->GetPalCol(f->GetPica(2, 0)), colour);
}

TEST_F(CommandsTest, PutInComparator) {
  Lg::fo(Unit1::compbm);
  command(10);
  ASSERT_NE(Unit1::compbm, nullptr);
  EXPECT_EQ(Unit1::compbm->Width, 16);
  EXPECT_EQ(f->Panel37->Color, Lg::flagon);
  EXPECT_EQ(str(f->Label23->Caption), str(gr_text(240)));
  f->Panel37->Color = Lg::flagoff;
}

TEST_F(CommandsTest, AdaptationInEightBitModeAsksTheMethod) {
  picture(true);
  list_row(2);
  list_row(0, mrCancel);
  f->N48Click(f->N48);
  EXPECT_EQ(Unit9::numer, 2);
  EXPECT_EQ(answers.remaining(), 0);
}

// ---- swapping picture and internal clipboard

class SwapTest : public CommandsTest, public testing::WithParamInterface<bool> {};

TEST_P(SwapTest, RowAndThreeDStepperExchangeThePictures) {
  picture(GetParam());
  Unit1::SelX = 2, Unit1::SelY = 1, Unit1::SelW = 4, Unit1::SelH = 3;
  f->CopyToCB();
  Unit1::SelX = 1, Unit1::SelY = 1, Unit1::SelW = 10, Unit1::SelH = 5;
  command(15);
  ASSERT_EQ(Unit1::bm->Width, 4);
  ASSERT_EQ(Unit1::bm->Height, 3);
  EXPECT_EQ(f->GetPica(0, 0), value(2, 1));
  EXPECT_EQ(f->GetPica(3, 2), value(5, 3));
  EXPECT_EQ(Unit1::cbm->Width, 16);
  EXPECT_EQ(Unit1::SelX + Unit1::SelY, 0);
  EXPECT_EQ(Unit1::SelW, 4);
  EXPECT_EQ(Unit1::SelH, 3);
  EXPECT_EQ(f->Image1->Width, 4 * StrToInt(f->Label19->Caption));
  if (GetParam()) {
    EXPECT_EQ(Unit1::bm256->Width, 4);
  }

  // While 3D drawing, the last stepper swaps the eyes and its colour tells which is shown.
  f->N74->Checked = true;
  f->Panel48MouseDown(f->Panel48, mbLeft, {}, 0, 0);
  EXPECT_EQ(Unit1::bm->Width, 16);
  EXPECT_EQ(f->GetPica(7, 5), value(7, 5));
  EXPECT_EQ(f->Panel48->Color, Lg::bluon);
  f->Panel48Click(f->Panel48);   // the click after the mouse-down does nothing more
  EXPECT_EQ(Unit1::bm->Width, 16);
  f->hplu1->Click();
  EXPECT_EQ(Unit1::bm->Width, 4);
  EXPECT_EQ(f->Panel48->Color, Lg::flagoff);
}

INSTANTIATE_TEST_SUITE_P(BothModes, SwapTest, testing::Bool());

// ---- the canvas steppers

TEST_F(CommandsTest, SteppersResizeTheCanvasOrChangeTheParallax) {
  enum Via { kMouse, kKey, kOwnClick, kDisabled };
  struct Case {
    bool three_d;
    int panel;   // 44, 46, 47, 48
    Via via;
    const char *w, *h;
    int nfwi, nfhi, z3d;
    const char* label42;
  } cases[] = {
      {false, 44, kMouse, "1", "8", 1, 8, 0, "1"},    {false, 44, kKey, "16", "8", 15, 8, 0, "15"},
      {false, 46, kKey, "16", "8", 17, 8, 0, "17"},   {false, 47, kMouse, "16", "1", 16, 1, 0, "16"},
      {false, 48, kKey, "16", "8", 16, 9, 0, "16"},   {false, 46, kOwnClick, "16", "8", -1, -1, 0, "16"},
      {false, 46, kDisabled, "16", "8", -1, -1, 0, "16"},
      {true, 44, kKey, "4", "8", -1, -1, 3, "3"},     {true, 46, kMouse, "4", "8", -1, -1, 5, "5"},
      {true, 47, kKey, "4", "8", -1, -1, 0, "0"},     {true, 46, kOwnClick, "4", "8", -1, -1, 4, "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "3D " << c.three_d << " panel " << c.panel << " via " << c.via);
    f->N74->Checked = c.three_d;
    Unit1::z3d = c.three_d ? 4 : 0;
    Unit1::nfwi = Unit1::nfhi = -1;
    f->Label42->Caption = c.w;
    f->Label43->Caption = c.h;
    TPanel* p = c.panel == 44 ? f->Panel44 : c.panel == 46 ? f->Panel46 : c.panel == 47 ? f->Panel47 : f->Panel48;
    TMenuItem* key = c.panel == 44 ? f->wmin1 : c.panel == 46 ? f->wplu1 : c.panel == 47 ? f->hmin1 : f->hplu1;
    switch (c.via) {
      case kMouse: p->OnMouseDown(p, mbLeft, {}, 0, 0); break;
      case kKey: key->Click(); break;
      case kOwnClick: p->Click(); break;
      case kDisabled:
        p->Enabled = false;
        key->Click();
        p->Enabled = true;
        break;
    }
    EXPECT_EQ(Unit1::nfwi, c.nfwi);
    EXPECT_EQ(Unit1::nfhi, c.nfhi);
    if (c.nfwi > 0) {   // the canvas took that size
      EXPECT_EQ(Unit1::bm->Width, c.nfwi);
      EXPECT_EQ(Unit1::bm->Height, c.nfhi);
    }
    EXPECT_EQ(Unit1::z3d, c.z3d);
    EXPECT_EQ(str(f->Label42->Caption), c.label42);
    EXPECT_TRUE(p->Enabled);
  }
}

TEST_F(CommandsTest, SizeFieldsRefuseWhileThreeDDrawing) {
  f->N74->Checked = true;
  Box seen;
  box(&seen);
  f->Label43Click(f->Label43);
  EXPECT_EQ(seen.text, str(gr_text(391)));
  EXPECT_EQ(answers.remaining(), 0);
}

// ---- crop, canvas size and raster size

// The long jobs, each as a row: how it starts, with the answers of the windows it shows, and the
// stretches of its start the strip must move in, on a W by H picture of the fixture's.
struct LongJobRow {
  using Move = support::StripMoves::Move;
  const char* name;
  std::function<void()> start;
  std::vector<std::pair<const char*, std::function<bool(const Move&)>>> stretches;
  std::function<void()> setup = {};   // before the strip is watched
  int only = -1;                      // a mode the job asks for: 0 24-bit, 1 8-bit
};

class CropResizeTest : public CommandsTest, public testing::WithParamInterface<bool> {
protected:
  std::vector<LongJobRow> long_jobs(int W, int H, const support::TempDir& dir);
  static void make_windows() {
    if (!Unit8::Form8) Application->CreateForm(Unit8::Form8);
    if (!Unit20::Form20) Application->CreateForm(Unit20::Form20);
    if (!Unit6::Form6) Application->CreateForm(Unit6::Form6);
    if (!Unit5::Form5) Application->CreateForm(Unit5::Form5);
    if (!Unit13::Form13) Application->CreateForm(Unit13::Form13);
    if (!Unit11::Form11) Unit11::Form11 = new TForm11(nullptr);
  }
  // The next new-picture dialog confirms (or cancels) w by h; its caption is kept in caption.
  static void size_dialog(int w, int h, std::string* caption = nullptr, int result = mrOk) {
    platform::queue_modal_answer({result, [=] {
                                    if (caption) *caption = str(Form2->Caption);
                                    Form2->SpinEdit1->Value = w;
                                    Form2->SpinEdit2->Value = h;
                                  },
                                  "", 0});
  }
  static int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
};

TEST_P(CropResizeTest, RowsGiveTheSizeAndPixels) {
  const bool eight = GetParam();
  enum Kind { kCrop, kCanvas, kRaster };
  struct Case {
    const char* name;
    Kind kind;
    int method;      // raster only
    int w, h;        // the new size
    // Expected mode value of new pixel (x, y); old(x, y) is the old picture's value.
    std::function<int(int, int)> expect;
  };
  const auto old = [](int x, int y) { return value(x, y); };
  const int fill = eight ? 7 : 0xFFFFFF;
  const std::vector<Case> cases = {
      {"crop", kCrop, 0, 5, 3, [&](int x, int y) { return old(x + 2, y + 1); }},
      {"canvas smaller", kCanvas, 0, 10, 4, old},
      {"canvas larger", kCanvas, 0, 20, 10,
       [&](int x, int y) { return x < 16 && y < 8 ? old(x, y) : fill; }},
      {"simple halves", kRaster, 0, 8, 4, [&](int x, int y) { return old(2 * x, 2 * y); }},
      {"simple doubles", kRaster, 0, 32, 16, [&](int x, int y) { return old(x / 2, y / 2); }},
      {"simple 16 to 11", kRaster, 0, 11, 8, [&](int x, int y) { return old(x * 16 / 11, y); }},
      {"simple same size", kRaster, 0, 16, 8, old},
      {"smart same size", kRaster, 1, 16, 8, old},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picture(eight);
    Unit1::BC = 7;
    std::string caption;
    switch (c.kind) {
      case kCrop:
        Unit1::SelX = 2, Unit1::SelY = 1, Unit1::SelW = 5, Unit1::SelH = 3;
        command(5);
        break;
      case kCanvas:
        list_row(13);
        size_dialog(c.w, c.h, &caption);
        f->N48Click(f->N48);
        EXPECT_EQ(caption, str(gr_text(254)));
        break;
      case kRaster:
        list_row(14);
        list_row(c.method);
        size_dialog(c.w, c.h, &caption);
        f->N48Click(f->N48);
        EXPECT_EQ(caption, str(gr_text(255)));
        EXPECT_EQ(Unit1::resmet, c.method);
        break;
    }
    EXPECT_EQ(answers.remaining(), 0);
    ASSERT_EQ(Unit1::bm->Width, c.w);
    ASSERT_EQ(Unit1::bm->Height, c.h);
    if (eight) { ASSERT_EQ(Unit1::bm256->Width, c.w); }
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        ASSERT_EQ(f->GetPica(x, y), c.expect(x, y)) << x << "," << y;
        ASSERT_EQ(f->GetPixelz(Unit1::bm, x, y), f->GetPalCol(c.expect(x, y))) << x << "," << y;
      }
    EXPECT_EQ(Unit1::SelX, 0);
    EXPECT_EQ(Unit1::SelW, c.w);
    EXPECT_EQ(Unit1::SelH, c.h);
    EXPECT_EQ(Unit1::OldMode, eight);
    // Each row took an undo point of the old picture.
    f->DoUndo();
    EXPECT_EQ(Unit1::bm->Width, 16);
    EXPECT_EQ(f->GetPica(3, 2), old(3, 2));
  }
}

TEST_P(CropResizeTest, SmartShrinkTakesAColourOfTheFootprint) {
  const bool eight = GetParam();
  picture(eight);
  Unit1::resmet = 1;
  Unit1::nfwi = 8, Unit1::nfhi = 4;
  f->CreateResizeRasterInt();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const int v = f->GetPica(x, y);
      if (!eight) {
        // Of the two samples equally near the block's mean, the first in column order wins.
        ASSERT_EQ(v, value(2 * x, 2 * y + 1)) << x << "," << y;
        continue;
      }
      const std::set<int> block{value(2 * x, 2 * y), value(2 * x, 2 * y + 1), value(2 * x + 1, 2 * y),
                                value(2 * x + 1, 2 * y + 1)};
      ASSERT_TRUE(block.count(v)) << x << "," << y;
    }
}

TEST_P(CropResizeTest, CancelKeepsThePicture) {
  const bool eight = GetParam();
  struct Case {
    const char* name;
    int row;
    bool menu_cancel, dialog_cancel;
  } cases[] = {
      {"canvas dialog", 13, false, true},
      {"method menu", 14, true, false},
      {"raster dialog", 14, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picture(eight);
    Unit1::resmet = 0;
    const std::set<int> before = colours();
    list_row(c.row);
    if (c.row == 14) list_row(1, c.menu_cancel ? mrCancel : mrOk);
    if (!c.menu_cancel) size_dialog(4, 4, nullptr, mrCancel);
    f->N48Click(f->N48);
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_TRUE(Unit1::wasn2canc);
    EXPECT_EQ(Unit1::bm->Width, 16);
    EXPECT_EQ(Unit1::bm->Height, 8);
    EXPECT_EQ(colours(), before);
    EXPECT_EQ(f->GetPica(5, 3), value(5, 3));
  }
}

// A command cancelled at its question takes no undo point: the edit before it is still undone.
TEST_P(CropResizeTest, CancelLeavesTheUndoOfTheEditBefore) {
  const bool eight = GetParam();
  enum Ask { kSize, kMethod, kForce };
  struct Case {
    const char* name;
    int row;      // -1: the size field
    Ask cancelled;
  } cases[] = {
      {"canvas size", 13, kSize},      {"size field", -1, kSize},          {"raster method", 14, kMethod},
      {"raster size", 14, kSize},      {"exclude colours", 6, kForce},     {"decrease bpp", 7, kForce},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picture(eight);
    f->WriteUndo();
    const int edited = eight ? 5 : 0x00FF00;
    f->SetPica(0, 0, edited);
    if (c.row >= 0) list_row(c.row);
    if (c.row == 14) list_row(0, c.cancelled == kMethod ? mrCancel : mrOk);
    if (c.cancelled == kSize) size_dialog(4, 4, nullptr, mrCancel);
    if (c.cancelled == kForce) force(2, nullptr, mrCancel);
    if (c.row >= 0) f->N48Click(f->N48);
    else f->Label42Click(f->Label42);
    EXPECT_EQ(answers.remaining(), 0);
    ASSERT_EQ(f->GetPica(0, 0), edited);
    f->DoUndo();
    EXPECT_EQ(f->GetPica(0, 0), value(0, 0));
  }
}

// A size past the largest picture is refused with the message, the picture kept as it was.
TEST_P(CropResizeTest, SizesPastTheLargestPictureAreRefused) {
  const bool eight = GetParam();
  for (int row : {13, 14}) {
    SCOPED_TRACE(row);
    picture(eight);
    Unit1::resmet = 0;
    Box seen;
    list_row(row);
    if (row == 14) list_row(0);
    size_dialog(30000, 20000);
    box(&seen);
    f->N48Click(f->N48);
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_NE(seen.text.find("30000 x 20000"), std::string::npos) << seen.text;
    EXPECT_TRUE(Unit1::wasn2canc);
    ASSERT_EQ(Unit1::bm->Width, 16);
    ASSERT_EQ(Unit1::bm->Height, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(f->GetPica(x, y), value(x, y)) << x << "," << y;
  }
}

TEST_P(CropResizeTest, UniversalBlendsAndSnapsToTheUniPalette) {
  const bool eight = GetParam();
  picture(eight);
  Unit1::resmet = 2;
  if (!eight) {
    // Halving averages each 2 x 2 block exactly (channel sums truncated).
    Unit1::nfwi = 8, Unit1::nfhi = 4;
    f->CreateResizeRasterInt();
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(f->GetPica(x, y), rgb(6 * x + 4, 4 * x + 2 * y + 3, 2 * x + 1)) << x << "," << y;
    // A row p0 p1 made 4 wide samples 0, 0.5, 1, 1.5: p0, their mean, p1, p1.
    picture(false, 2, 1);
    f->SetPica(0, 0, rgb(10, 20, 30));
    f->SetPica(1, 0, rgb(21, 40, 60));
    Unit1::nfwi = 4, Unit1::nfhi = 1;
    f->CreateResizeRasterInt();
    EXPECT_EQ(f->GetPica(0, 0), rgb(10, 20, 30));
    EXPECT_EQ(f->GetPica(1, 0), rgb(15, 30, 45));
    EXPECT_EQ(f->GetPica(2, 0), rgb(21, 40, 60));
    EXPECT_EQ(f->GetPica(3, 0), rgb(21, 40, 60));
    return;
  }
  // 8-bit, same size: every colour snapped to the UNI palette.
  f->UNI11->Checked = true;
  Unit1::unipalcc = 0;
  f->FillPal256();
  f->RecreateandPaintBM();
  ASSERT_TRUE(f->IsUniPal());
  std::vector<int> expect;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) expect.push_back(f->GetUniCol24(f->GetPalCol(value(x, y))));
  list_row(14);
  list_row(2);
  size_dialog(16, 8);
  f->N48Click(f->N48);
  EXPECT_EQ(answers.remaining(), 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(f->GetPica(x, y), expect[std::size_t(16 * y + x)]) << x << "," << y;
}

std::vector<LongJobRow> CropResizeTest::long_jobs(int W, int H, const support::TempDir& dir) {
  const bool eight = GetParam();
  using Move = LongJobRow::Move;
  const auto undo_copy = [](const Move& m) { return m.undo_partial; };
  const auto clipboard_copy = [](const Move& m) { return m.clip_partial; };
  // The new picture's fill: the new rows as the range while the old picture is still shown.
  const auto fill_of = [H](int new_h) { return [H, new_h](const Move& m) { return m.max == new_h && m.height == H; }; };
  // The values read out for the resampling: the old rows as the range, the new picture in place.
  const auto read_out_for = [H](int new_h) { return [H, new_h](const Move& m) { return m.max == H && m.height == new_h; }; };
  // A read-out before a loop that shows its own range (0 to H - 1, or pixels): the picture's rows
  // as the range, under the job's caption.
  const auto rows_under = [H](int caption) {
    return [H, caption](const Move& m) { return m.max == H && m.caption == gr_text(caption); };
  };
  // Answers of the windows the jobs show.
  const auto place = [](int result = mrOk) {   // the positioning window, at the top-left corner
    platform::queue_modal_answer({result, [] { Unit11::picx = Unit11::picy = 0; }, "", 0});
  };
  const auto two_way = [](int option) { platform::queue_modal_answer({mrOk, [option] { Unit6::sela = option; }, "", 0}); };
  // The selection command n from the tool picker; then queues the answers of what it shows.
  const auto selection_command = [](int n, const std::function<void()>& then = {}) {
    platform::queue_modal_answer({mrOk, [n] { Form5->SpinEdit1->Value = n; }, "", 0});
    if (then) then();
    Form1->Image3Click(nullptr);
  };
  // In 8-bit mode the UNI palette, which the jobs computing new colours ask for.
  const auto uni = [eight] {
    if (!eight) return;
    Unit1::unipalcc = 0;
    Form1->FillPal256();
  };
  const auto uni_and_buffer = [uni] { uni(), Form1->N83Click(nullptr); };   // the second frame: the picture's copy
  return {
      {"crop", [=, this] { Unit1::SelX = 0, Unit1::SelY = 0, Unit1::SelW = W, Unit1::SelH = H - 2, command(5); },
       {{"undo copy", undo_copy}}},
      {"canvas size", [=] { list_row(13), size_dialog(W + 4, H + 2), Form1->N48Click(Form1->N48); },
       {{"undo copy", undo_copy}, {"fill", fill_of(H + 2)}}},
      {"raster size", [=] { list_row(14), list_row(0), size_dialog(W + 4, H + 2), Form1->N48Click(Form1->N48); },
       {{"undo copy", undo_copy}, {"fill", fill_of(H + 2)}, {"read-out", read_out_for(H + 2)}}},
      {"new picture", [=] { size_dialog(W, H + 2), Form1->N2Click(nullptr); },
       {{"undo copy", undo_copy}, {"fill", fill_of(H + 2)}}},
      {"rotation", [] {
         Unit1::SelX = 10, Unit1::SelY = 10, Unit1::SelW = Unit1::SelH = 4;
         platform::queue_modal_answer({mrOk, [] { Unit20::curfang = 900; }, "", 0});   // the angle
         platform::queue_modal_result(mrOk);   // the transparent colour: none pointed at
         list_row(0), list_row(0);             // method, twist
         Form1->rotate_command();
       },
       {{"undo copy", undo_copy}}},
      {"an effect (brightness)", [] {
         platform::queue_modal_answer({mrOk, [] { Form5->SpinEdit1->Value = 6; }, "", 0});
         platform::queue_modal_answer({mrOk, [] { Unit7::cur = 10; }, "", 0});
         Form1->Image4Click(Form1->Image4);
       },
       {{"undo copy", undo_copy}}, uni},   // 8-bit mode asks for a UNI palette
      // The selection commands on the whole picture.
      {"cut", [] { Form1->N43Click(nullptr); }, {{"undo copy", undo_copy}, {"clipboard copy", clipboard_copy}}},
      {"copy", [] { Form1->N44Click(nullptr); }, {{"clipboard copy", clipboard_copy}}},
      {"clear", [=] { selection_command(5); }, {{"undo copy", undo_copy}}},
      {"fill", [=] { selection_command(6); }, {{"undo copy", undo_copy}}},
      {"invert", [=] { selection_command(7); }, {{"undo copy", undo_copy}}, uni},
      {"shift", [=] { selection_command(10, [=] { place(mrCancel); }); }, {{"clipboard copy", clipboard_copy}, {"undo copy", undo_copy}}},
      {"duplicate", [=] { selection_command(11, [=] { place(mrCancel); }); }, {{"clipboard copy", clipboard_copy}}},
      {"mirror", [=] { selection_command(13, [=] { two_way(0); }); }, {{"undo copy", undo_copy}}},
      {"paste", [=] { place(), Form1->N45Click(nullptr); }, {{"undo copy", undo_copy}}, [] { Form1->CreateCB(8, 8); }},
      {"special paste", [=] {
         support::answer_picker(-1, -1);   // no transparent colour
         place(), two_way(0), force(0);
         Form1->N47Click(nullptr);
       },
       {{"undo copy", undo_copy}}, [uni] { uni(), Form1->CreateCB(8, 8); }},
      {"tile", [=] { selection_command(12, [=] { support::answer_picker(-1, -1), two_way(0), two_way(0); }); },
       {{"undo copy", undo_copy}}, [] { Form1->CreateCB(8, 8); }},
      // The Commands menu.
      {"merge tones", [] { list_row(9), force(4), Form1->N48Click(Form1->N48); }, {{"undo copy", undo_copy}}, uni},
      {"exclude colours", [] { list_row(6), force(3), Form1->N48Click(Form1->N48); },
       {{"read-out", rows_under(359)}, {"undo copy", undo_copy}},
       [=] {   // four values
         for (int y = 0; y < H; ++y)
           for (int x = 0; x < W; ++x) Form1->SetPica(x, y, Unit1::OldMode ? 2 + (x / 8 + y) % 4 : 0x102030 * (1 + (x / 8 + y) % 4));
       }},
      // The palette and the mode.
      {"24 bit to 256 colours", [] { Form1->GetPalPicFrom24(Unit1::bm, Unit1::bm256); },
       {{"read-out", [=](const Move& m) { return m.max == H && m.caption == gr_text(87) && m.index_width == 0; }},
        {"write-back", [=](const Move& m) { return m.max == H && m.caption == gr_text(87) && m.index_width == W; }}},
       [] {   // an empty index plane, which the conversion sizes as it writes it
         if (!Unit1::bm256) Unit1::bm256 = Lg::TBC();
         Unit1::bm256->SetSize(0, 0);
       }},
      {"mode conversion", [] { Form1->convert_picture_mode(); },
       {{"first copy", [=](const Move& m) { return m.index == 0 && m.max == H && m.caption == gr_text(eight ? 96 : 87); }}}},
      {"palette injection", [] { Form1->InjectPalette(1); }, {{"undo copy", undo_copy}},
       [] { Unit1::SelW = Unit1::SelH = 4; }},
      {"palette file", [&dir] { support::answer_file(dir.file("p.pal")), Form1->PAL1Click(nullptr); }, {{"undo copy", undo_copy}},
       [&dir] { ASSERT_TRUE(formats::write_file(dir.file("p.pal"), std::vector<std::uint8_t>(768, 9))); }, 1},
      {"palette window", [] { Form1->CheckPaletteChanges(); }, {{"undo copy", undo_copy}},
       [] { Unit3::Palette[5] ^= 1; }, 1},
      {"palette order", [] {
         Unit3::SelStep = -1;   // one cell: the whole grid
         platform::queue_modal_answer({mrCancel, [] {
                                         list_row(8), list_row(5), list_row(1);   // order, mirror, the picture too
                                         platform::queue_modal_result(mrCancel);  // the window shown again
                                         Unit3::Form3->Panel30MouseDown(Unit3::Form3->Panel30, mbLeft, TShiftState(), 0, 0);
                                       },
                                       "", 0});
         Form1->Panel1Click(Form1->Shape2);
       },
       {{"undo copy", undo_copy}}, {}, 1},
      {"random drawing", [] { Form1->N154Click(Form1->Image2); }, {{"undo copy", undo_copy}},
       [] { Unit1::rngflags.fill(0), Unit1::rngflags[0] = 1; }},   // one random foreground colour
      // The stereo commands.
      {"align frames", [=] { place(), Form1->N96Click(nullptr); }, {{"undo copy", undo_copy}}, uni_and_buffer},
      {"empty Z-map", [] { Form1->Z1Click(nullptr); }, {{"undo copy", undo_copy}}, uni},
      {"Z-map from brightness", [] { Form1->N97Click(nullptr); },
       {{"undo copy", undo_copy}, {"clipboard copy", clipboard_copy}}, uni},
      {"anaglyph", [] { Form1->N78Click(nullptr); }, {{"undo copy", undo_copy}}, uni_and_buffer},
      {"stereo pair", [] { Form1->N80Click(nullptr); }, {{"undo copy", undo_copy}}, uni_and_buffer},
      {"Z-map stereo pair", [] { Form1->Z2Click(nullptr); }, {{"undo copy", undo_copy}}, uni_and_buffer},
      {"Z-map anaglyph", [] { Form1->Z12Click(nullptr); }, {{"undo copy", undo_copy}}, uni_and_buffer},
      {"Z-map frames", [] { Form1->N76Click(nullptr); }, {{"undo copy", undo_copy}}, uni_and_buffer},
      {"anaglyph split", [] { Form1->N150Click(nullptr); }, {{"undo copy", undo_copy}}, uni},
      // Alpha, raw and page files, the frame batch.
      {"alpha paste", [=, &dir] {
         support::answer_file(dir.file("a.png"));
         place(), two_way(0), force(0);
         Form1->PNG3Click(nullptr);
       },
       {{"undo copy", undo_copy}},
       [&dir] {
         const core::Image32 dot{8, 8, std::vector<std::uint32_t>(64, 0x123456), {}};
         ASSERT_TRUE(formats::write_file(dir.file("a.png"), formats::write_png(dot).bytes));
       },
       0},
      {"alpha over a background", [] { list_row(0), Form1->N120Click(nullptr); }, {{"undo copy", undo_copy}},
       [] { Form1->N83Click(nullptr); }, 0},
      {"alpha mask", [] { support::answer_picker(1, 1), Form1->N140Click(nullptr); }, {{"undo copy", undo_copy}},
       [] { Unit1::cx = Unit1::cy = 1.5L; }, 0},
      {"raw import", [&dir] {
         support::answer_file(dir.file("raw.bin")), list_row(0), support::answer_numbers(0);
         Form1->Binary1Click(Form1);
       },
       {{"undo copy", undo_copy}},
       [&dir] {
         std::vector<std::uint8_t> bytes(300);
         for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(7 * i);
         ASSERT_TRUE(formats::write_file(dir.file("raw.bin"), bytes));
       },
       0},
      {"page of blocks", [&dir] {
         support::answer_file(dir.file("page")), support::answer_picker(-1, -1), force(1), force(1);
         Form1->HTM1Click(Form1);
       },
       {{"read-out", rows_under(1092)}},
       [=] {   // one colour a row: a page of one block a row
         for (int y = 0; y < H; ++y) std::fill_n(Unit1::bm->row32(y), W, 0x00FF00u + std::uint32_t(y));
         TForm1::ZeroBMpointers();
       },
       0},
      {"frame batch crop", [&dir] { support::answer_file(dir.file("1.bmp")), Form1->N132Click(Form1->N132); },
       {{"crop", [=](const Move& m) { return m.max == H - 2 && m.caption == gr_text(96) + " 1/1"; }}},
       [=, &dir] {
         Unit1::bm->SaveToFile(AnsiString::FromUtf8(dir.file("1.bmp")));
         Unit1::SelX = Unit1::SelY = 0, Unit1::SelW = W, Unit1::SelH = H - 2;
       },
       0},
  };
}

// A long job on a large picture shows its progress from its start: the strip moves (and the
// window pumps) while the copies and fills that open the job are under way, not only once its
// main loop runs. Each row's job on a 2048 x 520 picture, a little over one of the strip's
// bands (so two steps).
TEST_P(CropResizeTest, LongJobsShowTheirProgressFromTheirStart) {
  const bool eight = GetParam();
  const support::TempDir dir;
  constexpr int W = 2048, H = 520;
  make_windows();
  for (const LongJobRow& r : long_jobs(W, H, dir)) {
    SCOPED_TRACE(r.name);
    if (r.only >= 0 && r.only != int(eight)) continue;
    picture(eight, W, H);
    if (r.setup) r.setup();
    const support::StripMoves strip;
    r.start();
    EXPECT_EQ(answers.remaining(), 0);
    for (const auto& [stretch, during] : r.stretches) EXPECT_TRUE(strip.seen(during)) << "no move during the " << stretch;
  }
}

// What a job leaves, by part: the planes (width and height first), the internal clipboard and
// the comparator, the system clipboard's picture, the palette and the files in the test's folder.
using JobParts = std::map<std::string, std::vector<std::uint32_t>>;

JobParts job_parts(const support::TempDir& dir) {
  JobParts parts;
  const auto plane = [&parts](const char* name, const TBitmap* b) {
    if (!b) return;
    std::vector<std::uint32_t>& v = parts[name];
    v = {std::uint32_t(b->Width), std::uint32_t(b->Height)};
    for (int y = 0; y < b->Height; ++y) v.insert(v.end(), b->row32(y), b->row32(y) + b->Width);
  };
  plane("picture", Unit1::bm);
  if (Unit1::OldMode) plane("index plane", Unit1::bm256);
  if (Unit1::wascb) plane("clipboard", Unit1::cbm);
  if (Unit1::wascb && Unit1::OldMode) plane("clipboard's indexes", Unit1::cbm256);
  plane("comparator", Unit1::compbm);
  TBitmap system;
  if (platform::get_clipboard_bitmap(system)) plane("system clipboard", &system);
  parts["palette"].assign(Unit1::Palette.begin(), Unit1::Palette.end());
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::vector<std::uint8_t> bytes = support::read_file(e.path());
    parts["file " + e.path().filename().string()].assign(bytes.begin(), bytes.end());
  }
  return parts;
}

void expect_same_parts(const JobParts& one_band, const JobParts& bands, const char* when) {
  for (const auto& [name, v] : one_band) {
    const auto it = bands.find(name);
    if (it == bands.end()) {
      ADD_FAILURE() << when << ": no " << name << " in bands";
      continue;
    }
    const auto [a, b] = std::mismatch(v.begin(), v.end(), it->second.begin(), it->second.end());
    EXPECT_TRUE(a == v.end() && b == it->second.end()) << when << ": the " << name << " differs from value " << (a - v.begin());
  }
  for (const auto& [name, v] : bands)
    if (!one_band.count(name)) ADD_FAILURE() << when << ": a " << name << " in bands only";
}

// Each long job on a picture of several bands, the last one short, gives what it gives in one
// band: its result and its undo point.
TEST_P(CropResizeTest, LongJobsInBandsGiveWhatOneBandGives) {
  const bool eight = GetParam();
  constexpr int W = 20, H = 17;   // bands of 3 rows at this width, 2 at W + 4: the last one short
  const support::TempDir dir;
  make_windows();
  // A colour of its own for each index, so that the 8-bit picture's colours tell the rows apart.
  core::Palette768 palette{};
  Unit3::Rgb768 window_palette{};
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 3; ++k) palette[3 * i + k] = window_palette[3 * i + k] = std::uint8_t(i * (1 + 36 * k) + 40 * k);
  struct BandPixels {
    explicit BandPixels(int n) { canvas::set_band_pixels_for_test(n); }
    ~BandPixels() { canvas::set_band_pixels_for_test(0); }
  };
  for (const LongJobRow& r : long_jobs(W, H, dir)) {
    if (r.only >= 0 && r.only != int(eight)) continue;
    SCOPED_TRACE(r.name);
    // The job from the same start (the picture made in one band, what the row sets up and the
    // job itself in bands of band_pixels): its parts after it, and after an undo.
    const auto run = [&](int band_pixels) {
      Unit1::Palette = palette, Unit3::Palette = window_palette;
      Clipboard()->Clear();
      for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(e.path());
      platform::seed_random_for_test(5);
      picture(eight, W, H);
      const BandPixels bands(band_pixels);
      if (r.setup) r.setup();
      r.start();
      EXPECT_EQ(answers.remaining(), 0);
      std::pair<JobParts, JobParts> parts{job_parts(dir), {}};
      f->DoUndo();
      parts.second = job_parts(dir);
      return parts;
    };
    const auto one_band = run(0), bands = run(3 * W);
    expect_same_parts(one_band.first, bands.first, "after the job");
    expect_same_parts(one_band.second, bands.second, "after its undo");
  }
}

INSTANTIATE_TEST_SUITE_P(BothModes, CropResizeTest, testing::Bool());

// ---- a key typed while the 8-bit picture is drawn anew from its index plane
// The commands that end with that redraw pump messages after each row. A key typed meanwhile
// (through the X server, as a user types it) acts once the command is over, whatever the
// picture's size: a Ctrl+Z taken in the middle swapped the picture from under the redraw.
class RedrawKeyX11 : public CropResizeTest {};

// Runs only inside the child started below, on a real X server.
TEST_F(RedrawKeyX11, DISABLED_ChildAKeyTypedDuringTheRedrawActsAfterTheCommand) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  platform::clear_held_keys();
  f->Show();
  QWidget* const window = f->widget()->window();
  ASSERT_TRUE(support::pump_until([window] { return QGuiApplication::focusWindow() == window->windowHandle(); }, 20000));
  // Each row of the redraw pumps, however short the picture's redraw takes.
  canvas::set_strip_every_move_for_test(true);
  struct Row {
    const char* name;
    int width;   // the picture's width once the command is done
    std::function<void()> run;
  };
  const std::vector<Row> rows = {
      {"crop", 5, [this] { Unit1::SelX = 2, Unit1::SelY = 1, Unit1::SelW = 5, Unit1::SelH = 3; command(5); }},
      {"canvas size", 20, [this] { list_row(13); size_dialog(20, 10); f->N48Click(f->N48); }},
      {"raster size", 32, [this] { list_row(14); list_row(0); size_dialog(32, 16); f->N48Click(f->N48); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    picture(true);
    std::vector<int> before;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) before.push_back(f->GetPica(x, y));
    bool typed = false;
    int width_done = -1;
    canvas::hooks::progress_moved = [&](const AnsiString& caption, int, int) {
      if (typed || caption != gr_text(92)) return;
      typed = true;   // Qt has read the key once this returns
      EXPECT_TRUE(support::xdotool_read(window, {"key", "ctrl+z"}));
    };
    // From the event loop, as the user's commands run.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
      r.run();
      width_done = Unit1::bm->Width;
      loop.quit();
    });
    loop.exec();
    canvas::hooks::progress_moved = nullptr;
    ASSERT_TRUE(typed) << "no redraw with its progress";
    EXPECT_EQ(width_done, r.width) << "the key acted inside the command";
    EXPECT_EQ(answers.remaining(), 0);
    // Then the undo it asks for gives the picture back.
    ASSERT_TRUE(support::pump_until([] { return Unit1::bm->Width == 16 && Unit1::bm256->Width == 16; }, 20000));
    std::vector<int> after;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) after.push_back(f->GetPica(x, y));
    EXPECT_EQ(after, before);
    EXPECT_EQ(f->GetPixelz(Unit1::bm, 3, 2), f->GetPalCol(before[2 * 16 + 3]));
  }
  canvas::set_strip_every_move_for_test(false);
  f->Hide();
}

TEST(RedrawKey, TypedOnXDuringTheRedrawActsAfterTheCommand) {
  const support::ChildResult r = support::run_under_xvfb("RedrawKeyX11.DISABLED_ChildAKeyTypedDuringTheRedrawActsAfterTheCommand");
  EXPECT_TRUE(r.passed) << r.output;
}

TEST_F(CommandsTest, UniversalRefusedOnANonUniPalette) {
  picture(true);
  const core::Palette768 pal = Unit1::Palette;
  Unit1::Palette[3] ^= 1;
  Unit1::resmet = 0;
  const std::set<int> before = colours();
  Box seen;
  list_row(14);
  list_row(2);
  box(&seen);
  f->N48Click(f->N48);
  EXPECT_EQ(answers.remaining(), 0);   // no size dialog after the refusal
  EXPECT_EQ(seen.text, str(ert_text(0)));
  EXPECT_EQ(seen.caption, str(ert_text(3)));
  EXPECT_TRUE(Unit1::wasn2canc);
  EXPECT_EQ(Unit1::resmet, 2);
  EXPECT_EQ(Unit1::bm->Width, 16);
  EXPECT_EQ(colours(), before);
  Unit1::Palette = pal;
}

TEST_F(CommandsTest, SizeFieldAsksTheCanvasSize) {
  picture(false);
  platform::queue_modal_answer({mrOk, [] { Form2->SpinEdit1->Value = 6, Form2->SpinEdit2->Value = 5; }, "", 0});
  f->Image24Click(f->Image24);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(Unit1::bm->Width, 6);
  EXPECT_EQ(Unit1::bm->Height, 5);
  EXPECT_EQ(f->GetPica(5, 4), value(5, 4));
  f->DoUndo();
  EXPECT_EQ(Unit1::bm->Width, 16);
}

TEST_F(CommandsTest, CanvasSizeInThreeDDrawingResizesBothEyes) {
  picture(false);
  f->CreateCB(16, 8);
  Unit1::wascb = true;
  f->N74->Checked = true;
  list_row(13);
  platform::queue_modal_answer({mrOk, [] { Form2->SpinEdit1->Value = 9, Form2->SpinEdit2->Value = 3; }, "", 0});
  f->N48Click(f->N48);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(Unit1::bm->Width, 9);
  EXPECT_EQ(Unit1::cbm->Width, 9);
  EXPECT_EQ(Unit1::cbm->Height, 3);
  EXPECT_EQ(f->GetPica(8, 2), value(8, 2));   // the shown eye is still the picture
  EXPECT_TRUE(f->N74->Checked);
  EXPECT_EQ(f->Panel48->Color, Lg::flagoff);
  // Switched back on through the 3D drawing switch: the size fields serve the parallax again.
  EXPECT_EQ(f->Panel47->Caption, AnsiString("0"));
  EXPECT_FALSE(f->Label43->Visible);
  f->N74Click(nullptr);
  EXPECT_EQ(f->Label42->Caption, AnsiString("9"));
  EXPECT_TRUE(f->Label43->Visible);
}

// ---- the marks menu

class MarksMenuTest : public CommandsTest {
protected:
  // The marks menu's row; a box it shows is kept in seen.
  void marks(int row, Box* seen = nullptr) {
    list_row(3);
    list_row(row);
    if (seen) box(seen);
    f->N48Click(f->N48);
  }
  static std::vector<std::array<int, 3>> list() {
    std::vector<std::array<int, 3>> l;
    for (int i = 0; i < Unit1::metkacount; ++i) l.push_back({Unit1::metkas[i].x, Unit1::metkas[i].y, Unit1::metkas[i].kind});
    return l;
  }
};

TEST_F(MarksMenuTest, RowsAddTheirKindsAtTheCursor) {
  using L = std::vector<std::array<int, 3>>;
  // 16 by 8 picture, cursor on column 7, row 3; pka 100000.
  const struct Case {
    int row;
    L added;
  } cases[] = {
      {0, {{7, 3, 1}}},         {1, {{7, 5, 3}}},          {2, {{7, 43750, 5}}},
      {3, {{7, 3, 2}}},         {4, {{9, 3, 4}}},          {5, {{46875, 3, 6}}},
      {6, {{7, 3, 1}, {7, 3, 2}}}, {7, {{7, 5, 3}, {9, 3, 4}}}, {8, {{7, 43750, 5}, {46875, 3, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row);
    Unit1::metkacount = 0;
    Unit1::cx = 7.5L, Unit1::cy = 3.5L;
    marks(c.row);
    EXPECT_EQ(list(), c.added);
    EXPECT_EQ(Unit1::lastmetsp, c.row);
    EXPECT_EQ(answers.remaining(), 0);
  }
}

TEST_F(MarksMenuTest, LimitRefusesWhatDoesNotFit) {
  Unit1::metkacount = 999;
  Box seen;
  marks(6, &seen);   // a cross needs two places
  EXPECT_EQ(Unit1::metkacount, 999);
  EXPECT_EQ(seen.text, str(gr_text(223)));
  EXPECT_EQ(seen.caption, str(gr_text(222)));
  marks(0);
  EXPECT_EQ(Unit1::metkacount, 1000);
  seen = {};
  marks(3, &seen);
  EXPECT_EQ(Unit1::metkacount, 1000);
  EXPECT_EQ(seen.text, str(gr_text(223)));
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(MarksMenuTest, RemovalRows) {
  using L = std::vector<std::array<int, 3>>;
  // Cursor on column 7, row 3 of the 16 by 8 picture; 8 * 43750 / 100000 = 3.5 lies on row 3.
  const L start = {{0, 3, 1}, {7, 0, 2}, {0, 5, 3}, {0, 43750, 5}, {0, 4, 1}, {9, 0, 4}, {46875, 0, 6}};
  const struct Case {
    int row;
    L left;
  } cases[] = {
      {11, {{7, 0, 2}, {0, 4, 1}, {9, 0, 4}, {46875, 0, 6}}},
      {12, {{0, 3, 1}, {0, 5, 3}, {0, 43750, 5}, {0, 4, 1}}},
      {10, {{0, 3, 1}, {7, 0, 2}, {0, 5, 3}, {0, 43750, 5}, {0, 4, 1}, {9, 0, 4}}},
      {13, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row);
    Unit1::metkacount = int(start.size());
    for (std::size_t i = 0; i < start.size(); ++i) Unit1::metkas[i] = {start[i][0], start[i][1], start[i][2]};
    Unit1::cx = 7.5L, Unit1::cy = 3.5L;
    marks(c.row);
    EXPECT_EQ(list(), c.left);
  }
  for (int row : {10, 11, 12, 13}) {
    Unit1::metkacount = 0;
    Box seen;
    marks(row, &seen);
    EXPECT_EQ(seen.text, str(gr_text(224))) << row;
  }
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(MarksMenuTest, GridAsksTwoStepsWithinTheSelection) {
  using L = std::vector<std::array<int, 3>>;
  Unit1::SelX = 2, Unit1::SelY = 1, Unit1::SelW = 10, Unit1::SelH = 7;
  Seen first, second;
  list_row(3);
  list_row(9);
  force(3, &first);
  force(4, &second);
  f->N48Click(f->N48);
  EXPECT_EQ(first.title, str(gr_text(226)));
  EXPECT_EQ(second.start, 3);   // the horizontal step fits the selection's height
  EXPECT_EQ(list(), (L{{2, 0, 2}, {5, 0, 2}, {8, 0, 2}, {11, 0, 2}, {0, 1, 1}, {0, 5, 1}}));

  // A cancelled second question adds nothing; a grid that fills the list says so.
  Unit1::metkacount = 0;
  list_row(3);
  list_row(9);
  force(9, &first);
  force(1, &second, mrCancel);
  f->N48Click(f->N48);
  EXPECT_EQ(second.start, 1);   // 9 is more than the selection's height
  EXPECT_EQ(Unit1::metkacount, 0);

  Unit1::metkacount = 997;
  Box seen;
  list_row(3);
  list_row(9);
  force(1);
  force(1);
  box(&seen);
  f->N48Click(f->N48);
  EXPECT_EQ(Unit1::metkacount, 1000);
  EXPECT_EQ(seen.text, str(gr_text(223)));
  EXPECT_EQ(answers.remaining(), 0);
}

// ---- the areas menu

class AreasMenuTest : public CommandsTest {
protected:
  // Opens the areas menu; shown keeps the rows it opened with.
  void areas(int row, std::array<int, 2>* shown = nullptr) {
    list_row(4);
    platform::queue_modal_answer({mrOk, [row, shown] {
                                    if (shown) *shown = {Unit9::L.si, Unit9::L.sp};
                                    Unit9::L.si = 0, Unit9::L.sp = row;
                                  },
                                  "", 0});
    f->N48Click(f->N48);
  }
};

TEST_F(AreasMenuTest, StoreChooseAndRemove) {
  // Rows remembered beyond the list: the menu opens on "+ selected area".
  Unit1::lastareasi = 3, Unit1::lastareasp = 4;
  std::array<int, 2> shown{};
  Unit1::SelX = 1, Unit1::SelY = 2, Unit1::SelW = 5, Unit1::SelH = 4;
  areas(2, &shown);
  EXPECT_EQ(shown, (std::array<int, 2>{0, 2}));
  ASSERT_EQ(Unit1::areacount, 1);
  Unit1::SelX = 10, Unit1::SelY = 0, Unit1::SelW = 20, Unit1::SelH = 3;
  areas(2);
  ASSERT_EQ(Unit1::areacount, 2);

  // Each stored area is a row; choosing one selects it, kept inside the picture.
  Unit1::SelX = Unit1::SelY = 0, Unit1::SelW = 16, Unit1::SelH = 8;
  areas(4);
  ASSERT_EQ(Lg::menn.size(), 2u);
  EXPECT_EQ(str(Lg::menn[0]), "1) 1:2-5:5 (5x4)");
  EXPECT_EQ(str(Lg::menn[1]), "2) 10:0-29:2 (20x3)");
  EXPECT_NE(str(Unit9::Form9->Caption).find("(2 "), std::string::npos);   // the title counts them
  EXPECT_EQ(Unit1::SelX, 10);
  EXPECT_EQ(Unit1::SelW, 6);
  EXPECT_EQ(Unit1::SelH, 3);
  areas(3);
  EXPECT_EQ(Unit1::SelX, 1);
  EXPECT_EQ(Unit1::SelY, 2);
  EXPECT_EQ(Unit1::SelW, 5);

  areas(1);   // the last one goes
  ASSERT_EQ(Unit1::areacount, 1);
  EXPECT_EQ(Unit1::areas[0].x, 1);
  areas(0);   // all go
  EXPECT_EQ(Unit1::areacount, 0);
  for (int row : {0, 1}) {
    Box seen;
    list_row(4);
    list_row(row);
    box(&seen);
    f->N48Click(f->N48);
    EXPECT_EQ(seen.text, str(gr_text(383))) << row;
    EXPECT_EQ(seen.caption, str(gr_text(381))) << row;
  }
  Unit1::areacount = 100;
  Box seen;
  list_row(4);
  list_row(2);
  box(&seen);
  f->N48Click(f->N48);
  EXPECT_EQ(Unit1::areacount, 100);
  EXPECT_EQ(seen.text, str(gr_text(382)));
  EXPECT_EQ(answers.remaining(), 0);
}

// ---- pixel search

class PixelSearchTest : public CommandsTest, public testing::WithParamInterface<bool> {
protected:
  // The value sought: an index no pixel has in 8-bit mode, a colour none has in 24-bit mode.
  int target() const { return GetParam() ? 250 : 0x0A0B0C; }
  void SetUp() override {
    CommandsTest::SetUp();
    picture(GetParam());
    f->SetPica(3, 2, target());
    f->SetPica(12, 5, target());
  }
  // The search dialog answers the target (or cancels); start keeps the values it opened with.
  void answer_target(int result = mrOk, std::array<int, 3>* start = nullptr) {
    const int t = target();
    if (GetParam()) {
      platform::queue_modal_answer({result, [t, start] {
                                      if (start) *start = {Unit7::cur, 0, 0};
                                      Unit7::cur = t;
                                    },
                                    "", 0});
    } else {
      platform::queue_modal_answer({result, [t, start] {
                                      if (start) *start = {Unit14::cur1, Unit14::cur2, Unit14::cur3};
                                      Unit14::cur1 = t & 255, Unit14::cur2 = (t >> 8) & 255, Unit14::cur3 = t >> 16;
                                    },
                                    "", 0});
    }
  }
  void expect_cursor(int x, int y) {
    EXPECT_EQ(Unit1::cx, x + 0.5L);
    EXPECT_EQ(Unit1::cy, y + 0.5L);
  }
};

TEST_P(PixelSearchTest, FindsStepsForwardAndBackAndWraps) {
  const std::string found = str(gr_text(509)), none = str(gr_text(508));
  answer_target();
  f->N102->Click();
  expect_cursor(3, 2);
  EXPECT_EQ(panel(4), found);
  f->N103->Click();
  expect_cursor(12, 5);
  f->N103->Click();
  expect_cursor(3, 2);   // wrapped past the end
  f->N105->Click();
  expect_cursor(12, 5);  // wrapped past the start
  EXPECT_EQ(panel(4), found);

  // With the cursor on a match, Find pixel finds that one; with one match only, next reports none.
  answer_target();
  f->N102Click(f->N102);
  expect_cursor(12, 5);
  f->SetPica(3, 2, value(3, 2));
  f->N103Click(f->N103);
  expect_cursor(12, 5);
  EXPECT_EQ(panel(4), none);
  f->N105Click(f->N105);
  EXPECT_EQ(panel(4), none);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_P(PixelSearchTest, SearchStaysInTheSelection) {
  Unit1::SelX = 5, Unit1::SelY = 0, Unit1::SelW = 11, Unit1::SelH = 4;   // holds neither match
  answer_target();
  f->N102Click(f->N102);
  expect_cursor(0, 0);
  EXPECT_EQ(panel(4), str(gr_text(508)));
  Unit1::SelH = 8;   // now (12, 5); the cursor's column 0 is taken as the selection's first
  f->N103Click(f->N103);
  expect_cursor(12, 5);
}

TEST_P(PixelSearchTest, BackgroundColourStartsTheDialogAndCancelKeepsAll) {
  Unit1::BC = target();
  std::array<int, 3> start{};
  answer_target(mrOk, &start);
  f->N106->Click();
  const int t = target();
  EXPECT_EQ(start, GetParam() ? (std::array<int, 3>{t, 0, 0}) : (std::array<int, 3>{t & 255, (t >> 8) & 255, t >> 16}));
  expect_cursor(3, 2);

  Unit1::cx = Unit1::cy = 0.5L;
  f->StatusBar1->Panels->Items[4]->Text = "";
  answer_target(mrCancel);
  f->N102Click(f->N102);
  expect_cursor(0, 0);
  EXPECT_EQ(panel(4), "");
  EXPECT_EQ(answers.remaining(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothModes, PixelSearchTest, testing::Bool());

}  // namespace
