// The central open routine: picture files by extension, the session files of the previous run,
// the command line and the PNG alpha question.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/form4.h"
#include "canvas/form1.h"
#include "canvas/picture/open_state.h"
#include "core/palette.h"
#include "canvas/unit1_globals.h"
#include "imaging/form3.h"
#include "platform/com_controls.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/modal_script.h"
#include "platform/image.h"
#include "platform/base/file_read.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "support/dialog_answers.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "support/temp_files.h"
#include "ui/form12.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/own_texts.h"
#include "ui/unit9.h"

namespace fs = std::filesystem;

namespace {

TForm1* form() {
  TForm1* f = Unit1::Form1;
  if (!Unit12::Form12) Unit12::Form12 = new TForm12(Application);
  if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
  return f;
}

// A fresh 24-bit picture without clipboard.
TForm1* fresh_picture() {
  TForm1* f = form();
  Lg::fo(Unit1::cbm);
  Lg::fo(Unit1::cbm256);
  Unit1::wascb = false;
  Unit1::OldMode = false;
  f->N2Click(f->Image4);
  return f;
}

// Opens a file through the routine without the dialog, as batch callers do.
void open_preset(const std::string& path, TObject* sender = nullptr) {
  TForm1* f = form();
  Unit1::preopn = true;
  Unit1::preopnfil = AnsiString::FromUtf8(path);
  f->N6Click(sender ? sender : Unit1::Form1);
}

// Runs ImageMagick's own converter (the one on PATH may be a wrapper).
void convert(const std::string& args) {
  const std::string cmd = "/usr/bin/convert " + args + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

int px(const TBitmap* b, int x, int y) { return b->pixel_color(x, y) & 0xFFFFFF; }

// Pixels of a 3 by 1 file: red, green, blue (as colour integers 0x00BBGGRR).
constexpr int kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
const std::string kRgbRow = "-size 1x1 xc:'#FF0000' xc:'#00FF00' xc:'#0000FF' +append";

}  // namespace

class OpenRoutine : public support::MainWindowFixture {};
using SelectionBorders = OpenRoutine;
using SessionRestore = OpenRoutine;

TEST_F(OpenRoutine, PictureFilesOpenWithTheirPixels) {
  support::TempProgramFolder home;
  support::ModalAnswersGuard answers;
  TForm1* f = fresh_picture();
  struct Case { const char* name; std::string args; int c0, c1, c2; };
  const Case cases[] = {
      {"t2.png", kRgbRow + " PNG24:", kRed, kGreen, kBlue},
      {"t6.png", kRgbRow + " -alpha set -channel A -fx 'i==1?0.5:1' +channel PNG32:", kRed, kGreen, kBlue},
      {"t3.png", kRgbRow + " -type Palette PNG8:", kRed, kGreen, kBlue},
      {"t0.png", "-size 1x1 xc:black xc:gray50 xc:white +append -type Grayscale -depth 8 PNG8:", 0, 0x7F7F7F, 0xFFFFFF},
      {"t24.bmp", kRgbRow + " -type TrueColor BMP3:", kRed, kGreen, kBlue},
      {"t8.bmp", kRgbRow + " -type Palette -compress none BMP3:", kRed, kGreen, kBlue},
      {"t4.bmp", kRgbRow + " -colors 4 -type Palette -depth 4 -compress none BMP3:", kRed, kGreen, kBlue},
      {"t1.bmp", "-size 1x1 xc:black xc:white xc:black +append -type Bilevel BMP3:", 0, 0xFFFFFF, 0},
      {"t32.bmp", kRgbRow + " -alpha set -define bmp:format=bmp4 BMP:", kRed, kGreen, kBlue},
      {"t.gif", kRgbRow + " GIF:", kRed, kGreen, kBlue},
      {"PHOTO.Jpg", "-size 8x8 xc:'#FF0000' -quality 100 JPG:", kRed, kRed, kRed},
      {"t.wbmp", "-size 1x1 xc:black xc:white xc:black +append WBMP:", 0, 0xFFFFFF, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = home.file(c.name);
    convert(c.args + file);
    open_preset(file);
    ASSERT_FALSE(Unit1::opnerr);
    const bool lossy = std::string(c.name).ends_with("Jpg");
    const int got[3] = {px(Unit1::bm, 0, 0), px(Unit1::bm, 1, 0), px(Unit1::bm, 2, 0)};
    const int want[3] = {c.c0, c.c1, c.c2};
    for (int i = 0; i < 3; ++i) {
      if (!lossy) {
        EXPECT_EQ(got[i], want[i]) << i;
        continue;
      }
      for (int shift : {0, 8, 16}) EXPECT_NEAR((got[i] >> shift) & 0xFF, (want[i] >> shift) & 0xFF, 3) << i;
    }
    EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(file));
    if (std::string(c.name).ends_with(".wbmp")) { EXPECT_EQ(AnsiString(f->Label23->Caption), ui::gr_text(525)); }
    EXPECT_EQ(Unit1::SelW, Unit1::bm->Width);
    EXPECT_EQ(Unit1::imbm->Width, Unit1::bm->Width);
  }
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(OpenRoutine, IconTransparencyBecomesTheKeyColour) {
  support::TempProgramFolder home;
  fresh_picture();
  const std::string file = home.file("i.ico");
  convert("-size 16x16 xc:'#00FF00' -alpha set -fill none -draw 'color 0,0 point' " + file);
  open_preset(file);
  ASSERT_FALSE(Unit1::opnerr);
  EXPECT_EQ(Unit1::bm->Width, 16);
  EXPECT_EQ(px(Unit1::bm, 0, 0), 0xFEFFFF);   // (255, 255, 254)
  EXPECT_EQ(px(Unit1::bm, 1, 0), kGreen);
}

TEST_F(OpenRoutine, BadFilesAreAnOpenErrorAndChangeNothing) {
  support::TempProgramFolder home;
  TForm1* f = fresh_picture();
  convert(kRgbRow + " JPG:" + home.file("photo.jpeg"));
  std::ofstream(home.file("fake.gif"), std::ios::binary) << "not a gif at all";
  {
    // A BMP header announcing 60000 by 60000 pixels at 32 bits.
    std::ofstream big(home.file("huge.bmp"), std::ios::binary);
    unsigned char h[54] = {'B', 'M'};
    auto put = [&h](int at, unsigned v) { for (int i = 0; i < 4; ++i) h[at + i] = (v >> (8 * i)) & 0xFF; };
    put(2, 54 + 16), put(10, 54), put(14, 40), put(18, 60000), put(22, 60000);
    h[26] = 1, h[28] = 32;
    big.write(reinterpret_cast<char*>(h), 54);
    big << std::string(16, '\0');
  }
  // WBMP files name what is wrong with them; one cut short is a read error like any other.
  const auto wbmp = [&home](const char* name, std::initializer_list<unsigned char> bytes) {
    std::ofstream out(home.file(name), std::ios::binary);
    for (unsigned char b : bytes) out.put(char(b));
  };
  wbmp("type1.wbmp", {1, 0, 8, 1, 0xFF});
  wbmp("giant.wbmp", {0, 0, 0x81, 0x80, 0x01, 1, 0xFF});
  wbmp("tall.wbmp", {0, 0, 8, 0x81, 0x80, 0x01, 0xFF});
  wbmp("empty.wbmp", {0, 0, 0, 1});
  wbmp("cut.wbmp", {0, 0, 8, 2, 0xFF});
  f->SetPica(1, 1, 0x123456);
  Unit1::SelX = 2, Unit1::SelW = 5;
  const AnsiString open_error = ui::ert_text(6), fail = ui::ert_text(5);
  // A file the system refused is named with the reason.
  const auto missing = [&home](const char* name) {
    return ui::own_text(ui::OwnText::ReadFailed, AnsiString::FromUtf8(home.file(name))) + ": No such file or directory";
  };
  const struct {
    const char* name;
    AnsiString text, caption;
  } cases[] = {
      {"photo.jpeg", open_error, fail},           {"fake.gif", open_error, fail},
      {"huge.bmp", open_error, fail},             {"missing.png", missing("missing.png"), fail},
      {"missing.bmp", missing("missing.bmp"), fail}, {"cut.wbmp", open_error, fail},
      {"type1.wbmp", ui::gr_text(523), ui::gr_text(380)}, {"empty.wbmp", ui::gr_text(523), ui::gr_text(380)},
      {"giant.wbmp", ui::gr_text(524), ui::gr_text(380)}, {"tall.wbmp", ui::gr_text(524), ui::gr_text(380)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::ModalAnswersGuard answers;   // one box: a second one would find no answer
    AnsiString message, caption;
    platform::ModalAnswer a;
    a.result = 1;
    a.action = [&message, &caption] {
      message = Unit12::Form12->Label1->Caption;
      caption = Unit12::Form12->Caption;
    };
    platform::queue_modal_answer(a);
    open_preset(home.file(c.name));
    EXPECT_TRUE(Unit1::opnerr);
    EXPECT_EQ(message, c.text);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(Unit1::bm->Width, 640);
    EXPECT_EQ(f->GetPica(1, 1), 0x123456);
    EXPECT_EQ(Unit1::SelX, 2);
    EXPECT_EQ(Unit1::SelW, 5);
  }
}

// A named pipe under a picture's name, of each kind the open reads: refused at once with the
// reason, in either language, never opened (its open waited for a writer, and the program froze).
TEST_F(OpenRoutine, APipeUnderAPictureNameIsRefusedAtOnce) {
  support::TempProgramFolder home;
  TForm1* f = fresh_picture();
  f->SetPica(1, 1, 0x123456);
  const struct {
    const char* name;
    int lang;
    const char* why;
  } rows[] = {{"x.bmp", 1, "Not a regular file"}, {"x.png", 1, "Not a regular file"},
              {"x.jpg", 1, "Not a regular file"}, {"x.gif", 1, "Not a regular file"},
              {"x.ico", 1, "Not a regular file"}, {"x.wbmp", 1, "Not a regular file"},
              {"y.bmp", 0, "Не является обычным файлом"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.name << " lang " << r.lang);
    const support::NamedPipe pipe(home.file(r.name));
    ASSERT_TRUE(pipe.ok());
    Lg::CurLang = Lg2::CurLang = r.lang;
    platform::set_file_reasons_language(r.lang);
    support::ModalAnswersGuard answers;
    AnsiString message;
    platform::queue_modal_answer({1, [&message] { message = Unit12::Form12->Label1->Caption; }, "", 0});
    EXPECT_FALSE(pipe.opened_by([&] { open_preset(pipe.path()); }));
    Lg::CurLang = Lg2::CurLang = 1;
    platform::set_file_reasons_language(1);
    EXPECT_TRUE(Unit1::opnerr);
    const AnsiString name = AnsiString::FromUtf8(pipe.path());
    EXPECT_EQ(message, (r.lang == 0 ? "Не удалось прочитать файл "_a : "Cannot read the file "_a) + name + ": " +
                           AnsiString::FromUtf8(r.why));
    EXPECT_EQ(Unit1::bm->Width, 640);
    EXPECT_EQ(f->GetPica(1, 1), 0x123456);
  }
}

// An empty clipboard in 8-bit mode: the colour-matching question comes first, as for any
// picture; its cancel ends without a word, and a preset that skipped it is used up either way.
TEST_F(OpenRoutine, AnEmptyClipboardIn8BitModeAsksTheMatchingFirst) {
  TForm1* f = fresh_picture();
  Unit1::OldMode = true;
  f->N2Click(f->Image5);
  Clipboard()->Clear();
  {
    support::ModalAnswersGuard answers;   // the list menu, cancelled; a message would find no answer
    int menu = -1;
    platform::queue_modal_answer({mrCancel, [&menu] { menu = Unit9::numer; }, "", 0});
    f->N6Click(f->Shape10);
    EXPECT_EQ(menu, 2);
  }
  {
    support::ModalAnswersGuard answers;
    AnsiString message;
    platform::queue_modal_answer({1, [&message] { message = Unit12::Form12->Label1->Caption; }, "", 0});
    Unit1::SkipAdapt = 2;
    f->N6Click(f->Shape10);
    EXPECT_TRUE(Unit1::opnerr);
    EXPECT_EQ(message, ui::ert_text(6));
    EXPECT_EQ(Unit1::SkipAdapt, 0);
  }
  EXPECT_EQ(Unit1::bm->Width, 640);
  Unit1::OldMode = false;
}

TEST_F(OpenRoutine, NumericFileNameSetsTheFrameNumberAndItsLetter) {
  support::TempProgramFolder home;
  TForm1* f = fresh_picture();
  struct Row { const char* name; bool dialog; const char* number; int letter; int charset; };
  const Row rows[] = {
      {"65.bmp", true, "65", 'A', RUSSIAN_CHARSET},
      {"200.bmp", true, "200", 200, OEM_CHARSET},       // a box-drawing sign of the OEM set
      {"a65.bmp", true, "200", 200, OEM_CHARSET},       // not a number: field and label as they were
      {"66", true, "200", 200, OEM_CHARSET},            // no dot
      {".bmp", true, "200", 200, OEM_CHARSET},          // nothing before the dot
      {"99999999999.bmp", true, "200", 200, OEM_CHARSET},   // too long for an integer
      {"67.bmp", false, "200", 200, OEM_CHARSET},       // a preset name is not looked at
      {"0068.x.bmp", true, "0068", 'D', RUSSIAN_CHARSET},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TBitmap pic;
    pic.SetSize(2, 2);
    pic.SaveToFile(AnsiString::FromUtf8(home.file(r.name)));
    if (r.dialog) {
      platform::queue_modal_answer({1, nullptr, home.file(r.name), 0});
      f->N6Click(Unit1::Form1);
    } else {
      open_preset(home.file(r.name));
    }
    EXPECT_FALSE(Unit1::opnerr);
    EXPECT_EQ(f->Panel41->Caption.get(), r.number);
    ASSERT_EQ(f->Label41->Caption.get().Length(), 1);
    EXPECT_EQ(static_cast<unsigned char>(f->Label41->Caption.get()[1]), r.letter);
    EXPECT_EQ(f->Label41->Font->Charset.get(), r.charset);
    EXPECT_TRUE(f->Label41->Visible.get());
  }
  Unit1::ld = false;
}

TEST_F(OpenRoutine, FileIntoTheBufferKeepsThePicture) {
  support::TempProgramFolder home;
  TForm1* f = fresh_picture();
  convert(kRgbRow + " PNG24:" + home.file("b.png"));
  Unit1::SelX = 3, Unit1::SelW = 10;
  Unit1::cx = 7.5L;
  open_preset(home.file("b.png"), f->Shape1);
  ASSERT_FALSE(Unit1::opnerr);
  ASSERT_TRUE(Unit1::wascb);
  EXPECT_EQ(Unit1::cbm->Width, 3);
  EXPECT_EQ(px(Unit1::cbm, 2, 0), kBlue);
  EXPECT_EQ(Unit1::bm->Width, 640);
  EXPECT_EQ(Unit1::SelX, 3);
  EXPECT_EQ(Unit1::cx, 7.5L);
}

// A brush or invertor held down is lifted by a picture opened over it, and its button says so
// with the red cross; a picture opened into the buffer leaves the stroke alone.
TEST_F(OpenRoutine, APictureOpenedLiftsAHeldBrushOnItsButton) {
  support::TempProgramFolder home;
  TForm1* f = fresh_picture();
  convert(kRgbRow + " PNG24:" + home.file("k.png"));
  const int l = (f->Image2->Width - 32) / 2, t = (f->Image2->Height - 32) / 2;
  const auto cross = [&] { return f->Image2->Picture->Bitmap->pixel_color(l + 10, t + 10) == clRed; };
  struct Row { int tool; bool* down; bool to_picture; };
  const Row rows[] = {{1, &Unit1::kist, true}, {2, &Unit1::kist2, true}, {1, &Unit1::kist, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "tool " << r.tool << (r.to_picture ? " picture" : " buffer"));
    Unit1::Instr = r.tool;
    *r.down = true;
    f->DrawIconTextToTool();
    f->DrawBrushCross();
    ASSERT_FALSE(cross());
    open_preset(home.file("k.png"), r.to_picture ? nullptr : f->Shape1);
    ASSERT_FALSE(Unit1::opnerr);
    EXPECT_EQ(*r.down, !r.to_picture);
    EXPECT_EQ(cross(), r.to_picture);
    *r.down = false;
  }
  Unit1::Instr = 0;
}

TEST_F(OpenRoutine, EightBitOpenMatchesColoursIntoTheIndexPlane) {
  support::TempProgramFolder home;
  TForm1* f = fresh_picture();
  Unit1::OldMode = true;
  f->N2Click(f->Image5);
  convert(kRgbRow + " PNG24:" + home.file("e.png"));
  Unit1::SkipAdapt = 2;
  open_preset(home.file("e.png"));
  ASSERT_FALSE(Unit1::opnerr);
  ASSERT_EQ(Unit1::bm256->Width, 3);
  for (int x = 0; x < 3; ++x)
    EXPECT_EQ(px(Unit1::bm, x, 0), f->GetPalCol(px(Unit1::bm256, x, 0) & 0xFF)) << x;
  EXPECT_EQ(Unit1::FC, 0);
  EXPECT_EQ(Unit1::BC, f->LastUNIcol());
  Unit1::OldMode = false;
}

// A picture opened in 8-bit mode, a restored session and a GIF from File > Open each bring
// their palette: a shown minipalette shows it at once, not the palette before.
TEST_F(OpenRoutine, AShownMinipaletteShowsThePaletteAnOpenBrings) {
  support::TempProgramFolder home;
  support::ModalAnswersGuard answers;
  TForm1* f = fresh_picture();
  Unit1::OldMode = true;
  f->N2Click(f->Image5);
  f->SaveSession();   // an 8-bit session with a new picture's palette
  convert(kRgbRow + " PNG24:" + home.file("e.png"));
  convert("-size 32x1 gradient:red-blue " + home.file("e.gif"));
  const struct {
    const char* what;
    std::function<void()> open;
  } rows[] = {
      {"a picture opened", [&] {
         Unit1::SkipAdapt = 2;
         open_preset(home.file("e.png"));
         Unit1::SkipAdapt = 0;
       }},
      {"the session restored", [&] { open_preset("/rs"); }},
      {"a GIF from File > Open", [&] {
         support::answer_row(1);
         support::answer_file(home.file("e.gif"));
         f->N65Click(nullptr);
       }},
  };
  const auto mini = [&](int n) { return f->Image31->Picture->Bitmap->pixel_color(n % 16 * 20 + 10, n / 16 * 20 + 10); };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    Unit1::OldMode = true;
    for (int i = 0; i < 768; ++i) Unit1::Palette[i] = 1 + i % 255;   // no entry of the files' palettes
    const core::Palette768 before = Unit1::Palette;
    f->PrepareMP(f->Shape2);
    f->Panel49->Visible = true;
    ASSERT_EQ(mini(100), core::palette_colour(before, 100));
    r.open();
    ASSERT_FALSE(Unit1::opnerr);
    ASSERT_TRUE(Unit1::OldMode);
    ASSERT_NE(Unit1::Palette, before);
    for (int n : {1, 2, 100, 200}) EXPECT_EQ(mini(n), core::palette_colour(Unit1::Palette, n)) << n;
    EXPECT_EQ(f->Shape2->Brush->Color, f->GetPalCol(Unit1::FC));
    EXPECT_EQ(f->Shape3->Brush->Color, f->GetPalCol(Unit1::BC));
    f->Panel49->Visible = false;
  }
  Unit1::OldMode = false;
}

TEST_F(OpenRoutine, TransparentPngAsksWhatToLoad) {
  support::TempProgramFolder home;
  support::ModalAnswersGuard answers;
  TForm1* f = fresh_picture();
  const std::string file = home.file("a.png");
  convert(kRgbRow + " -alpha set -channel A -fx 'i==1?0:1' +channel PNG32:" + file);
  platform::ModalAnswer pick;
  pick.result = 1;   // answered by the open dialog's preset below
  platform::ModalAnswer dialog;
  dialog.result = 1;
  dialog.file_name = file;
  platform::queue_modal_answer(dialog);
  platform::ModalAnswer row;
  row.result = mrOk;
  row.action = [] {
    Unit9::L.si = 0;
    Unit9::L.sp = 2;   // image to picture, alpha to the buffer
  };
  platform::queue_modal_answer(row);
  f->N6RealClick(nullptr);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(Unit9::numer, 21);
  EXPECT_EQ(px(Unit1::bm, 0, 0), kRed);
  EXPECT_EQ(px(Unit1::bm, 1, 0), kGreen);   // stored colour, not blended
  ASSERT_TRUE(Unit1::wascb);
  EXPECT_EQ(px(Unit1::cbm, 0, 0), 0xFFFFFF);
  EXPECT_EQ(px(Unit1::cbm, 1, 0), 0);
  EXPECT_FALSE(Unit1::LoadPNGmask);
  (void)pick;

  // The question comes back on the row chosen last, for the rest of the run.
  platform::queue_modal_answer(dialog);
  int shown_row = -1;
  platform::ModalAnswer cancel;
  cancel.result = mrCancel;
  cancel.action = [&shown_row] { shown_row = Unit9::L.si + Unit9::L.sp; };
  platform::queue_modal_answer(cancel);
  f->N6RealClick(nullptr);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(shown_row, 2);
}

TEST_F(SelectionBorders, AreKeptInsideThePicture) {
  TForm1* f = fresh_picture();
  f->N2Click(f->Image4);
  Unit1::bm->SetSize(20, 10);
  struct Row { int x, y, w, h; int ex, ey, ew, eh; };
  const Row rows[] = {
      {2, 3, 5, 4, 2, 3, 5, 4},          // inside: untouched
      {-4, -1, 8, 3, 0, 0, 8, 3},        // negative left and top become 0
      {15, 6, 30, 30, 15, 6, 5, 4},      // cut at the right and bottom edges
      {20, 0, 0, 10, 19, 0, 1, 10},      // a corner one left of the edge: what lies inside stays
      {25, 12, 5, 4, 0, 0, 20, 10},      // wholly beyond: the whole picture
      {10, 5, -3, 1, 6, 5, 5, 1},        // a corner taken leftwards, read as the display does
      {19, 0, 0, 10, 18, 0, 2, 10},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x << "," << r.y << " " << r.w << "x" << r.h);
    Unit1::SelX = r.x, Unit1::SelY = r.y, Unit1::SelW = r.w, Unit1::SelH = r.h;
    f->CheckSelBorders();
    EXPECT_EQ(Unit1::SelX, r.ex);
    EXPECT_EQ(Unit1::SelY, r.ey);
    EXPECT_EQ(Unit1::SelW, r.ew);
    EXPECT_EQ(Unit1::SelH, r.eh);
    f->RepaintImg();   // and the display keeps it as it is
    EXPECT_EQ(Unit1::SelX + Unit1::SelW, r.ex + r.ew);
  }
}

// ---- session files

TEST_F(SessionRestore, RoundTripsInBothModes) {
  for (bool eight : {false, true}) {
    for (const char* key : {"/rs", "/r"}) {
      SCOPED_TRACE(std::string(eight ? "8-bit " : "24-bit ") + key);
      support::TempProgramFolder home;
      TForm1* f = fresh_picture();
      if (eight) {
        Unit1::OldMode = true;
        f->N2Click(f->Image5);
      }
      f->CreateCB(4, 3);
      f->SetCB(1, 1, eight ? 9 : 0x00ABCDEF);
      f->SetPica(7, 9, eight ? 200 : 0x00123456);
      Unit1::SelX = 1, Unit1::SelY = 2, Unit1::SelW = 30, Unit1::SelH = 40;
      f->Label5->Caption = "17";
      Unit1::cx = 12.5L, Unit1::cy = 7.5L;
      Unit1::FC = 3;
      const int colour = px(Unit1::bm, 7, 9);
      f->SaveSession();

      Lg::fo(Unit1::cbm);
      Lg::fo(Unit1::cbm256);
      Unit1::wascb = false;
      Unit1::OldMode = false;
      f->N2Click(f->Image4);
      f->Label5->Caption = "1";
      Form3->PageControl1->ActivePageIndex = 2;
      open_preset(key);

      EXPECT_EQ(Unit1::OldMode, eight);
      EXPECT_EQ(int(Form3->PageControl1->ActivePageIndex), eight ? 0 : 2);   // the grid of an 8-bit session
      EXPECT_EQ(px(Unit1::bm, 7, 9), colour);
      if (eight) {
        EXPECT_EQ(px(Unit1::bm256, 7, 9) & 0xFF, 200);
      }
      EXPECT_EQ(Unit1::bm256->Width, Unit1::bm->Width);
      ASSERT_TRUE(Unit1::wascb);
      EXPECT_EQ(Unit1::cbm->Width, 4);
      EXPECT_EQ(f->GetCB(1, 1), eight ? 9 : 0x00ABCDEF);
      EXPECT_EQ(Unit1::SelX, 1);
      EXPECT_EQ(Unit1::SelH, 40);
      EXPECT_EQ(f->Label5->Caption, "17");
      EXPECT_EQ(Unit1::cx, 12.5L);
      EXPECT_EQ(Unit1::cy, 7.5L);
      EXPECT_EQ(Unit1::FC, 3);
      EXPECT_EQ(fs::exists(home.file("bm.bmp")), std::string(key) == "/rs");
      EXPECT_EQ(fs::exists(home.file("pal256.bmp")), std::string(key) == "/rs");
      f->Label5->Caption = "1";
    }
  }
  Unit1::OldMode = false;
}

TEST_F(SessionRestore, BrokenOrForeignFilesKeepPlanesAndModeConsistent) {
  support::TempProgramFolder home;
  TForm1* f = fresh_picture();
  auto write = [&home](const char* name, int w, int h, int colour) {
    TBitmap b;
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.row32(y)[x] = platform::pixel_of(TColor(colour));
    b.SaveToFile(AnsiString::FromUtf8(home.file(name)));
  };

  // A 24-bit session restored in 8-bit mode comes back in 24-bit mode.
  Unit1::OldMode = true;
  f->N2Click(f->Image5);
  write("bm.bmp", 20, 10, 0x0000FF);
  open_preset("/rs");
  EXPECT_FALSE(Unit1::OldMode);
  EXPECT_EQ(Unit1::bm->Width, 20);
  EXPECT_EQ(Unit1::bm256->Width, 20);
  EXPECT_EQ(px(Unit1::bm, 3, 3), 0x0000FF);

  // An index plane of another size than its picture is not taken.
  write("bm256.bmp", 5, 5, 7);
  write("cbm.bmp", 6, 6, 0xFF0000);   // and an 8-bit clipboard needs its own plane: none here
  open_preset("/rs");
  EXPECT_FALSE(Unit1::OldMode);
  EXPECT_EQ(Unit1::bm256->Width, 20);
  EXPECT_TRUE(Unit1::wascb);

  // A narrow palette strip counts as missing: the UNI palette, colours and cursor untouched.
  fs::remove(home.file("bm256.bmp"));
  write("pal256.bmp", 100, 1, 0x00FFFFFF);
  Unit1::FC = 0x00ABCDEF;
  open_preset("/rs");
  EXPECT_EQ(Unit1::FC, 0x00ABCDEF);
  EXPECT_TRUE(f->IsUniPal());

  // Out-of-range slots are cut to the picture, the mode and the weight's range.
  write("pal256.bmp", 777, 1, 0x00FFFFFF);
  open_preset("/rs");
  EXPECT_EQ(Unit1::Palette[0], 255);
  // A selection wholly beyond the picture becomes the whole picture, not an empty one that the
  // display widens one pixel past the edge.
  EXPECT_EQ(Unit1::SelX, 0);
  EXPECT_EQ(Unit1::SelW, 20);
  EXPECT_EQ(Unit1::SelH, 10);
  EXPECT_EQ(f->StatusBar1->Panels->Items[3]->Text, "0:0-19:9 (20x10)");
  EXPECT_EQ(f->Label5->Caption, "1");
  EXPECT_EQ(Unit1::cx, 19.5L);
  EXPECT_EQ(Unit1::cy, 9.5L);

  // An unreadable picture file leaves the picture as it was.
  std::ofstream(home.file("bm.bmp"), std::ios::binary | std::ios::trunc) << "BMbroken";
  open_preset("/r");
  EXPECT_EQ(Unit1::bm->Width, 20);
  EXPECT_FALSE(fs::exists(home.file("bm.bmp")));
  f->Label5->Caption = "1";
  Unit1::FC = 0;
}

TEST_F(SessionRestore, CommandLineOpensTheJoinedRequest) {
  support::TempProgramFolder home;
  TForm1* f = fresh_picture();
  convert(kRgbRow + " BMP3:'" + home.file("two words.bmp") + "'");
  program_args = {AnsiString::FromUtf8(home.file("two")), "words.bmp"};
  f->RunCommandLine();
  EXPECT_FALSE(Unit1::opnerr);
  EXPECT_EQ(Unit1::bm->Width, 3);

  f->N2Click(f->Image4);
  program_args = {"-wubra", "x.bmp"};
  f->RunCommandLine();
  EXPECT_FALSE(Unit1::preopn);
  EXPECT_EQ(Unit1::bm->Width, 640);
  program_args.clear();
  // No arguments but the option to load the previous session: the session comes back.
  f->SetPica(2, 2, 0x00445566);
  f->SaveSession();
  f->N2Click(f->Image4);
  f->N147->Checked = true;
  f->RunCommandLine();
  f->N147->Checked = false;
  EXPECT_EQ(px(Unit1::bm, 2, 2), 0x00445566);
  EXPECT_TRUE(fs::exists(home.file("bm.bmp")));
  f->Timer5->Enabled = false;
}
