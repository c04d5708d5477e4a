// Fonts: the letter-file operations, the font creator's files and font sets, and unpack/pack
// through the Fonts menu.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <vector>

#include "canvas/form1.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/edits.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "support/main_form.h"
#include "text/font_commands.h"
#include "text/form25.h"
#include "text/letter_files.h"
#include "text/mlf_format.h"
#include "text/mlfont.h"
#include "ui/form7.h"

namespace {
using text::Letter;

// The ink is given row by row, w values to a row, with 1 for a set pixel; the caller must pass w *
// h values.
Letter letter(int w, int h, const std::vector<int>& ink) {
  return Letter{w, h, std::vector<unsigned char>(ink.begin(), ink.end())};
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> file_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(LetterFiles, ExtraWidthRowAndClosingLetter) {
  // The leftmost character is bit 0 and the number's two bytes are swapped: 0x0102 becomes 0x0201,
  // whose bits 0 and 9 are the ones at positions 1 and 10.
  EXPECT_EQ(text::extra_width_row(0x0102), "1000000001000000");
  for (int e : {0, 1, 7, 300, 65535}) EXPECT_EQ(text::extra_width_of(text::closing_letter(e, 5)), e) << e;
}

TEST(LetterFiles, CopyTables) {
  EXPECT_EQ(text::copy_pairs(0).size(), 21u);
  EXPECT_EQ(text::copy_pairs(1).size(), 19u);
  const auto up = text::copy_pairs(2);
  // The pairs are 26 Latin letters, two groups of 16 and one single pair, 59 in all. Index 42
  // below is 26 + 16, the first pair of the second group, where the target codes go on at 224.
  EXPECT_EQ(up.size(), 26u + 16u + 16u + 1u);
  EXPECT_EQ(up.front(), std::make_pair(65, 97));
  EXPECT_EQ(up.back(), std::make_pair(240, 241));
  EXPECT_EQ(text::copy_pairs(3).front(), std::make_pair(97, 65));
  EXPECT_EQ(text::copy_pairs(2)[42], std::make_pair(144, 224));
}

TEST(LetterFiles, BatchOperations) {
  // Stands in for the random draw of the operations; only the last case below needs another one.
  const auto none = [](int) { return 0; };
  Letter l = letter(10, 12, std::vector<int>(120, 0));
  l.ink[0] = 1;   // top left
  // The size is divided in whole pixels: 10 / 3 gives 3 and 12 / 3 gives 4.
  const auto out = text::process_letter(l, 9, 0, 3, none);   // zoom out 3, both directions
  ASSERT_TRUE(out);
  EXPECT_EQ(out->width, 3);
  EXPECT_EQ(out->height, 4);
  // A half turn sends the pixel at (0, 0) to (10 - 1, 12 - 1).
  const auto turned = text::process_letter(l, 10, 0, 0, none);
  ASSERT_TRUE(turned);
  EXPECT_TRUE(turned->at(9, 11));
  EXPECT_FALSE(turned->at(0, 0));
  const auto grown = text::process_letter(l, 0, 0, 2, none);   // two rows on top
  EXPECT_EQ(grown->height, 14);
  EXPECT_TRUE(grown->at(0, 2));
  // Taking 10 columns from a letter 10 wide would leave none, so the result is an empty optional
  // and the caller keeps its letter.
  EXPECT_FALSE(text::process_letter(l, 7, 0, 10, none));   // no width left: the letter stays
  // Direction 1 stretches the width alone: 10 * 2 is 20 and the height stays 12.
  const auto zoomed = text::process_letter(l, 8, 1, 2, none);
  EXPECT_EQ(zoomed->width, 20);
  EXPECT_EQ(zoomed->height, 12);
  // The draw returns n - 1, the largest value, so the outcome is fixed: the height grows by 2 * 3
  // to 18 and the pixel from row 0 lands at row 6, the far end of the added room.
  const auto spread = text::process_letter(l, 11, 2, 3, [](int n) { return n - 1; });
  EXPECT_EQ(spread->height, 18);
  EXPECT_TRUE(spread->at(0, 6));
}

TEST(LetterFiles, PackPadsShortLettersAndCutsTallOnes) {
  std::array<std::optional<Letter>, 256> letters;
  letters[65] = letter(2, 3, {1, 0, 0, 1, 1, 1});
  letters[66] = letter(1, 2, {1, 1});                 // lower than the first
  letters[67] = letter(1, 4, {1, 1, 1, 1});           // taller
  // The first letter sets the height, 3 here. Letter 66 gets an empty row below and 67 loses its
  // fourth. The extra width 3 goes into the closing block with its bytes swapped, as 0x0300, so
  // bits 8 and 9 are set at positions 9 and 10.
  const std::string s = text::pack_source(letters, false, 3);
  EXPECT_EQ(s, "SS65\r\nFS67\r\nGY3\r\nSN65\r\n10\r\n01\r\n11\r\nSN66\r\n1\r\n1\r\n0\r\nSN67\r\n1\r\n1\r\n1\r\n"
               "SN0\r\n0000000011000000\r\n0000000000000000\r\n0000000000000000\r\n");
  // The packed text must also be a source the converter accepts, since packing is only the first
  // half of making a font.
  const text::SourceConversion c = text::font_source_to_mlf(s);
  EXPECT_TRUE(c.ok) << c.error;
}

// The creator window's one instance and the file it makes.
class Creator : public support::MainWindowFixture {
protected:
  // The form is created once and outlives a test, so the controls the tests depend on are set
  // again here instead of relying on their defaults.
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    if (!Unit25::Form25) Application->CreateForm(Unit25::Form25);
    f = Unit25::Form25;
    f->ComboBox1->ItemIndex = f->ComboBox1->Items->IndexOf("DejaVu Sans Mono");
    // The index is negative when the machine lacks the font; stopping here names the cause before
    // a font is made from nothing.
    ASSERT_GE(int(f->ComboBox1->ItemIndex), 0);
    f->SpinEdit1->Value = 12;
    for (TCheckBox* b : {f->CheckBox1, f->CheckBox2, f->CheckBox3, f->CheckBox4, f->CheckBox5, f->CheckBox6, f->CheckBox8})
      b->Checked = false;
    f->ComboBox2->ItemIndex = 1;
  }
  // Runs even when an ASSERT ended the test early, so the oblique option does not stay on in the
  // shared form.
  void TearDown() override { f->CheckBox2->Checked = false; }
  // The answer is queued first because create_one opens the file dialog itself and takes the
  // answer from the queue.
  std::string make(const char* name) {
    const std::string path = dir.filePath(name).toStdString();
    platform::queue_modal_answer({1, {}, path});
    f->create_one();
    return path;
  }
  struct Parsed {
    int h = 0;
    std::vector<int> codes, widths;
    std::vector<std::uint8_t> closing;   // the closing record's first row bytes
  };
  // Reads the file independently of the program's own reader, so a mistake shared by writer and
  // reader still shows. Numbers are two bytes, low byte first: the height, then for each record
  // the code, the width and the words per row, followed by the rows.
  static Parsed parse(const std::vector<std::uint8_t>& b) {
    Parsed p;
    p.h = b[0] | b[1] << 8;
    std::size_t at = 2;
    while (at + 6 <= b.size()) {
      const int code = b[at] | b[at + 1] << 8, w = b[at + 2] | b[at + 3] << 8, n = b[at + 4] | b[at + 5] << 8;
      p.codes.push_back(code);
      p.widths.push_back(w);
      if (code == 0) p.closing = {b[at + 6], b[at + 7]};
      // The step is the 6 header bytes plus two bytes a word: with height 3 and one word per row a
      // record takes 12 bytes.
      at += 6 + 2 * std::size_t(p.h) * std::size_t(n);
    }
    // The walk must end exactly at the file's end: a cut record would carry it past, stray bytes
    // would leave it short.
    EXPECT_EQ(at, b.size());
    return p;
  }
  QTemporaryDir dir;
  TForm25* f = nullptr;
};

TEST_F(Creator, MonospaceFontWithoutOptions) {
  const Parsed p = parse(file_bytes(make("mono.mlf")));
  EXPECT_GT(p.h, 10);
  std::vector<int> want;
  // Codes 176 to 223 are left out between the letter ranges, and the closing record with code 0
  // comes last.
  for (int c = 32; c <= 127; ++c) want.push_back(c);
  for (int c = 128; c <= 175; ++c) want.push_back(c);
  for (int c = 224; c <= 254; ++c) want.push_back(c);
  want.push_back(0);
  EXPECT_EQ(p.codes, want);
  // The loop stops before the last width, which belongs to the closing record: that one is 16
  // columns wide whatever the font.
  for (std::size_t i = 0; i + 1 < p.widths.size(); ++i) EXPECT_EQ(p.widths[i], p.widths[0]) << p.codes[i];
  EXPECT_EQ(p.widths.back(), 16);
  ASSERT_EQ(p.closing.size(), 2u);
  // The text source the font is converted from lies beside it and must be gone after a success.
  EXPECT_FALSE(FileExists(AnsiString(dir.filePath("~~~~~.tmp").toStdString())));
  // DejaVu's Serbian capitals reach two pixels past their cells; Liberation Mono stays inside,
  // so its extra width is 0.
  f->ComboBox1->ItemIndex = f->ComboBox1->Items->IndexOf("Liberation Mono");
  const Parsed q = parse(file_bytes(make("liberation.mlf")));
  EXPECT_EQ(q.closing, (std::vector<std::uint8_t>{0, 0}));
  for (std::size_t i = 0; i + 1 < q.widths.size(); ++i) EXPECT_EQ(q.widths[i], q.widths[0]) << q.codes[i];
}

TEST_F(Creator, WithoutBothLetterSetsAndObliqueExtraWidth) {
  f->CheckBox5->Checked = true;
  f->CheckBox6->Checked = true;
  f->CheckBox2->Checked = true;   // oblique
  // The font and size are set again after this call, so the test does not depend on what it does
  // to them.
  f->FormCreate(f);
  f->ComboBox1->ItemIndex = f->ComboBox1->Items->IndexOf("DejaVu Sans Mono");
  f->SpinEdit1->Value = 12;
  const Parsed p = parse(file_bytes(make("slant.mlf")));
  // With both letter sets off, the codes 65 to 241 disappear and only 32 to 64 and 242 to 254
  // remain.
  std::vector<int> want;
  for (int c = 32; c <= 64; ++c) want.push_back(c);
  for (int c = 242; c <= 254; ++c) want.push_back(c);
  want.push_back(0);
  EXPECT_EQ(p.codes, want);
  ASSERT_EQ(p.closing.size(), 2u);
  // The extra width is stored high byte first, unlike the other numbers of the file. A slanted
  // letter leans out of its cell, so it must be above 0.
  EXPECT_GT(p.closing[0] * 256 + p.closing[1], 0);
  f->CheckBox5->Checked = false;
  f->CheckBox6->Checked = false;
}

TEST_F(Creator, SetWritesOneFileASize) {
  f->SpinEdit3->Value = 6;
  f->SpinEdit4->Value = 30;
  f->SpinEdit6->Value = 2;
  f->RecountSizes();
  EXPECT_EQ(AnsiString(f->Label31->Caption), "6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, ");
  // One answer serves the whole set: the size is put before the extension, so x.mlf leads to
  // x6.mlf up to x30.mlf.
  platform::queue_modal_answer({1, {}, dir.filePath("x.mlf").toStdString()});
  f->create_set();
  int files = 0, last_h = 0;
  for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
    (void)name;
    ++files;
  }
  // From 6 to 30 in steps of 2 makes 13 sizes. The exact count also rules out a leftover text
  // source or a plain x.mlf.
  EXPECT_EQ(files, 13);
  for (int size = 6; size <= 30; size += 2) {
    const auto b = file_bytes(dir.filePath(QString("x%1.mlf").arg(size)).toStdString());
    ASSERT_GE(b.size(), 2u) << size;
    const int h = b[0] | b[1] << 8;
    // Neighbouring sizes may round to the same height, but a larger size must not give a lower
    // font.
    EXPECT_GE(h, last_h) << size;
    last_h = h;
  }
}

TEST_F(Creator, UnpackThenPackGivesTheSameFont) {
  const std::string font = make("round.mlf");
  if (!Unit7::Form7) Application->CreateForm(Unit7::Form7);
  QDir(dir.path()).mkdir("letters");
  // The font is copied into a folder of its own because the letters are unpacked beside the file
  // that was opened.
  const std::string copy = dir.filePath("letters/round.mlf").toStdString();
  std::ofstream(copy, std::ios::binary) << std::ifstream(font, std::ios::binary).rdbuf();
  platform::queue_modal_answer({1, {}, copy});
  Unit1::Form1->N63Click(nullptr);
  EXPECT_TRUE(FileExists(AnsiString(dir.filePath("letters/65.bmp").toStdString())));
  EXPECT_TRUE(FileExists(AnsiString(dir.filePath("letters/0.bmp").toStdString())));
  const std::string packed = dir.filePath("packed.mlf").toStdString();
  // The answers are used in the order they were queued: a letter of the folder to pack, the name
  // of the new font, then the extra width window.
  platform::queue_modal_answer({1, {}, dir.filePath("letters/65.bmp").toStdString()});
  platform::queue_modal_answer({1, {}, packed});
  platform::queue_modal_result(mrOk);   // the extra width as it was
  Unit1::Form1->N64Click(nullptr);
  // Equality byte by byte covers the widths, the rows and the closing record with its extra width
  // at once.
  EXPECT_EQ(file_bytes(packed), file_bytes(font));
  mlfont::UnloadMLF();
}

}  // namespace
