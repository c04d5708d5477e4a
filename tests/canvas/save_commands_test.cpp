// The save commands, driven with queued answers; ImageMagick and pngcheck read what they write.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "formats/codecs/bmp8.h"
#include "formats/codecs/image.h"
#include "formats/gif_globals.h"
#include "imaging/form3.h"
#include "imaging/form8.h"
#include "platform/com_controls.h"
#include "platform/menus.h"
#include "platform/image.h"
#include "platform/bitmap.h"
#include "platform/edits.h"
#include "platform/scrolling.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "support/temp_files.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/form6.h"
#include "ui/form7.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/unit9.h"

namespace {

// Joins the tool's error output to its normal output, so a tool that fails shows its reason in the
// failed comparison.
std::string run(const std::string& cmd) { return support::command_output(cmd + " 2>&1"); }

// Pixels as ImageMagick reads them, row by row: "RRGGBB" or "RRGGBBAA" when it sees alpha.
std::vector<std::string> magick_pixels(const std::string& path) {
  const std::string txt = run("/usr/bin/convert '" + path + "' -depth 8 txt:-");
  std::vector<std::string> px;
  // Takes the hex field of each pixel line. The header line that convert writes first also starts
  // with "#", but a space follows it there, so it does not match.
  static const std::regex hex(R"(#([0-9A-F]{6,8})\b)");
  for (auto it = std::sregex_iterator(txt.begin(), txt.end(), hex); it != std::sregex_iterator(); ++it)
    px.push_back((*it)[1]);
  return px;
}

// The colour holds red in its lowest byte, so the bytes are printed from low to high: 0x3200C8
// gives "C80032". A negative alpha leaves out the last two digits, to match what convert prints
// for a picture without alpha.
std::string hex_of(std::uint32_t c, int alpha = -1) {
  char s[16];
  if (alpha < 0)
    std::snprintf(s, sizeof s, "%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  else
    std::snprintf(s, sizeof s, "%02X%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, alpha);
  return s;
}

// The result of the read is not looked at, so a test that indexes the bytes must first assert
// their number.
std::vector<std::uint8_t> bytes_of(const std::string& path) {
  std::vector<std::uint8_t> b;
  formats::read_file(path, b);
  return b;
}

// Little-endian, without a bounds check. The top byte is widened before the shift because a value
// of 0x80 or more, shifted by 24 as an int, would not fit.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// Looks the message up in the program's own text table, so that the tests compare by number and
// not by wording.
AnsiString text(int id) {
  AnsiString s;
  Lg::GR(id, s);
  return s;
}

// Each test queues its answers first, in the order in which the command will ask for them, and
// then runs the command. A wrong order would give a file name to a list or a list row to a message
// box.
class SaveCommands : public support::MainWindowFixture {
protected:
  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
  TForm1* f = nullptr;

  void SetUp() override {
    support::MainWindowFixture::SetUp();
    f = Unit1::Form1;
    // The forms are globals, so one that already exists is used again. They must exist before a
    // command runs, because the queued actions write straight into their controls and variables.
    if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
    if (!Unit7::Form7) Application->CreateForm(Unit7::Form7);
    if (!Unit12::Form12) Unit12::Form12 = new TForm12(Application);
    if (!Unit8::Form8) Application->CreateForm(Unit8::Form8);
    if (!Unit6::Form6) Application->CreateForm(Unit6::Form6);
    if (!Unit13::Form13) Application->CreateForm(Unit13::Form13);
    // A marker: a command that takes over the file name replaces it, while a refused or failed one
    // must leave it as "before".
    Unit1::curopndfile = "before";
    // English, since some tests compare literal message text and not just table entries.
    Lg::CurLang = 1;
    picture24(5, 3);
  }

  // The caller owns the bitmap. In these tests it goes to one of the Unit1 globals, and the
  // picture helpers free the old bm and bm256 before storing new ones.
  static TBitmap* new_bitmap(int w, int h) {
    TBitmap* b = Lg::TBC();
    b->SetSize(w, h);
    return b;
  }
  // Writes into the row directly, so x and y must lie inside the bitmap. For the index plane the
  // colour passed is simply the palette index, and pixel_color gives the same number back.
  static void set(TBitmap* b, int x, int y, std::uint32_t c) { b->row32(y)[x] = platform::pixel_of(TColor(c)); }

  // A 24-bit picture of distinct colours.
  void picture24(int w, int h) {
    Unit1::OldMode = false;
    Lg::fo(Unit1::bm);
    Unit1::bm = new_bitmap(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) set(Unit1::bm, x, y, formats::rgb(40 * x + 7, 60 * y + 3, (x * 31 + y * 17) & 0xFF));
    // Comes after bm has been replaced and filled, here, in picture8 and in the WBMP test.
    TForm1::ZeroBMpointers();
  }
  // The mask drops the top byte, so that the value can be compared with a key colour and printed
  // by hex_of.
  std::uint32_t colour(int x, int y) const { return platform::color_of(Unit1::bm->row32(y)[x]) & 0xFFFFFF; }

  // An 8-bit picture: index (x + 2y) mod 6 + 1, palette entry i = (30i, 255 - 20i, 7i).
  void picture8(int w, int h) {
    Unit1::OldMode = true;
    // The casts wrap the high entries, but the pixels use entries 1 to 6 alone, where nothing
    // wraps: entry 6 is (180, 135, 42). The true-colour copy below therefore agrees with the
    // palette.
    for (int i = 0; i < 256; ++i) {
      Unit1::Palette[std::size_t(i) * 3] = std::uint8_t(30 * i);
      Unit1::Palette[std::size_t(i) * 3 + 1] = std::uint8_t(255 - 20 * i);
      Unit1::Palette[std::size_t(i) * 3 + 2] = std::uint8_t(7 * i);
    }
    Lg::fo(Unit1::bm);
    Lg::fo(Unit1::bm256);
    Unit1::bm = new_bitmap(w, h);
    Unit1::bm256 = new_bitmap(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Index 0 is never drawn, so tests may change that entry without touching the picture. For
        // example, (2, 0) holds index 3 and (1, 1) holds index 4.
        const int i = (x + 2 * y) % 6 + 1;
        set(Unit1::bm256, x, y, std::uint32_t(i));
        set(Unit1::bm, x, y, formats::rgb(30 * i, 255 - 20 * i, 7 * i));
      }
    TForm1::ZeroBMpointers();
  }

  // Answers a file dialog. The path is given as typed, so a command may still add its extension.
  void answer_file(const std::string& path) {
    platform::ModalAnswer a;
    a.result = 1;
    a.file_name = path;
    platform::queue_modal_answer(a);
  }
  void answer_row(int row, int result = mrOk) {
    platform::ModalAnswer a;
    a.result = result;
    a.action = [row] {
      // The chosen row is the sum of si and sp, so si is zeroed to make sp alone the row.
      Unit9::L.si = 0;
      Unit9::L.sp = row;
    };
    platform::queue_modal_answer(a);
  }
  // The next message box is closed; its text goes to *seen.
  void answer_message(AnsiString* seen) {
    platform::ModalAnswer a;
    a.result = 1;
    // Runs while the box is up, when the label holds the message. The string is reached through a
    // pointer and must outlive the queued answer.
    a.action = [seen] { *seen = Form12->Label1->Caption; };
    platform::queue_modal_answer(a);
  }
  // The colour picker: confirmed after pointing at (x, y) and picking, or without a pick
  // (x < 0), or cancelled.
  void answer_picker(int x, int y, int result = mrOk) {
    platform::ModalAnswer a;
    a.result = result;
    a.action = [x, y, result] {
      // Goes through the form's own mouse handler, so the form takes the pixel under (x, y) just
      // as it does for a real click.
      if (x >= 0) Unit8::Form8->Image1MouseDown(Unit8::Form8->Image1, mbLeft, TShiftState(), x, y);
      Unit8::Form8->ModalResult = result;
    };
    platform::queue_modal_answer(a);
  }
  // The two-way choice: option 0 or 1.
  void answer_choice(int option) {
    platform::ModalAnswer a;
    a.result = mrOk;
    a.action = [option] {
      // The command reads the choice from this global, so it has to be set before the dialog ends.
      Unit6::sela = option;
      Unit6::Form6->ModalResult = mrOk;
    };
    platform::queue_modal_answer(a);
  }
  // A 32-bit BMP of the picture at path.
  void BMP241Click_into(const std::string& path) {
    answer_file(path);
    f->BMP241Click(f);
  }
  void answer_quality(int q, int result = mrOk) {
    platform::ModalAnswer a;
    a.result = result;
    // Sets the quality even when the answer is a cancel, so a test can show that the cancel alone
    // stops the save.
    a.action = [q] { Unit7::cur = q; };
    platform::queue_modal_answer(a);
  }

  // Reads bm as it is at the call. It serves both modes because picture8 keeps a true-colour copy
  // beside the index plane. A test that goes on to replace the picture must store the result
  // first.
  std::vector<std::string> expected24() const {
    std::vector<std::string> px;
    for (int y = 0; y < Unit1::bm->Height; ++y)
      for (int x = 0; x < Unit1::bm->Width; ++x) px.push_back(hex_of(colour(x, y)));
    return px;
  }
};

TEST_F(SaveCommands, Bmp8KeepsPaletteAndIndexesInTheFixedLayout) {
  picture8(3, 2);
  answer_file(folder.file("eight"));
  f->BMP2Click(f);
  const std::string path = folder.file("eight.bmp");
  const std::vector<std::uint8_t> b = bytes_of(path);
  // The header is 14 + 40 bytes and the palette 256 * 4, which makes 1078. A row of 3 indexes is
  // padded to 4 bytes, so two rows add 8 and the file has 1086.
  ASSERT_EQ(b.size(), 1078u + 4 * 2);
  // Offset 2 holds the file size, 10 the start of the pixels and 34 the size of the pixel data.
  EXPECT_EQ(le32(b, 2), 1078u + 4 * 2);
  EXPECT_EQ(le32(b, 10), 1078u);
  EXPECT_EQ(le32(b, 34), 8u);
  const formats::Bmp8Read r = formats::read_bmp8(b);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.palette, Unit1::Palette);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(r.image.at(x, y), (x + 2 * y) % 6 + 1);
  // Besides the program's own reader, an outside one has to see the same colours, which also
  // proves the order of the palette bytes.
  EXPECT_EQ(magick_pixels(path), expected24());
  EXPECT_NE(run("/usr/bin/identify -format '%[type]' '" + path + "'").find("Palette"), std::string::npos);
  EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(path));
}

TEST_F(SaveCommands, Bmp8DoesNothingIn24BitMode) {
  answer_file(folder.file("x.bmp"));
  f->BMP2Click(f);
  // The file answer is still queued, which shows that the command returned before it opened a
  // dialog.
  EXPECT_EQ(platform::queued_modal_answers(), 1);
  EXPECT_FALSE(std::filesystem::exists(folder.file("x.bmp")));
}

TEST_F(SaveCommands, Bmp24WritesThePictureInBothModesWithTheExtensionRule) {
  struct Row { bool eight; const char* typed; const char* written; };
  // A matching extension is kept whatever its case. Another one is not replaced but gets ".bmp"
  // added behind it, so "c.jpg" becomes "c.jpg.bmp".
  const Row rows[] = {{false, "a", "a.bmp"}, {false, "b.Bmp", "b.Bmp"}, {true, "c.jpg", "c.jpg.bmp"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    if (r.eight) picture8(4, 3); else picture24(5, 3);
    answer_file(folder.file(r.typed));
    f->BMP241Click(f);
    const std::string path = folder.file(r.written);
    const std::vector<std::uint8_t> b = bytes_of(path);
    ASSERT_GT(b.size(), 30u);
    // The low byte of the bit count: the command writes 32 bits per pixel, also from an 8-bit
    // picture.
    EXPECT_EQ(b[28], 32);
    EXPECT_EQ(magick_pixels(path), expected24());
    EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(path));
    EXPECT_TRUE(AnsiString(f->Caption).str().ends_with(": " + AnsiString::FromUtf8(path).str()));
  }
}

TEST_F(SaveCommands, PresetNameSavesWithoutDialogAndStaysSet) {
  // With preopn set, the commands take preopnfil as the target. No answer is queued here, so a
  // dialog would have nothing to answer it.
  Unit1::preopn = true;
  Unit1::preopnfil = AnsiString::FromUtf8(folder.file("7.bmp"));
  f->BMP241Click(f);
  EXPECT_EQ(magick_pixels(folder.file("7.bmp")), expected24());
  Unit1::preopnfil = AnsiString::FromUtf8(folder.file("8.jpg"));
  f->JPG1Click(f);   // no quality dialog: 100
  EXPECT_EQ(run("/usr/bin/identify -format %Q '" + folder.file("8.jpg") + "'"), "100");
  EXPECT_TRUE(Unit1::preopn);
  EXPECT_EQ(platform::queued_modal_answers(), 0);
}

TEST_F(SaveCommands, ClipboardBmp24NeedsABufferAndLeavesTheTitle) {
  // Without a clipboard picture the command shows error 7 and asks for no file, so the message is
  // the single answer queued.
  AnsiString seen;
  answer_message(&seen);
  f->ClipboardBMP241Click(f);
  AnsiString empty;
  Lg::ERT(7, empty);
  EXPECT_EQ(seen, empty);

  Unit1::cbm = new_bitmap(2, 2);
  Unit1::wascb = true;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) set(Unit1::cbm, x, y, formats::rgb(x * 200, y * 100, 50));
  answer_file(folder.file("clip"));
  f->ClipboardBMP241Click(f);
  // Row by row, with blue fixed at 50 (32 in hex): x = 1 gives red 200 (C8) and y = 1 gives green
  // 100 (64).
  EXPECT_EQ(magick_pixels(folder.file("clip.bmp")),
            (std::vector<std::string>{"000032", "C80032", "006432", "C86432"}));
  // The clipboard is not the open picture, so saving it leaves the file name alone.
  EXPECT_EQ(Unit1::curopndfile, "before");
}

TEST_F(SaveCommands, JpegAtTheChosenQuality) {
  picture24(16, 16);
  answer_file(folder.file("q"));
  answer_quality(60);
  f->JPG1Click(f);
  const std::string path = folder.file("q.jpg");
  EXPECT_EQ(run("/usr/bin/identify -format '%Q %wx%h' '" + path + "'"), "60 16x16");
  EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(path));
  // The chosen quality stays in the global after the save.
  EXPECT_EQ(Unit7::cur, 60);

  // The file name comes before the quality, so a cancel at the second dialog must still leave no
  // file behind.
  answer_file(folder.file("cancelled.jpg"));
  answer_quality(50, mrCancel);
  f->JPG1Click(f);
  EXPECT_FALSE(std::filesystem::exists(folder.file("cancelled.jpg")));
}

TEST_F(SaveCommands, JpegRefusesOnePixelHighButTakesOnePixelWide) {
  // The height is checked before any dialog: the message is the first thing the command shows. A
  // width of one pixel passes.
  picture24(4, 1);
  AnsiString seen;
  answer_message(&seen);
  f->JPG1Click(f);
  EXPECT_EQ(seen, text(427));
  picture24(1, 4);
  answer_file(folder.file("thin.jpg"));
  answer_quality(90);
  f->JPG1Click(f);
  EXPECT_EQ(run("/usr/bin/identify -format '%wx%h' '" + folder.file("thin.jpg") + "'"), "1x4");
}

TEST_F(SaveCommands, IconsOfBothDepthsReadBackWithTheirMask) {
  struct Row { bool eight; std::optional<int> key; };
  // The key is a palette index for an 8-bit icon and a colour for a 24-bit one. The 1 in the third
  // row just asks for a key; the loop puts the colour at (1, 0) in its place.
  const Row rows[] = {{false, std::nullopt}, {true, std::nullopt}, {false, 1}, {true, 3}};
  int n = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(n);
    if (r.eight) picture8(5, 3); else picture24(5, 3);
    std::optional<int> key = r.key;
    std::uint32_t key_colour = 0;
    if (key && !r.eight) key = int(colour(1, 0)), key_colour = colour(1, 0);
    if (key && r.eight) {
      // Clear pixels are stored as black, so a keyed 8-bit icon needs a black entry in the
      // palette. Entry 0 is free for this because no pixel uses it.
      Unit1::Palette[0] = Unit1::Palette[1] = Unit1::Palette[2] = 0;   // black at index 0
      key_colour = colour(2, 0);   // index 3 at (2, 0)
    }
    const std::string path = folder.file("i" + std::to_string(n++) + ".ico");
    answer_file(path);
    ASSERT_TRUE(f->save_icon(r.eight ? 8 : 24, key));
    const std::vector<std::uint8_t> b = bytes_of(path);
    ASSERT_GT(b.size(), 22u);
    // The directory entry has the width at 6, the height at 7 and the bit count at 12.
    EXPECT_EQ(b[6], 5);
    EXPECT_EQ(b[7], 3);
    EXPECT_EQ(b[12], r.eight ? 8 : 24);
    // Rows are padded to 4 bytes: 5 indexes take 8, 5 pixels of 3 bytes take 16, and the 5 mask
    // bits take 4.
    const std::uint32_t x_len = r.eight ? 8 : 16, m_len = 4;
    // The header is 40 bytes, with 1024 more for an 8-bit palette. That makes 1064 + 12 * 3 = 1100
    // for 8 bits and 40 + 20 * 3 = 100 for 24.
    EXPECT_EQ(le32(b, 14), (r.eight ? 1064 : 40) + (x_len + m_len) * 3);
    // The 22 bytes in front are the 6-byte file header and one directory entry of 16.
    EXPECT_EQ(b.size(), 22 + le32(b, 14));
    std::vector<std::string> want;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        const bool clear = key && colour(x, y) == key_colour;
        want.push_back(hex_of(clear ? 0 : colour(x, y), clear ? 0 : 255));
      }
    std::vector<std::string> got = magick_pixels(path);
    // Convert leaves out the alpha when it sees none, so opaque pixels are brought to eight digits
    // before the comparison.
    for (std::string& s : got)
      if (s.size() == 6) s += "FF";
    EXPECT_EQ(got, want);
  }
  EXPECT_EQ(Unit1::curopndfile, "before");
}

TEST_F(SaveCommands, IconRefusals) {
  // The size message comes before the colour picker and the file dialog, so it is the first answer
  // used.
  picture24(256, 10);
  AnsiString seen;
  answer_message(&seen);
  f->ICO1Click(f);
  EXPECT_EQ(seen, text(375));

  picture8(4, 4);   // index 0 is (0, 255, 0): no black anywhere
  answer_message(&seen);
  // A key was asked for, but the palette has no black to store under the clear pixels, so the call
  // returns false after its message.
  EXPECT_FALSE(f->save_icon(8, 2));
  EXPECT_EQ(seen, text(377));
  EXPECT_EQ(platform::queued_modal_answers(), 0);
}

TEST_F(SaveCommands, PngWithEachTransparencyChoice) {
  // Row 0: plain RGB.
  answer_file(folder.file("plain"));
  answer_row(0);
  f->PNG1Click(f);
  const std::string plain = folder.file("plain.png");
  EXPECT_NE(run("pngcheck -v '" + plain + "'").find("RGB"), std::string::npos);
  EXPECT_NE(run("pngcheck '" + plain + "'").find("OK"), std::string::npos);
  EXPECT_EQ(magick_pixels(plain), expected24());
  EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(plain));

  // Row 2: the internal clipboard's grey level is the alpha.
  Unit1::cbm = new_bitmap(5, 3);
  Unit1::wascb = true;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) set(Unit1::cbm, x, y, formats::rgb(x * 60, x * 60, y * 90));
  answer_file(folder.file("alpha.png"));
  answer_row(2);
  f->PNG1Click(f);
  const std::string alpha = folder.file("alpha.png");
  EXPECT_NE(run("pngcheck -v '" + alpha + "'").find("RGB+alpha"), std::string::npos);
  std::vector<std::string> want;
  // The alpha is the plain mean of red, green and blue. At (4, 2) the clipboard holds (240, 240,
  // 180), which gives 220.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) want.push_back(hex_of(colour(x, y), (x * 120 + y * 90) / 3));
  EXPECT_EQ(magick_pixels(alpha), want);

  // Key colour in 8-bit mode: every pixel of the index, also where another index looks alike.
  picture8(4, 2);
  // Entry 5 becomes a twin of entry 2. Pixel (2, 1) has index 5 and must stay opaque, since the
  // key is compared by index and not by colour.
  Unit1::Palette[5 * 3] = Unit1::Palette[2 * 3];
  Unit1::Palette[5 * 3 + 1] = Unit1::Palette[2 * 3 + 1];
  Unit1::Palette[5 * 3 + 2] = Unit1::Palette[2 * 3 + 2];
  ASSERT_TRUE(f->SavePNG(AnsiString::FromUtf8(folder.file("key.png")), 1, 2));
  want.clear();
  // The colours expected are those of bm, where index 5 still has its old colour; the palette
  // change above does not reach them.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) want.push_back(hex_of(colour(x, y), (x + 2 * y) % 6 + 1 == 2 ? 0 : 255));
  EXPECT_EQ(magick_pixels(folder.file("key.png")), want);
}

TEST_F(SaveCommands, PngClipboardChecks) {
  AnsiString seen;
  // The clipboard is checked after the file name and the row have been chosen, so the message is
  // queued last.
  answer_file(folder.file("none.png"));
  answer_row(2);
  answer_message(&seen);
  f->PNG1Click(f);
  EXPECT_EQ(seen, text(310));

  // There is a clipboard picture now, but its 2 by 2 does not match the picture's 5 by 3, which
  // brings a different message.
  Unit1::cbm = new_bitmap(2, 2);
  Unit1::wascb = true;
  answer_file(folder.file("none.png"));
  answer_row(2);
  answer_message(&seen);
  f->PNG1Click(f);
  EXPECT_EQ(seen, text(387));
  EXPECT_FALSE(std::filesystem::exists(folder.file("none.png")));
  EXPECT_EQ(Unit1::curopndfile, "before");
}

TEST_F(SaveCommands, WbmpThresholdsAndHeader) {
  Lg::fo(Unit1::bm);
  Unit1::bm = new_bitmap(130, 5);
  // One row for each side of the two thresholds, 100 and 156, and one in the middle.
  const int greys[] = {99, 100, 128, 155, 156};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 130; ++x) set(Unit1::bm, x, y, formats::rgb(greys[y], greys[y], greys[y]));
  TForm1::ZeroBMpointers();
  answer_file(folder.file("w"));
  f->WBMP2Click(f);
  const std::string path = folder.file("w.wbmp");
  const std::vector<std::uint8_t> b = bytes_of(path);
  // 130 pixels at one bit each need 17 bytes a row, behind a header of 5 bytes.
  ASSERT_EQ(b.size(), 5u + 17 * 5);
  // Sizes are written seven bits at a time, high part first, with 0x80 on the bytes that have
  // another one after them: 130 = 1 * 128 + 2 gives 81 02. The height 5 fits in one byte.
  EXPECT_EQ((std::vector<std::uint8_t>(b.begin(), b.begin() + 5)), (std::vector<std::uint8_t>{0, 0, 0x81, 0x02, 5}));
  const std::vector<std::string> px = magick_pixels(path);
  ASSERT_EQ(px.size(), 130u * 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 130; ++x) {
      // Greys from 100 to 155 become a chequered pattern, white where x + y is even. Below that is
      // black, above it white.
      const bool white = greys[y] >= 156 || (greys[y] >= 100 && (x + y) % 2 == 0);
      ASSERT_EQ(px[std::size_t(y) * 130 + std::size_t(x)], white ? "FFFFFF" : "000000") << x << "," << y;
    }
  EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(path));
}

TEST_F(SaveCommands, WbmpRefusesSidesItsHeaderCannotHold) {
  // 16383 is the most that two groups of seven bits hold, so this width is the first one over the
  // limit.
  picture24(16384, 1);
  AnsiString seen;
  answer_file(folder.file("wide.wbmp"));
  answer_message(&seen);
  f->WBMP2Click(f);
  EXPECT_NE(seen.str().find("16383"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder.file("wide.wbmp")));
  EXPECT_EQ(Unit1::curopndfile, "before");
}

// A missing folder, and a named pipe (refused at once and never opened: its open waited for a
// reader, and the program froze).
TEST_F(SaveCommands, WriteFailuresShowTheMessageAndKeepTheTitle) {
  const std::string bad = folder.file("no/such/folder/x");
  f->Caption = "title before";
  using Command = void (TForm1::*)(TObject*);
  // An extra of 4, for the GIF, stands for the two-way choice followed by the picker.
  struct Row { const char* name; Command cmd; bool eight; int extra; const char* ext; };   // extra: 1 quality, 2 PNG row, 3 picker
  const Row rows[] = {{"BMP2", &TForm1::BMP2Click, true, 0, "bmp"},   {"BMP241", &TForm1::BMP241Click, false, 0, "bmp"},
                      {"JPG1", &TForm1::JPG1Click, false, 1, "jpg"},   {"PNG1", &TForm1::PNG1Click, false, 2, "png"},
                      {"WBMP2", &TForm1::WBMP2Click, false, 0, "wbmp"}, {"ICO1", &TForm1::ICO1Click, true, 3, "ico"},
                      {"GIF2", &TForm1::GIF2Click, true, 4, "gif"}};
  for (const Row& r : rows) {
    // The pipe already has the command's extension, so nothing is added to the name and the
    // command meets the pipe itself.
    const support::NamedPipe pipe(folder.file(std::string(r.name) + "." + r.ext));
    for (const bool to_pipe : {false, true}) {
      SCOPED_TRACE(testing::Message() << r.name << (to_pipe ? " onto a pipe" : ""));
      const std::string target = to_pipe ? pipe.path() : bad;
      if (r.eight) picture8(4, 4); else picture24(4, 4);
      AnsiString seen;
      // The icon and the GIF ask their questions before the file name, while the JPEG quality and
      // the PNG row come after it. The message is last for all of them.
      if (r.extra == 3) answer_picker(-1, 0);
      if (r.extra == 4) answer_choice(0), answer_picker(-1, 0);
      answer_file(target);
      if (r.extra == 1) answer_quality(80);
      if (r.extra == 2) answer_row(0);
      answer_message(&seen);
      if (to_pipe) {
        ASSERT_TRUE(pipe.ok());
        // The command runs inside the call, so the pipe can report whether anything opened it in
        // the meantime.
        EXPECT_FALSE(pipe.opened_by([&] { (f->*r.cmd)(f); }));
      } else {
        (f->*r.cmd)(f);
      }
      // Compares the beginning and the end separately, because the missing-folder path has no
      // extension and the command may add one in between.
      EXPECT_TRUE(seen.str().starts_with("Cannot write the file " + target)) << seen.str();
      // The system's reason, or the program's own for what is no file.
      EXPECT_TRUE(seen.str().ends_with(to_pipe ? ": Not a regular file" : ": No such file or directory")) << seen.str();
      EXPECT_EQ(Unit1::curopndfile, "before");
      EXPECT_EQ(AnsiString(f->Caption), "title before");
      // Nothing left over means that the command really asked each question and showed the
      // message, and did not return early.
      EXPECT_EQ(platform::queued_modal_answers(), 0);
    }
  }
}

TEST_F(SaveCommands, ChooserRowsCallTheirCommands) {
  struct Row { bool eight; int row; const char* file; bool written; };
  // The lists of the two modes differ, so a row number has a meaning only together with the mode:
  // row 8 saves the palette in 24-bit mode and a stereo pair in 8-bit mode.
  const Row rows[] = {{false, 0, "r0.bmp", true}, {false, 11, "r11.png", true}, {false, 10, "r10.wbmp", true},
                      {true, 0, "e0.bmp", true},  {true, 13, "e13.wbmp", true}, {false, 4, "r4.mpo", true},
                      {true, 8, "e8.jps", true},  {false, 8, "r8.pal", true},   {true, 11, "e11.pal", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    if (r.eight) picture8(4, 4); else picture24(4, 4);
    const std::string name = r.file;
    const bool stereo = name.ends_with(".mpo") || name.ends_with(".jps");
    if (stereo) {   // a right frame of the picture's size, and the quality
      Unit1::cbm = new_bitmap(4, 4);
      Unit1::wascb = true;
    }
    // The chooser is answered first; after that the chosen command asks its own questions.
    answer_row(r.row);
    answer_file(folder.file(r.file));
    const bool png = name.ends_with(".png");
    if (png) answer_row(0);
    if (stereo) answer_quality(90);
    f->N66Click(f);
    // The chooser's list is number 12 in 8-bit mode and 11 otherwise. PNG is left out because it
    // asks for a second row afterwards.
    if (!png) { EXPECT_EQ(Unit9::numer, r.eight ? 12 : 11); }
    EXPECT_EQ(std::filesystem::exists(folder.file(r.file)), r.written);
    EXPECT_EQ(platform::queued_modal_answers(), r.written ? 0 : 1);
    platform::clear_modal_answers();
  }
  EXPECT_EQ(bytes_of(folder.file("e0.bmp")).size(), 1078u + 4 * 4);
}

TEST_F(SaveCommands, TransparentColourOfIconAndPngComesFromThePicker) {
  struct Row { const char* file; bool png; int x, y, result; bool written; bool keyed; };
  // The cancelled rows point at a pixel before they cancel, so a colour that was picked must not
  // lead to a save by itself.
  const Row rows[] = {{"pick.ico", false, 1, 0, mrOk, true, true},
                      {"pick.png", true, 2, 1, mrOk, true, true},
                      {"plain.png", true, -1, 0, mrOk, true, false},
                      {"cancel.png", true, 2, 1, mrCancel, false, false},
                      {"cancel.ico", false, 2, 1, mrCancel, false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    picture24(5, 3);
    const std::string path = folder.file(r.file);
    if (r.png) {
      // PNG asks for the file and the row before the picker; row 1 is the choice that leads to it.
      // The icon command below starts with the picker.
      answer_file(path);
      answer_row(1);
      answer_picker(r.x, r.y, r.result);
      f->PNG1Click(f);
    } else {
      answer_picker(r.x, r.y, r.result);
      answer_file(path);
      f->ICO1Click(f);
    }
    EXPECT_EQ(answers.remaining(), r.written || r.png ? 0 : 1);   // a cancelled icon pick asks for no file
    platform::clear_modal_answers();
    ASSERT_EQ(std::filesystem::exists(path), r.written);
    if (!r.written) continue;
    std::vector<std::string> want;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        // The key is a colour here, so any pixel equal to the picked one becomes clear, not just
        // the one pointed at.
        const bool clear = r.keyed && colour(x, y) == colour(r.x, r.y);
        // A clear PNG pixel keeps its colour under alpha 0, while a clear icon pixel turns black.
        // Without a key the PNG has no alpha at all.
        if (!r.keyed) want.push_back(hex_of(colour(x, y)));
        else if (r.png) want.push_back(hex_of(colour(x, y), clear ? 0 : 255));
        else want.push_back(hex_of(clear ? 0 : colour(x, y), clear ? 0 : 255));
      }
    std::vector<std::string> got = magick_pixels(path);
    if (!r.png)
      for (std::string& s : got)
        if (s.size() == 6) s += "FF";
    EXPECT_EQ(got, want);
  }
}

TEST_F(SaveCommands, GifSaveOptimisesTakesThePickedIndexAndOpensBack) {
  picture8(5, 3);
  // Taken before the save because the compaction rewrites the palette and the index plane, and the
  // test needs the old state to compare with.
  const std::vector<std::string> shown = expected24();
  const core::Palette768 before = Unit1::Palette;
  Unit1::FC = 0;   // used by no pixel: it keeps its colour through the compaction
  // BC is outside the indexes drawn as well, so both colours have to be carried along behind the
  // six used entries.
  Unit1::BC = 9;
  answer_choice(1);
  answer_picker(2, 0);   // index 3
  answer_file(folder.file("g"));
  f->GIF2Click(f);
  const std::string path = folder.file("g.gif");
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(path));
  EXPECT_EQ(Unit1::bppx, 8);
  // Six used entries 1..6 moved to 0..5, the colours FC and BC behind them.
  for (int i = 0; i < 6; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Unit1::Palette[std::size_t(3 * i + c)], before[std::size_t(3 * (i + 1) + c)]);
  EXPECT_EQ(Unit1::FC, 6);
  EXPECT_EQ(Unit1::BC, 7);
  // 27 is the old place of entry 9, the colour that BC named before the save.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(Unit1::Palette[std::size_t(3 * 7 + c)], before[std::size_t(27 + c)]);
  // This pixel had index 3, and the entries moved down by one.
  EXPECT_EQ(Unit1::bm256->pixel_color(2, 0), 2);
  std::vector<std::string> want;
  // The clear pixels are those whose old index was 3, the picked one, although that entry is now
  // number 2.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) want.push_back(shown[std::size_t(5 * y + x)] + ((x + 2 * y) % 6 + 1 == 3 ? "00" : "FF"));
  EXPECT_EQ(magick_pixels(path), want);
  const std::vector<std::uint8_t> gif = bytes_of(path);
  ASSERT_GT(gif.size(), 13u);
  // The low three bits n of this byte stand for 2^(n + 1) entries, so 2 means 8: the six used ones
  // and the two for FC and BC.
  EXPECT_EQ(gif[10] & 7, 2);   // a table of 8 entries

  // Opening it back replaces the picture, its plane and the palette.
  picture8(2, 2);
  answer_file(path);
  f->GIF1Click(f);
  ASSERT_EQ(Unit1::bm->Width, 5);
  // The colours match in full, including those under the transparent index.
  EXPECT_EQ(expected24(), shown);
  EXPECT_EQ(Unit1::bm256->pixel_color(2, 0), 2);
  EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(path));

  // A file that is no GIF: the open error, the picture stays.
  {
    // The signature is wrong from the first byte, so the reader has nothing to start from.
    std::FILE* out = std::fopen(folder.file("not.gif").c_str(), "wb");
    std::fputs("hello", out);
    std::fclose(out);
  }
  AnsiString seen;
  answer_file(folder.file("not.gif"));
  answer_message(&seen);
  f->GIF1Click(f);
  EXPECT_EQ(seen, ui::ert_text(6));
  EXPECT_EQ(Unit1::bm->Width, 5);
  EXPECT_EQ(expected24(), shown);
}

TEST_F(SaveCommands, GifFrameRowAsksDelayAndDisposalFirst) {
  picture8(4, 4);
  // Known starting values: the delay must change to the chosen 70, and the disposal list must open
  // on the row for value 1.
  Unit1::curgifdelay = 0;
  Unit1::curgifclr = 1;
  int first_row = -1;
  answer_row(2);   // the chooser's GIF-frame row
  platform::ModalAnswer delay;
  delay.result = mrOk;
  delay.action = [] {
    Form13->SpinEdit1->Value = 70;
    Form13->ModalResult = mrOk;
  };
  platform::queue_modal_answer(delay);
  platform::ModalAnswer jump;
  jump.result = mrOk;
  AnsiString jump_caption;
  jump.action = [&first_row, &jump_caption] {
    // Reads the row on which the list opens before choosing another: it is curgifclr - 1, here 0.
    first_row = Unit9::L.si + Unit9::L.sp;
    jump_caption = Form9->Caption;
    Unit9::L.si = 0;
    // Row 2 gives the value 3, since the rows count from 0 and curgifclr from 1.
    Unit9::L.sp = 2;
  };
  platform::queue_modal_answer(jump);
  // From here on the questions are those of an ordinary GIF save: the choice, the picker without a
  // pick, and the file.
  answer_choice(0);
  answer_picker(-1, 0);
  answer_file(folder.file("frame.gif"));
  f->N66Click(f);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(first_row, 0);
  EXPECT_EQ(jump_caption, text(346));
  EXPECT_EQ(Unit1::curgifdelay, 70);
  EXPECT_EQ(Unit1::curgifclr, 3);
  const std::vector<std::uint8_t> gif = bytes_of(folder.file("frame.gif"));
  // The start of the graphic control block. The disposal sits from bit 2 up, so 3 gives 12, and
  // the transparency bit is clear as nothing was picked. The delay of 70 is stored in hundredths
  // of a second as 7, low byte first.
  const std::vector<std::uint8_t> control = {0x21, 0xF9, 4, 3 * 4, 7, 0};
  EXPECT_NE(std::search(gif.begin(), gif.end(), control.begin(), control.end()), gif.end());
}

TEST_F(SaveCommands, Bmp8OpensBackThroughTheOpenChooserAndRefusesOtherDepths) {
  picture8(3, 2);
  const std::vector<std::string> shown = expected24();
  const core::Palette768 pal = Unit1::Palette;
  answer_file(folder.file("e.bmp"));
  f->BMP2Click(f);
  // The same picture at 32 bits, for the refusal at the end of the test.
  BMP241Click_into(folder.file("deep.bmp"));

  // Another size and an emptied palette, so the size, the indexes and the colours checked below
  // can come from nowhere but the file.
  picture8(5, 5);
  Unit1::Palette.fill(0);
  answer_row(0);   // "8bpp BMP-file (to picture)"
  answer_file(folder.file("e.bmp"));
  f->N65Click(f);
  // The open chooser in 8-bit mode shows list number 10.
  EXPECT_EQ(Unit9::numer, 10);
  ASSERT_EQ(Unit1::bm->Width, 3);
  EXPECT_EQ(Unit1::bm256->Height, 2);
  EXPECT_EQ(Unit1::Palette, pal);
  EXPECT_EQ(expected24(), shown);
  EXPECT_EQ(Unit1::bm256->pixel_color(1, 1), (1 + 2) % 6 + 1);
  EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(folder.file("e.bmp")));

  AnsiString seen;
  answer_file(folder.file("deep.bmp"));
  answer_message(&seen);
  f->BMP1Click(f);
  // The message names the depth it found, placed between two pieces of text from the table.
  EXPECT_EQ(seen, text(378) + "32" + text(379));
  EXPECT_EQ(Unit1::bm->Width, 3);
  EXPECT_EQ(answers.remaining(), 0);
}

// Opening an 8-bit BMP or GIF first ends 3D drawing, so that the size fields and the second eye
// follow the new picture; the BMP also turns a palette window that exists to its grid page, and
// makes none that does not. In 24-bit mode only the BMP command ends 3D drawing.
TEST_F(SaveCommands, OpeningAn8BitFileEnds3DDrawing) {
  // Both files hold a picture of 3 by 2, while the cases draw on one of 5 by 4, so the width tells
  // which of the two is showing.
  picture8(3, 2);
  answer_file(folder.file("e.bmp"));
  f->BMP2Click(f);
  answer_choice(0);
  answer_picker(-1, 0);
  answer_file(folder.file("g.gif"));
  f->GIF2Click(f);
  ASSERT_EQ(answers.remaining(), 0);
  const struct {
    const char* what;
    void (TForm1::*open)(TObject*);
    bool eight_bit;
    std::string file;   // empty: no dialog comes
    bool stays_3d;
    // The page expected after the command. The loop starts on page 2, so 0 means that the command
    // turned it.
    int page;
  } cases[] = {
      {"BMP, 8-bit", &TForm1::BMP1Click, true, folder.file("e.bmp"), false, 0},
      {"GIF, 8-bit", &TForm1::GIF1Click, true, folder.file("g.gif"), false, 2},
      {"BMP, 24-bit", &TForm1::BMP1Click, false, "", false, 2},
      {"GIF, 24-bit", &TForm1::GIF1Click, false, "", true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.eight_bit) picture8(5, 4);
    else picture24(5, 4);
    // The command is a toggle; the assertion after it makes sure that it went on and not off.
    f->N74Click(nullptr);
    ASSERT_TRUE(f->N74->Checked);
    Form3->PageControl1->ActivePageIndex = 2;
    Form3->PageControl1Change(Form3->PageControl1);
    if (!c.file.empty()) answer_file(c.file);
    (f->*c.open)(f);
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(f->N74->Checked, c.stays_3d);
    if (!c.stays_3d) {
      const int w = Unit1::bm->Width, h = Unit1::bm->Height;
      // The 24-bit BMP command opens nothing, so the picture keeps its width of 5 even though 3D
      // drawing has ended.
      EXPECT_EQ(w, c.file.empty() ? 5 : 3);
      // The size fields must show the picture's own size again.
      EXPECT_EQ(AnsiString(f->Label42->Caption), IntToStr(w));
      EXPECT_EQ(AnsiString(f->Label43->Caption), IntToStr(h));
    } else {
      // Switches 3D drawing off again where the command left it on, so that it does not last
      // beyond the case.
      f->N74Click(nullptr);
    }
    EXPECT_EQ(int(Form3->PageControl1->ActivePageIndex), c.page);
  }

  delete Form3.made();
  // Cleared at once, so that the global does not go on pointing at the deleted window.
  Form3 = nullptr;
  picture8(5, 4);
  answer_file(folder.file("e.bmp"));
  f->BMP1Click(f);
  EXPECT_EQ(Unit1::bm->Width, 3);
  // Asks through made() whether a window exists; the picture was opened without one being created.
  EXPECT_EQ(Form3.made(), nullptr);
}

}  // namespace
