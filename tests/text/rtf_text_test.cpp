// Generated rich text: the byte encodings of both dialects, the charmaps, the DOS import, the
// ASCII-art methods, the OEM save replacements and FastSR. Checked by reading the RTF back.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/rtf.h"
#include "text/fast_sr.h"
#include "text/rtf_text.h"

namespace {
using text::Dialect;

// Reads generated RTF back as one string per paragraph, joining its runs so that changes of
// formatting don't matter. The read is checked with EXPECT because ASSERT needs a function
// returning void; after a failure the caller still gets whatever was parsed.
std::vector<std::u32string> lines_of(const std::string& file) {
  rtf::Document d;
  EXPECT_TRUE(rtf::read(file, d));
  std::vector<std::u32string> out;
  for (const rtf::Paragraph& p : d.paragraphs) {
    std::u32string s;
    for (const rtf::Run& r : p.runs) s += r.text;
    out.push_back(s);
  }
  return out;
}

TEST(RtfText, ByteEncodingsOfBothDialects) {
  struct Case { unsigned char b; const char* oem; const char* uni; };
  for (const Case c : {Case{0, "", ""}, Case{10, "", ""}, Case{255, "", ""}, Case{9, "\\tab ", "\\tab "},
                       Case{13, "\\par ", "\\par "}, Case{7, "\\'07", "\\bullet "}, Case{'A', "\\'41", "A"},
                       Case{92, "\\'5C", "\\\\"}, Case{123, "\\'7B", "\\{"}, Case{125, "\\'7D", "\\}"},
                       Case{128, "\\'80", "\\'C0"}, Case{175, "\\'AF", "\\'EF"}, Case{224, "\\'E0", "\\'F0"},
                       Case{176, "\\'B0", "\\u9617?"}, Case{196, "\\'C4", "\\u9472?"}, Case{219, "\\'DB", "\\u9608?"},
                       Case{1, "\\'01", "\\u9786?"}, Case{20, "\\'14", "\\'b6"}, Case{21, "\\'15", "\\'a7"},
                       Case{127, "\\'7F", "\\u8962?"}, Case{240, "\\'F0", "\\'a8"}, Case{249, "\\'F9", "\\u8729?"},
                       Case{252, "\\'FC", "\\'b9"}, Case{254, "\\'FE", "\\u9632?"}}) {
    // The cast makes a failure print the byte's number instead of a raw character.
    EXPECT_EQ(text::byte_to_old_rtf(c.b), c.oem) << int(c.b);
    EXPECT_EQ(text::byte_to_new_rtf(c.b), c.uni) << int(c.b);
  }
}

TEST(RtfText, DosImportInBothDialects) {
  // The length is given because the bytes include a 0, which would otherwise end the string early.
  // They also cover CR LF, a lone CR and a lone LF: CR ends a line, LF adds nothing.
  const std::string bytes("\x8F\xE0\xA8\xA2\xA5\xE2\x09\xAC\xA8\xE0\x0D\x0A\x41\x0D\x42\x0A\x00\xFF", 18);
  for (const Dialect d : {Dialect::oem, Dialect::unicode}) {
    const auto lines = lines_of(text::dos_text_rtf(bytes, d));
    ASSERT_GE(lines.size(), 3u);
    // The tab comes after six letters, so two blanks fill up to column 8.
    EXPECT_EQ(lines[0], U"Привет  мир");
    EXPECT_EQ(lines[1], U"A");
    EXPECT_EQ(lines[2], U"B");
    // The number of closing paragraphs is left open, but they must be empty: the last bytes 0A, 00
    // and FF produce no text.
    for (std::size_t i = 3; i < lines.size(); ++i) EXPECT_EQ(lines[i], U"");
  }
  // A tab at column 5 gives three blanks, one at column 8 eight.
  EXPECT_EQ(lines_of(text::dos_text_rtf("abcde\tX\r\nabcdefgh\tY", Dialect::unicode))[0], U"abcde   X");
  EXPECT_EQ(lines_of(text::dos_text_rtf("abcde\tX\r\nabcdefgh\tY", Dialect::unicode))[1], U"abcdefgh        Y");
  // The bullet of byte 7 stays before the letter that follows it.
  EXPECT_EQ(lines_of(text::dos_text_rtf("\x07" "a", Dialect::unicode))[0], U"•a");
}

TEST(RtfText, UnicodeTableHas2047LinesOf32) {
  const auto lines = lines_of(text::unicode_table_rtf());
  ASSERT_EQ(lines.size(), 2048u);   // the empty first line, then the table
  EXPECT_EQ(lines[0], U"");
  for (std::size_t k = 1; k < lines.size(); ++k) ASSERT_EQ(lines[k].size(), 32u) << k;
  EXPECT_EQ(lines[1].front(), U' ');
  EXPECT_EQ(lines[2047].front(), U'\uFFE0');
  EXPECT_EQ(lines[2047].back(), U'\uFFFF');
  EXPECT_NE(text::unicode_table_rtf().find("\\u65535?"), std::string::npos);
}

TEST(RtfText, TemplatesShowTheSamplerAndTheBytes) {
  const auto oem = lines_of(text::template_rtf(Dialect::oem));
  const auto uni = lines_of(text::template_rtf(Dialect::unicode));
  ASSERT_EQ(oem.size(), 30u);
  ASSERT_EQ(uni.size(), 31u);
  for (const auto* l : {&oem, &uni}) {
    EXPECT_EQ((*l)[1], U"┌ ┬ ┐     ╒ ╤ ╕");
    EXPECT_EQ((*l)[6], U"  ─         ═");
    EXPECT_EQ((*l)[15], U" !\"#$%&'()*+,-./");
    EXPECT_EQ((*l)[21], U"АБВГДЕЖЗИЙКЛМНОП");
    EXPECT_EQ((*l)[28], U"ЁёЄєЇїЎў°∙·√№¤■ ");
  }
  // Byte 7F reads back as nothing in the OEM template but as a house sign in the other.
  EXPECT_EQ(oem[20], U"pqrstuvwxyz{|}~");
  EXPECT_EQ(uni[20], U"pqrstuvwxyz{|}~⌂");
  // Bytes 08 to 0D appear here as their pictures, although the import turns 09 and 0D into a tab
  // and a paragraph and drops 0A.
  EXPECT_EQ(uni[13].substr(8, 6), U"◘○◙♂♀♪");
  for (const std::size_t i : {9u, 10u, 13u}) EXPECT_EQ(oem[13][i], U' ') << i;   // 09, 0A and 0D as blanks
}

// The values run row by row, so v must hold w * h of them.
text::Grid grid(int w, int h, std::vector<int> v) { return text::Grid{w, h, std::move(v)}; }

TEST(RtfText, AsciiArtMethods) {
  // Replaces the random source with a constant 0, which makes the methods that draw random numbers
  // repeatable.
  const auto none = [](int) { return 0; };
  // The top two rows black of a 4 x 4 picture: full blocks over blanks.
  std::vector<std::uint32_t> pic(16, 0xFFFFFF);
  for (int i = 0; i < 8; ++i) pic[std::size_t(i)] = 0;
  // With element size 1 each pixel becomes one grid cell; the callback returns the start of
  // picture row y.
  const text::Grid g = text::brightness_grid(4, 4, 1, [&](int y) { return pic.data() + 4 * y; });
  const auto rows = text::ascii_art_rows(g, 0, none);
  // Method 0 puts two grid rows into one text row, so four rows give two.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(lines_of(text::rows_rtf(rows, Dialect::unicode))[0], U"████");
  EXPECT_EQ(lines_of(text::rows_rtf(rows, Dialect::unicode))[1], U"    ");
  // Uniform greys: 200 is blank in both template methods, 100 is all ink.
  for (const int v : {200, 100}) {
    // Unlike method 0, methods 6 and 7 give one text row for each grid row, hence two strings from
    // a height of 2.
    const text::Grid u = grid(3, 2, std::vector<int>(6, v));
    EXPECT_EQ(text::ascii_art_rows(u, 6, none), std::vector<std::string>(2, v == 200 ? "   " : "|||"));
    EXPECT_EQ(text::ascii_art_rows(u, 7, none), std::vector<std::string>(2, std::string(3, v == 200 ? ' ' : '\xDB')));
  }
  // Together with the next check this fixes the threshold of method 6: 128 is blank, 127 is ink.
  EXPECT_EQ(text::ascii_art_rows(grid(1, 1, {128}), 6, none), std::vector<std::string>{" "});
  EXPECT_EQ(text::ascii_art_rows(grid(1, 1, {127}), 6, none), std::vector<std::string>{"|"});
  // Levels of method 2, two characters a pixel; method 5 mixes halves and levels.
  EXPECT_EQ(text::ascii_art_rows(grid(5, 1, {50, 51, 102, 153, 204}), 2, none),
            std::vector<std::string>{"\xDB\xDB\xB2\xB2\xB1\xB1\xB0\xB0  "});
  // Columns are read as pairs of top and bottom: 255 over 0 gives the lower half block, 0 over 255
  // the upper half, and 120 over 120 a shade, as the two are equal.
  EXPECT_EQ(text::ascii_art_rows(grid(3, 2, {255, 0, 120, 0, 255, 120}), 5, none),
            std::vector<std::string>{"\xDC\xDF\xB1"});
  // A one-row grid gives no rows in the paired methods; an element larger than the picture an empty grid.
  EXPECT_TRUE(text::ascii_art_rows(grid(3, 1, {0, 0, 0}), 0, none).empty());
  EXPECT_EQ(text::brightness_grid(4, 4, 5, [&](int y) { return pic.data() + 4 * y; }).height, 0);
  EXPECT_TRUE(text::ascii_art_rows(text::brightness_grid(4, 4, 5, [&](int y) { return pic.data() + 4 * y; }), 7, none).empty());
  // The random methods draw: below always 0 makes everything light.
  EXPECT_EQ(text::ascii_art_rows(grid(2, 2, {10, 10, 10, 10}), 1, none), std::vector<std::string>{"  "});
  // A draw of 0 also lightens method 3: 70 comes out as B1, the shade method 2 gives for the
  // brighter 102.
  EXPECT_EQ(text::ascii_art_rows(grid(1, 1, {70}), 3, none), std::vector<std::string>{"\xB1\xB1"});
}

TEST(RtfText, OemSaveReplacementsKeepEscapedBackslashes) {
  // A blank that ends a control word goes with it, since \'96 needs no delimiter and the blank
  // would become text. A doubled backslash is one unit: \\emdash stays as it is, while in
  // \\\bullet the third backslash starts a real control word.
  const std::string in = "a\\ldblquote b\\rdblquote\\bullet \\endash x\\emdash\\lquote\\rquote "
                         "\\\\emdash \\\\\\bullet y";
  EXPECT_EQ(text::oem_save_replacements(in),
            "a\\'93b\\'94\\'95\\'96x\\'97\\'91\\'92\\\\emdash \\\\\\'95y");
}

TEST(RtfText, FastSRCases) {
  struct Case { const char* s; const char* from; const char* to; int flags; const char* want; };
  // An empty search string changes nothing, and without rfReplaceAll just the first match is
  // replaced. Matches are taken from the left without overlap, so "aaa" gives "ba" and not "ab".
  // Inserted text is not searched again, or replacing "a" by "aa" would never end.
  for (const Case c : {Case{"abc", "", "x", rfReplaceAll, "abc"}, Case{"", "a", "x", rfReplaceAll, ""},
                       Case{"aXaXa", "a", "bb", 0, "bbXaXa"}, Case{"aXaXa", "a", "bb", rfReplaceAll, "bbXbbXbb"},
                       Case{"aaa", "aa", "b", rfReplaceAll, "ba"}, Case{"AbAB", "ab", "-", rfReplaceAll | rfIgnoreCase, "--"},
                       Case{"AbAB", "ab", "-", rfReplaceAll, "AbAB"}, Case{"ПриВЕТ привет", "привет", "x", rfReplaceAll | rfIgnoreCase, "x x"},
                       Case{"aa", "a", "aa", rfReplaceAll, "aaaa"}})
    EXPECT_EQ(Lg2::FastSR(AnsiString::FromUtf8(c.s), AnsiString::FromUtf8(c.from), AnsiString::FromUtf8(c.to), c.flags),
              AnsiString::FromUtf8(c.want)) << c.s << " " << c.from;
}

}  // namespace
