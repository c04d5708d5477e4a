// MLF font files: the record walk, damaged files, and the conversion from the font text source.
#include "text/mlf_format.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "text/font_source_file.h"
#include "text/form25.h"
#include "text/mlf_test_font.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace {
using mlf_test::kFont;

// Takes its bytes by value, so the shared kFont stays as it is for the other tests.
Bytes with(Bytes b, std::initializer_list<std::uint8_t> tail) {
  b.insert(b.end(), tail);
  return b;
}
}  // namespace

TEST(MlfIndex, WalksRecordsAndReadsTheExtraWidth) {
  const text::MlfIndex idx = text::read_mlf_index(kFont);
  ASSERT_EQ(idx.error, text::MlfReadError::None);
  EXPECT_EQ(idx.height, 3);
  // The closing record holds an extra width of 2; the index gives it negated.
  EXPECT_EQ(idx.horint, -2);
  // The first record follows the two height bytes. With 6 header bytes and three rows of one word
  // it takes 12 bytes, so the next one starts at 14.
  EXPECT_EQ(idx.offsets['A'], 2);
  EXPECT_EQ(idx.offsets[0], 14);   // the closing record is a glyph of code 0
  // Offset 0 means there is no glyph: the height word lies there, so no record can start at it.
  EXPECT_EQ(idx.offsets['B'], 0);

  text::MlfGlyph g;
  ASSERT_TRUE(text::mlf_glyph(kFont, idx.offsets, idx.height, 'A', g));
  EXPECT_EQ(g.width, 3);
  EXPECT_EQ(g.words_per_row, 1);
  // Row 2 is the last of the three, drawn as 111: 1 + 2 + 4 is 7.
  EXPECT_EQ(text::mlf_row_word(kFont, g, 2, 0), 7);
  EXPECT_FALSE(text::mlf_glyph(kFont, idx.offsets, idx.height, 'B', g));
}

TEST(MlfIndex, FontsWithoutClosingRecordOrGlyphs) {
  const text::MlfIndex only_height = text::read_mlf_index(Bytes{0x07, 0x00});
  EXPECT_EQ(only_height.error, text::MlfReadError::None);
  EXPECT_EQ(only_height.height, 7);
  for (const auto off : only_height.offsets) EXPECT_EQ(off, 0);

  // 14 bytes are the height word and the whole record of 'A', so the file ends cleanly between two
  // records and that is no damage.
  const Bytes no_close(kFont.begin(), kFont.begin() + 14);
  const text::MlfIndex idx = text::read_mlf_index(no_close);
  EXPECT_EQ(idx.error, text::MlfReadError::None);
  EXPECT_EQ(idx.horint, 0);
  EXPECT_EQ(idx.offsets[0], 0);
}

TEST(MlfIndex, LaterRecordWithSameLowByteWins) {
  // Code 0x141 shares the low byte of 'A'; height 1 keeps the records short.
  const Bytes f = {0x01, 0x00, 0x41, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00,
                   0x41, 0x01, 0x02, 0x00, 0x01, 0x00, 0x03, 0x00};
  const text::MlfIndex idx = text::read_mlf_index(f);
  ASSERT_EQ(idx.error, text::MlfReadError::None);
  // The first record takes 6 + 2 bytes from offset 2, so the second starts at 10. The table has
  // one place for each low byte, and 0x141 replaces 'A' in it.
  EXPECT_EQ(idx.offsets['A'], 10);
  EXPECT_EQ(idx.horint, 0);   // code 0x141 is not a closing record
}

// A file without its height word is no font; a record that does not fit ends the walk, and the
// records before it stay indexed.
TEST(MlfIndex, DamagedFilesKeepTheRecordsBeforeTheDamage) {
  // The fields a and closing are the offsets expected for 'A' and for code 0, with 0 for a record
  // that must not be indexed.
  struct Row { const char* what; Bytes file; text::MlfReadError err; std::int32_t a, closing; int horint; };
  // In this table none stands for NoHeight, not for MlfReadError::None: every row here expects an
  // error.
  const auto none = text::MlfReadError::NoHeight, cut = text::MlfReadError::TruncatedRecord;
  // In "rows cut" the record of 'A' would need 14 bytes of file and has 12. In "closing record
  // cut" one byte is missing at the end, so 'A' stays at 2 but the extra width is not taken. "huge
  // rows" asks for 65535 * 65535 words, about 8.6 billion bytes, more than 32 bits can count.
  const Row rows[] = {
      {"empty", {}, none, 0, 0, 0},
      {"half a height word", {0x03}, none, 0, 0, 0},
      {"record header cut", {0x03, 0x00, 0x41, 0x00, 0x03}, cut, 0, 0, 0},
      {"rows cut", Bytes(kFont.begin(), kFont.begin() + 12), cut, 0, 0, 0},
      {"closing record cut", Bytes(kFont.begin(), kFont.end() - 1), cut, 2, 0, 0},
      {"three stray bytes", with(kFont, {0x41, 0x00, 0x01}), cut, 2, 14, -2},
      {"a record too long after the font", with(kFont, {0x42, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01}), cut, 2, 14, -2},
      {"huge rows", {0xFF, 0xFF, 0x41, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}, cut, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const text::MlfIndex idx = text::read_mlf_index(r.file);
    EXPECT_EQ(idx.error, r.err);
    EXPECT_EQ(idx.offsets['A'], r.a);
    EXPECT_EQ(idx.offsets[0], r.closing);
    EXPECT_EQ(idx.horint, r.horint);
    int indexed = 0;
    for (const auto off : idx.offsets) indexed += off != 0;
    // Counts the whole table, so a damaged record that slipped in under another code, such as the
    // 'B' of the overlong one, fails too.
    EXPECT_EQ(indexed, (r.a != 0) + (r.closing != 0));
    text::MlfGlyph g;
    // Looking a glyph up must agree with the index: 'A' is found in a damaged file whenever its
    // record came before the damage.
    EXPECT_EQ(text::mlf_glyph(r.file, idx.offsets, idx.height, 'A', g), r.a != 0);
  }
}

TEST(MlfIndex, OneOrTwoBytesAfterTheLastRecordAreIgnored) {
  const text::MlfIndex plain = text::read_mlf_index(kFont);
  // Up to two bytes are let pass even when they look like the code of 'A'; three are already
  // damage, as the table of damaged files shows.
  for (const Bytes& f : {with(kFont, {0x00}), with(kFont, {0x41, 0x00})}) {
    SCOPED_TRACE(f.size());
    const text::MlfIndex idx = text::read_mlf_index(f);
    ASSERT_EQ(idx.error, text::MlfReadError::None);
    EXPECT_EQ(idx.height, plain.height);
    EXPECT_EQ(idx.horint, plain.horint);
    EXPECT_EQ(idx.offsets, plain.offsets);
  }
}

TEST(MlfIndex, ClosingRecordWithoutRowsGivesNoInterval) {
  // Height 0: the closing record has no first row to read the extra width from.
  const Bytes f = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x01, 0x00, 0x41, 0x00, 0x01, 0x00, 0x01, 0x00};
  const text::MlfIndex idx = text::read_mlf_index(f);
  ASSERT_EQ(idx.error, text::MlfReadError::None);
  EXPECT_EQ(idx.horint, 0);
  // With height 0 a record is its 6 header bytes alone, so 'A' follows the closing record at 2 +
  // 6.
  EXPECT_EQ(idx.offsets['A'], 8);
}

// The first character counts 1 and each further place doubles, so a single 1 in place 16 gives
// 32768. A character other than 1 counts as 0 but keeps its place: "1x1" is 1 + 4.
TEST(SourceRowWord, BitsFromTheLeft) {
  struct Row { const char* piece; int word; };
  const Row rows[] = {{"1", 1}, {"11", 3}, {"0000000000000001", 32768}, {"", 0}, {"1x1", 5},
                      {"1111111111111111", 65535}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.piece);
    EXPECT_EQ(text::source_row_word(r.piece), r.word);
  }
}

TEST(FontSource, ConvertsToTheFontFile) {
  // The closing block carries the byte-swapped extra width 2: bit 9 is position 10.
  const std::string src =
      "SS32\r\nFS255\r\nGY3\r\n"
      "SN65\r\n101\r\n010\r\n111\r\n"
      "SN0\r\n0000000001000000\r\n0000000000000000\r\n0000000000000000\r\n";
  const text::SourceConversion c = text::font_source_to_mlf(src);
  ASSERT_TRUE(c.ok) << c.error;
  // The rows 101, 010 and 111 become the words 5, 2 and 7. Bit 9 of the closing row is the word
  // 0x0200, stored as the bytes 00 02, which read high byte first give the extra width 2.
  EXPECT_EQ(c.mlf, kFont);
}

TEST(FontSource, SeventeenColumnsTakeTwoWords) {
  const std::string src = "SS32\r\nFS255\r\nGY1\r\nSN33\r\n10000000000000001\r\n";
  const text::SourceConversion c = text::font_source_to_mlf(src);
  ASSERT_TRUE(c.ok) << c.error;
  // The width is 0x11 and each row has two words. Column 17 starts the second word, so it is bit 0
  // there and both words are 1.
  EXPECT_EQ(c.mlf, (Bytes{0x01, 0x00, 0x21, 0x00, 0x11, 0x00, 0x02, 0x00, 0x01, 0x00, 0x01, 0x00}));
}

TEST(FontSource, MalformedSourcesAreRefused) {
  struct Row { const char* what; std::string src; };
  const Row rows[] = {
      {"no height line", "SS32\r\nFS255\r\n"},
      {"height not a number", "SS32\r\nFS255\r\nGYx\r\n"},
      {"height zero", "SS32\r\nFS255\r\nGY0\r\nSN65\r\n"},
      {"block ends early", "SS32\r\nFS255\r\nGY3\r\nSN65\r\n101\r\n010\r\n"},
      {"next block starts early", "SS32\r\nFS255\r\nGY2\r\nSN65\r\n10\r\nSN66\r\n11\r\n11\r\n"},
      {"rows of different widths", "SS32\r\nFS255\r\nGY2\r\nSN65\r\n10\r\n101\r\n"},
      {"code not a number", "SS32\r\nFS255\r\nGY1\r\nSNab\r\n1\r\n"},
  };
  // A source with any of these faults is refused as a whole, and the refusal must carry a text
  // that says why.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const text::SourceConversion c = text::font_source_to_mlf(r.src);
    EXPECT_FALSE(c.ok);
    EXPECT_FALSE(c.error.empty());
  }
}

TEST(FontSource, ConvertedFontReadsBack) {
  // Round trip through the reader: lines other than "SN" blocks between blocks are skipped.
  const std::string src = "SS32\nFS255\nGY2\nSN49\n1\n1\nnote\nSN50\n11\n01\n";
  const text::SourceConversion c = text::font_source_to_mlf(src);
  ASSERT_TRUE(c.ok) << c.error;
  const text::MlfIndex idx = text::read_mlf_index(c.mlf);
  ASSERT_EQ(idx.error, text::MlfReadError::None);
  text::MlfGlyph g;
  ASSERT_TRUE(text::mlf_glyph(c.mlf, idx.offsets, idx.height, '2', g));
  EXPECT_EQ(g.width, 2);
  // Row 1 of code 50, the digit '2', is "01": the second place from the left counts 2.
  EXPECT_EQ(text::mlf_row_word(c.mlf, g, 1, 0), 2);
}

namespace {
// Reads without any change to the bytes; a missing file gives an empty string.
std::string slurp(const QString& path) {
  std::ifstream f(path.toStdString(), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
// Replaces what the file held. The stream is a temporary, so the file is written out and closed
// before the next statement reads it.
void spit(const QString& path, const std::string& s) { std::ofstream(path.toStdString(), std::ios::binary) << s; }
}  // namespace

TEST(FontSourceFile, WritesTheFontAndDeletesTheSource) {
  QTemporaryDir dir;
  // The converter is given only the font's path and looks for the source under this fixed name in
  // the same folder.
  const QString src = dir.filePath("~~~~~.tmp"), font = dir.filePath("f.mlf");
  spit(src, "SS32\r\nFS255\r\nGY3\r\nSN65\r\n101\r\n010\r\n111\r\n"
            "SN0\r\n0000000001000000\r\n0000000000000000\r\n0000000000000000\r\n");
  // An older font is there first, to show that it is replaced and not appended to.
  spit(font, "old");
  text::convert_font_source_file(AnsiString(font.toStdString()));
  EXPECT_EQ(slurp(font), std::string(kFont.begin(), kFont.end()));
  EXPECT_FALSE(QFile::exists(src));
}

TEST(FontSourceFile, FailuresKeepTheFiles) {
  QTemporaryDir dir;
  const QString src = dir.filePath("~~~~~.tmp"), font = dir.filePath("f.mlf");
  spit(font, "old");
  EXPECT_THROW(text::convert_font_source_file(AnsiString(font.toStdString())), EInOutError);   // no source
  // The block promises three rows and has one, so this failure comes from the conversion, after
  // the source has been read.
  spit(src, "SS32\r\nFS255\r\nGY3\r\nSN65\r\n101\r\n");
  EXPECT_THROW(text::convert_font_source_file(AnsiString(font.toStdString())), EInOutError);   // short block
  EXPECT_TRUE(QFile::exists(src));
  // Both failures must come before the font is opened for writing, or the old font would be lost.
  // The source also stays, so nothing is deleted without a finished font.
  EXPECT_EQ(slurp(font), "old");
}

TEST(FontSourceFile, FontCreatorRoutines) {
  // The form is made without an owner and is not shown; the routines below work on their arguments
  // alone.
  TForm25 form(nullptr);
  QTemporaryDir dir;
  // Three times "01" gives the row 010101, six columns with the bits 1, 3 and 5 set: 2 + 8 + 32 is
  // 42, the 0x2A expected below.
  spit(dir.filePath("~~~~~.tmp"), "SS32\r\nFS255\r\nGY1\r\nSN33\r\n" + form.Dup("01", 3).str() + "\r\n");
  form.ReCreator(AnsiString(dir.filePath("g.mlf").toStdString()));
  // The length is given because the font contains zero bytes, and a string made from the bare
  // literal would end at the first one.
  EXPECT_EQ(slurp(dir.filePath("g.mlf")), std::string("\x01\x00\x21\x00\x06\x00\x01\x00\x2A\x00", 10));
  EXPECT_EQ(form.GetInt("0000000000000001"), 32768);
  EXPECT_EQ(form.GetInt("11"), 3);
  // A count of zero or below gives an empty text instead of an error.
  EXPECT_EQ(form.Dup("ab", 0), "");
  EXPECT_EQ(form.Dup("ab", -2), "");
}
