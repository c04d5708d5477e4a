// RTF reader and writer: the two dialect headers, round trips of every format, bad input, and
// files checked against other programs (unrtf reads ours, pandoc writes one for us).
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/rtf.h"

namespace {

// Feeds RTF text to rtf::read and documents to rtf::write, and compares paragraphs, runs and
// formats. Reader tests put a short body after a header and look at the text, which text_of joins
// with a newline between paragraphs. Writer tests read the output back and expect the same runs,
// or search it for exact escapes. The last two tests use outside programs as judges: unrtf has to
// show the text of a file written here, and a file made by pandoc has to load with its bold and
// italic runs.
std::u32string text_of(const rtf::Document& d) {
  std::u32string s;
  for (std::size_t i = 0; i < d.paragraphs.size(); ++i) {
    if (i) s += U'\n';
    for (const rtf::Run& r : d.paragraphs[i].runs) s += r.text;
  }
  return s;
}

// A failed read is recorded with the reader's message, but the test goes on: gtest's ASSERT macros
// cannot be used in a function that returns a value.
rtf::Document read_ok(const std::string& in) {
  rtf::Document d;
  std::string error;
  EXPECT_TRUE(rtf::read(in, d, &error)) << error;
  return d;
}

// The header leaves its outer group open, so each test adds a body and the closing brace. It ends
// by choosing font 4, Terminal with character set 255, at 26 half-points; the last space ends the
// control word and is not text.
const std::string kOemHeader =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fmodern\\fcharset204{\\*\\fname Courier New;}Courier New Cyr;}{\\f3\\fswiss\\fcharset204 Tahoma;}"
    "{\\f4\\fswiss\\fcharset255 Terminal;}{\\f5\\fswiss\\fcharset1 Tahoma;}{\\f6\\fswiss\\fcharset1 Tahoma;}"
    "{\\f7\\fmodern\\fcharset204{\\*\\fname Courier New;}Courier New Cyr;}{\\f8\\fswiss\\fcharset1 MS Sans Serif;}}"
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green128\\blue0;\\red0\\green0\\blue128;\\red128\\green0\\blue128;}"
    "\\deflang1033\\pard\\plain\\f4\\fs26\\cf0 ";
const std::string kUnicodeHeader =
    "{\\rtf1\\fbidis\\ansi\\ansicpg1251\\deff0\\deflang1049\\deflangfe1049{\\fonttbl{\\f0\\fmodern\\fprq1"
    "\\fcharset204{\\*\\fname Courier New;}Courier New CYR;}}\r{\\colortbl ;\\red0\\green0\\blue0;}\r"
    "\\viewkind4\\uc1\\pard\\ltrpar\\nowidctlpar\\cf1\\lang1033\\f0\\fs26 ";

TEST(RtfRead, OemDialectShowsBoxDrawingInTerminal) {
  // In character set 255 the bytes da, c4 and bf are box corners and a line, and 8f is a Cyrillic
  // letter. The final \par ends the second paragraph and does not open a third.
  const rtf::Document d = read_ok(kOemHeader + "\\'da\\'c4\\'bf\\par \\'b3 A\\'8f\\par }");
  ASSERT_EQ(d.paragraphs.size(), 2u);
  EXPECT_EQ(text_of(d), U"┌─┐\n│ AП");
  const rtf::CharFormat& f = d.paragraphs[0].runs[0].format;
  EXPECT_EQ(f.font, "Terminal");
  EXPECT_EQ(f.charset, 255);
  EXPECT_EQ(f.half_points, 26);
  EXPECT_FALSE(f.has_colour);   // cf0: the automatic colour
}

TEST(RtfRead, UnicodeDialectReadsEscapesInCourierNew) {
  const rtf::Document d =
      read_ok(kUnicodeHeader + "\\u9617?\\'b8\\u65535?\\u-3?x\\\\\\{\\}\\bullet a\\par\r\n}");
  EXPECT_EQ(text_of(d), U"░ё\uFFFF\uFFFDx\\{}•a");
  // The name comes from the \fname group inside the font entry, not from "Courier New CYR" after
  // it.
  EXPECT_EQ(d.paragraphs[0].runs[0].format.font, "Courier New");
  EXPECT_EQ(d.paragraphs[0].runs[0].format.charset, 204);
  // The colour is black, value 0, so has_colour is what tells it from the automatic colour.
  EXPECT_TRUE(d.paragraphs[0].runs[0].format.has_colour);
}

TEST(RtfRead, ControlWordsSymbolsAndDestinations) {
  struct Case { const char* body; std::u32string text; };
  const Case cases[] = {
      {"{\\*\\unknown skipped}kept", U"kept"},
      {"{\\info{\\title t}}a\\tab b", U"a\tb"},
      {"\\lquote\\rquote\\ldblquote\\rdblquote\\endash\\emdash", U"‘’“”–—"},
      {"a\\~b\\-c\\_d", U"a\u00A0bc\u2011d"},
      {"\\uc2\\u1046 xyz", U"Жz"},
      {"\\uc0\\u1046 z", U"Жz"},
      {"\\ansicpg1251 \\uc1\\u1046\\'c6z", U"Жz"},   // the fallback is an escaped byte
      {"\\uc2\\u1046\\'c6\\'c6z", U"Жz"},
      {"\\uc2\\u1046\\'c6?z", U"Жz"},
      {"\\u-10179?\\u-8993?", U"\U0001F4DF"},
      {"line\\line next", U"line\nnext"},
      {"{\\b bold}\\'e9", U"boldй"},   // ansicpg of the document: 1251
      {"a\\'", U"a"},                  // truncated escape
      {"a\\u", U"a"},
      {"a\\fs99999999999999999999 b", U"ab"},
      {"a}}}}b", U"a"},                // the closing brace ends the document
      {"{{{a", U"a"},                  // missing braces: what was read stays
  };
  for (const Case& c : cases) {
    // This header names neither fonts nor a code page, so bytes are read with the reader's
    // defaults. One brace is added to every body, including those that are already unbalanced.
    const rtf::Document d = read_ok(std::string("{\\rtf1\\ansi ") + c.body + "}");
    EXPECT_EQ(text_of(d), c.text) << c.body;
  }
}

TEST(RtfRead, BadInputErrorsOrLoadsWhatItCan) {
  rtf::Document d;
  std::string error;
  EXPECT_FALSE(rtf::read("plain text", d, &error));
  // Nesting this deep is refused with an error, and the document stays empty.
  EXPECT_FALSE(rtf::read("{\\rtf1 " + std::string(100000, '{') + "x", d, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(d.paragraphs.empty());
  // Numbers beyond the int range, a font that does not exist and a byte escape without hex digits
  // do not fail the read; the one real character still arrives.
  EXPECT_TRUE(rtf::read("{\\rtf1 \\fs-2147483649 \\cf99999999999 \\f-5 x\\'zz}", d, &error));
  EXPECT_EQ(text_of(d), U"x");
  EXPECT_TRUE(rtf::read("{\\rtf", d, &error));
}

// A negative colour means automatic. Its value is then stored as 0, so two automatic formats
// compare equal.
rtf::CharFormat format(const char* font, int charset, int hp, bool b, bool i, bool u, bool s, int colour,
                       rtf::Script script) {
  rtf::CharFormat f;
  f.font = font;
  f.charset = charset;
  f.half_points = hp;
  f.bold = b;
  f.italic = i;
  f.underline = u;
  f.strike = s;
  f.has_colour = colour >= 0;
  f.colour = colour >= 0 ? std::uint32_t(colour) : 0;
  f.script = script;
  return f;
}

TEST(RtfWrite, RoundTripKeepsEveryRunFormat) {
  using S = rtf::Script;
  std::vector<rtf::Document> docs;
  {
    rtf::Document d;
    d.paragraphs.push_back({rtf::Align::left, {{U"Plain ", format("Tahoma", 1, 16, false, false, false, false, -1, S::normal)},
                                               {U"bold", format("Tahoma", 1, 16, true, false, false, false, -1, S::normal)}}});
    // Braces and the backslash are RTF syntax and have to be escaped to survive. The size of 25
    // half-points, 12.5 points, checks that odd sizes are not rounded.
    d.paragraphs.push_back({rtf::Align::centre, {{U"Привет { } \\ ё", format("Times New Roman", 204, 25, false, true, true, true, 0x0000FF, S::normal)}}});
    d.paragraphs.push_back({rtf::Align::right, {{U"x", format("Arial", 0, 20, false, false, false, false, 0x123456, S::normal)},
                                                {U"2", format("Arial", 0, 20, false, false, false, false, 0x123456, S::super)},
                                                {U"i", format("Arial", 0, 20, false, false, false, false, 0x123456, S::sub)}}});
    docs.push_back(d);
  }
  {
    rtf::Document d;   // OEM bytes, Greek, Polish, and characters no code page of the run holds
    d.paragraphs.push_back({rtf::Align::left, {{U"░▒▓█ Ж", format("Terminal", 255, 26, false, false, false, false, -1, S::normal)}}});
    d.paragraphs.push_back({rtf::Align::left, {{U"Ωμέγα", format("Arial", 161, 24, false, false, false, false, -1, S::normal)}}});
    d.paragraphs.push_back({rtf::Align::left, {{U"Łódź 漢字 \U0001F600 “q” •–—\t‘’", format("Arial", 238, 24, true, true, false, false, -1, S::normal)}}});
    d.paragraphs.push_back({rtf::Align::left, {}});
    docs.push_back(d);
  }
  for (const rtf::Document& d : docs) {
    const std::string file = rtf::write(d);
    // The first "\n" must directly follow a "\r". A file without line breaks fails as well,
    // because npos is not equal to npos + 1.
    EXPECT_EQ(file.find('\n'), file.find("\r\n") + 1);
    const rtf::Document back = read_ok(file);
    ASSERT_EQ(back.paragraphs.size(), d.paragraphs.size()) << file;
    for (std::size_t p = 0; p < d.paragraphs.size(); ++p) {
      EXPECT_EQ(back.paragraphs[p].align, d.paragraphs[p].align);
      // Equal counts also show that neighbouring runs were neither merged nor split, and they keep
      // the indexing below in range.
      ASSERT_EQ(back.paragraphs[p].runs.size(), d.paragraphs[p].runs.size()) << file;
      for (std::size_t r = 0; r < d.paragraphs[p].runs.size(); ++r) {
        EXPECT_EQ(back.paragraphs[p].runs[r].text, d.paragraphs[p].runs[r].text);
        EXPECT_EQ(back.paragraphs[p].runs[r].format, d.paragraphs[p].runs[r].format) << file;
      }
    }
  }
}

TEST(RtfWrite, EscapesWhereTheCodePageHoldsTheCharacterAndWordsForTheSeven) {
  rtf::Document d;
  d.paragraphs.push_back({rtf::Align::left, {{U"ёÿ“”•–—‘’", format("Tahoma", 1, 16, false, false, false, false, -1, rtf::Script::normal)}}});
  const std::string f = rtf::write(d);
  EXPECT_NE(f.find("\\'b8\\u255?\\ldblquote \\rdblquote \\bullet \\endash \\emdash \\lquote \\rquote "),
            std::string::npos) << f;
}

// Runs a program to its end and returns its standard output. If it does not start, the test fails
// with a message and the result is empty.
std::string run_tool(const QString& program, const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(10000)) {
    ADD_FAILURE() << program.toStdString() << " is missing (scripts/deps installs it)";
    return {};
  }
  if (!input.isEmpty()) p.write(input);
  // Closing the input gives the program its end of file; one that reads standard input to the end
  // would otherwise wait until the timeout.
  p.closeWriteChannel();
  p.waitForFinished(60000);
  return p.readAllStandardOutput().toStdString();
}

// unrtf's text mode knows no code pages; its HTML mode does. Tags stripped, entities decoded.
std::string unrtf_text(const QString& path) {
  const std::string html = run_tool("unrtf", {"--html", "--nopict", path});
  return run_tool("python3", {"-c", "import html,re,sys; s=sys.stdin.read(); s=s[s.find('<body'):]; "
                                    "s=re.sub(r'<br>', chr(10), s); print(html.unescape(re.sub(r'<[^>]*>', '', s)))"},
                  QByteArray::fromStdString(html));
}

TEST(RtfOracle, UnrtfReadsOurTextAsWritten) {
  QTemporaryDir dir;
  rtf::Document d;
  d.paragraphs.push_back({rtf::Align::left, {{U"Hello ", format("Arial", 0, 24, false, false, false, false, -1, rtf::Script::normal)},
                                             {U"bold {x} \\ y", format("Arial", 0, 24, true, false, false, false, 0x0000FF, rtf::Script::normal)}}});
  d.paragraphs.push_back({rtf::Align::centre, {{U"Привет, мир ё", format("Tahoma", 204, 24, false, true, false, false, -1, rtf::Script::normal)}}});
  d.paragraphs.push_back({rtf::Align::left, {{U"Ωμέγα “q”", format("Arial", 161, 24, false, false, false, false, -1, rtf::Script::normal)}}});
  const QString path = dir.filePath("ours.rtf");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before unrtf opens it.
  std::ofstream(path.toStdString(), std::ios::binary) << rtf::write(d);
  const std::string out = unrtf_text(path);
  // The first phrase spans two runs with different formats, so it is found only if nothing is put
  // between them.
  for (const char* want : {"Hello bold {x} \\ y", "Привет, мир ё", "Ωμέγα “q”"})
    EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
}

TEST(RtfOracle, PandocFileLoadsWithItsBoldAndItalicRuns) {
  // The -s option asks for a complete document; without it pandoc writes a fragment that has no
  // RTF header.
  const std::string file = run_tool("pandoc", {"-f", "markdown", "-t", "rtf", "-s"},
                                    "Plain **strong** and *slanted* text.\n\nSecond Привет.\n");
  const rtf::Document d = read_ok(file);
  bool bold = false, italic = false;
  std::u32string all = text_of(d);
  for (const rtf::Paragraph& p : d.paragraphs)
    for (const rtf::Run& r : p.runs) {
      // The word has to be a run of its own with just this style. If no such run exists, the flag
      // stays false and the test fails.
      if (r.text == U"strong") bold = r.format.bold && !r.format.italic;
      if (r.text == U"slanted") italic = r.format.italic && !r.format.bold;
    }
  EXPECT_TRUE(bold);
  EXPECT_TRUE(italic);
  EXPECT_NE(all.find(U"Plain strong and slanted text."), std::u32string::npos);
  EXPECT_NE(all.find(U"Second Привет."), std::u32string::npos);
}

}  // namespace
