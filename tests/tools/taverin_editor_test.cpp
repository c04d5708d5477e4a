// The scripted painting tool's built-in scripts run in Node.js with a small page stub (the DIV
// library's markup, rgb, spiralcircle, the sound text of the sound templates), and its editor
// window offscreen: start-up text, New script, .htm files, search, colouring and sizes.
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextEdit>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "app/create_forms.h"
#include "platform/com_controls.h"
#include "platform/keyboard.h"
#include "platform/base/program_folder.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/strings.h"
#include "platform/timer.h"
#include "support/dialog_answers.h"
#include "support/program_folder_guard.h"
#include "support/temp_files.h"
#include "tools/form37.h"
#include "tools/taverin/templates.h"
#include "ui/form12.h"
#include "ui/form33.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

// The lines strictly between the first line equal to from and the next equal to to.
std::string between(const std::vector<std::string>& lines, const std::string& from, const std::string& to) {
  // The order of the three tests in the loop keeps both marker lines out: the end is checked
  // before a line is added, and the flag is set only after that. An end marker before the start is
  // ignored. Without a start marker the result is empty, and without an end marker it runs to the
  // last line.
  std::string out;
  bool in = false;
  for (const std::string& l : lines) {
    if (in && l == to) break;
    if (in) out += l + "\n";
    if (l == from) in = true;
  }
  return out;
}

const char* const kScriptOpen = "<script type=\"text/javascript\">";

// The page the scripts see: the content div, the title, document.write and the clipboard object.
const char* const kPageStub =
    "var document={title:'', written:'', content:{innerHTML:''},"
    " write:function(s){document.written+=s;}, getElementById:function(id){return document.content;}};\n"
    "var window={clip:null, clipboardData:{setData:function(f,s){window.clip=[f,s];}}};\n";

// A page that loops (a fault in a template's script) is ended after kNodeSeconds and fails the
// test; the scripts here run in well under a second.
constexpr int kNodeSeconds = 30;

// Runs the page stub followed by js in Node.js and returns what the page printed. Both the exit
// status and the time limit are checked here, so callers only compare the output.
std::string node(const std::string& js) {
  EXPECT_TRUE(support::tool_installed("node"));
  support::TempDir dir;
  const std::string file = dir.file("page.js");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // node opens the file.
  std::ofstream(file, std::ios::binary) << kPageStub << js;
  const std::string errors = dir.file("errors.txt");
  int status = -1;
  // The page's output alone: node's own warnings (a missing certificate store, say) go apart.
  const std::string out = support::run(
      "timeout -k 5 " + std::to_string(kNodeSeconds) + " node '" + file + "' 2>'" + errors + "'", &status);
  // timeout exits with 124 when it had to stop the program. That case gets its own message,
  // because the status check below would only show a number.
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 124) << "the page ran past " << kNodeSeconds << " s (it loops)";
  EXPECT_EQ(status, 0) << out << support::run("cat '" + errors + "'");
  return out;
}

// Takes the library functions of the script without its drawing code, so a test can call them on
// their own and look at codestr.
std::string draw_library() { return between(taverin::div_script(0, "x"), kScriptOpen, "//code start"); }

// Builds the expected markup of one filled box. Width and height appear twice, once as the size
// and once as the clip rectangle.
std::string div(int x, int y, int w, int h, const std::string& c) {
  const std::string W = std::to_string(w), H = std::to_string(h);
  return "<div style=\"position:absolute; left:" + std::to_string(x) + "px; top:" + std::to_string(y) +
         "px; width:" + W + "px; height:" + H + "px; background-color:" + c + "; clip:rect(0," + W + "px," + H +
         "px,0);\"></div>";
}

TEST(TaverinTemplates, LineIsBuiltFromRunsOfEqualRowsAndTheMarkupIsTheReferenceDiv) {
  // The first line has 11 columns, x from 0 to 10, with row floor(3x/10): columns 0 to 3 fall in
  // row 0, 4 to 6 in row 1, 7 to 9 in row 2 and 10 in row 3, hence four boxes. The second is a
  // single point of width 3, whose box is centred on 5,5 and so starts at 4,4.
  const std::string out = node(draw_library() +
                               "codestr=''; line(0,0,10,3,'#f00',1); console.log(codestr);\n"
                               "codestr=''; line(5,5,5,5,'#0f0',3); console.log(codestr);\n"
                               "codestr=''; line(2,0,0,4,'#00f',1); console.log(codestr);\n");
  const std::string expected = div(0, 0, 4, 1, "#f00") + div(4, 1, 3, 1, "#f00") + div(7, 2, 3, 1, "#f00") +
                               div(10, 3, 1, 1, "#f00") + "\n" + div(4, 4, 3, 3, "#0f0") + "\n" +
                               // along y: cx = floor(-cy/2 + 2) gives 2,1,1,0,0 for rows 0..4
                               div(2, 0, 1, 1, "#00f") + div(1, 1, 1, 2, "#00f") + div(0, 3, 1, 2, "#00f") + "\n";
  EXPECT_EQ(out, expected);
}

TEST(TaverinTemplates, RgbFloorsAndPadsAndSpiralCircleWalksToTheFirstAngleOf360) {
  // Math.cos is wrapped to count the steps of the spiral, one call for each angle. A step of 25
  // visits 0, 25 and so on up to 375, which is 16 angles; a step of 360 visits 0 and 360. In rgb,
  // 7.9 becomes 07 and 15 is padded to 0f.
  const std::string out = node(draw_library() +
                               "console.log(rgb(7.9,255,0)+' '+rgb(0.5,16,15));\n"
                               "var calls=0, cos0=Math.cos; Math.cos=function(a){calls++; return cos0(a);};\n"
                               "[0,-5,25,360,7].forEach(function(st){calls=0; codestr='';"
                               " spiralcircle(0,0,40,20,'#000',2,st); console.log(calls);});\n");
  // steps 25 and 7 pass 360 (375 and 364); a step of 0 or less walks one degree
  EXPECT_EQ(out, "#07ff00 #00100f\n361\n361\n16\n2\n53\n");
}

TEST(TaverinTemplates, TheOldBrowserPictureDiffersOnlyByTheEmojiAndDocumentWrite) {
  const std::vector<std::string> t1 = taverin::div_script(1, "x"), t3 = taverin::div_script(3, "x");
  std::vector<std::string> edited;
  int emoji = 0;
  // Turns script 1 into script 3 by dropping the emoji lines and swapping the output statement.
  // Comparing whole line lists then shows that nothing else differs.
  for (const std::string& l : t1) {
    if (l.find("&#1285") != std::string::npos) {
      ++emoji;
      continue;
    }
    edited.push_back(l == "  document.getElementById('content').innerHTML=codestr;" ? "  document.write(codestr);" : l);
  }
  EXPECT_EQ(emoji, 2);
  EXPECT_EQ(edited, t3);
  EXPECT_NE(t1, t3);
}

TEST(TaverinTemplates, HeadLibraryHeadsMarkersAndTheAnimationAlert) {
  const std::vector<std::string> heads = {
      "function _fillrect(x, y, w, h, c) {",
      "function fillrect(x1, y1, x2, y2, c) {",
      "function _fillrecttrans(x, y, w, h, c, tr) {",
      "function fillrecttrans(x1, y1, x2, y2, c, tr) {",
      "function textout(t, x, y, c, f, s, w, styl) {",
      "function textouttrans(t, x, y, c, f, s, w, styl, tr) {",
      "function textoutframe(t, x1, y1, x2, y2, c, f, s, w, styl, align) {",
      "function textoutframetrans(t, x1, y1, x2, y2, c, f, s, w, styl, align, tr) {",
      "function imgout(iurl, x, y) {",
      "function imgouttrans(iurl, x, y,tr) {",
      "function imgoutframe(iurl, x1, y1, x2, y2, align) {",
      "function imgoutframetrans(iurl, x1, y1, x2, y2, align, tr) {",
      "function setpixel(x,y,c) {",
      "function rect(x1, y1, x2, y2, c, w) {",
      "function line(x1, y1, x2, y2, c, w) {",
      "function spiralcircle(x1, y1, x2, y2, c, w, st) {",
      "function fillcircle(x1, y1, x2, y2, c) {",
      "function circle(x1, y1, x2, y2, c, w) {",
      "function rgb(r,g,b) {",
      "function flushcode() {",
      "function cls() {",
      "function req(s) {"};
  // Types 0 to 3 must share the same page head, library functions and closing lines. Only the code
  // between the two markers may vary, and the alert text belongs to type 2 alone.
  for (int typ = 0; typ < 4; ++typ) {
    SCOPED_TRACE(typ);
    const std::vector<std::string> t = taverin::div_script(typ, "Fin");
    ASSERT_GT(t.size(), 20u);
    EXPECT_EQ(std::vector<std::string>(t.begin(), t.begin() + 7),
              (std::vector<std::string>{"<html>", "<head>",
                                        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
                                        "</head>", "<body>", "<div id=\"content\">", kScriptOpen}));
    std::vector<std::string> seen;
    // The search starts after the seven head lines just checked. Only a line that begins with
    // "function " counts, so an indented or inline function does not get into the list.
    for (std::size_t k = 7; k < t.size() && t[k] != "//code start"; ++k)
      if (t[k].rfind("function ", 0) == 0) {
        seen.push_back(t[k]);
        EXPECT_TRUE(k == 7 || t[k - 1].empty()) << t[k];   // after the head or an empty line
      }
    EXPECT_EQ(seen, heads);
    EXPECT_EQ(std::vector<std::string>(t.end() - 5, t.end()),
              (std::vector<std::string>{"//code end", "</script>", "</div>", "</body>", "</html>"}));
    const std::string code = between(t, "//code start", "//code end");
    EXPECT_NE(code.find("req('setsize w=200 h=200');\ncodestr='';\n"), std::string::npos);
    EXPECT_EQ(code.find("alert('Fin')") != std::string::npos, typ == 2);
  }
  // A type outside 0 to 3 gives an empty list instead of a default script.
  EXPECT_TRUE(taverin::div_script(4, "x").empty());
}

TEST(TaverinTemplates, TheAnimationSavesTenFramesWithProgressAndEndsWithTheAlert) {
  // setTimeout runs at once in order, and every title and alert is logged.
  const std::string page = between(taverin::div_script(2, "Saved"), kScriptOpen, "</script>");
  // The stub only stores each callback, and the loop after the page runs them in order, including
  // those added while it runs. Defining title with a setter turns every assignment into a printed
  // line, where a plain property would keep just the last one.
  const std::string out = node(
      "var queue=[]; function setTimeout(f,ms){queue.push(f);}\n"
      "function alert(s){console.log('alert '+s);}\n"
      "Object.defineProperty(document,'title',{set:function(s){console.log(s);}});\n" +
      page + "while (queue.length) queue.shift()();\n");
  std::string expected = "setsize w=200 h=200\n";
  // Each frame reports its progress before it is saved: frame 1 gives "pb 10" and then "savebmp
  // 1.bmp", and frame 10 gives "pb 100".
  for (int k = 1; k <= 10; ++k) expected += "pb " + std::to_string(k * 10) + "\nsavebmp " + std::to_string(k) + ".bmp\n";
  EXPECT_EQ(out, expected + "alert Saved\n");
}

// The sound array text the page put on the clipboard.
std::string sound_text(int typ) {
  const std::string page = between(taverin::wubra_script(typ, "Done"), kScriptOpen, "</script>");
  // Prints the clipboard format, the sound text and the written markup, each ended by a newline.
  // The callers find the parts by these line breaks.
  return node(page +
              "console.log(window.clip[0]); console.log(window.clip[1]);"
              " console.log(document.written);");
}

// Correlates the samples with a cosine and a sine at every whole frequency from 300 to 1200 Hz and
// returns the one with the greatest power. Using both makes the result independent of the phase.
// On equal power the lower frequency wins, and silence gives 0.
double dominant_frequency(const std::vector<int>& s, int rate) {
  double best = 0, best_f = 0;
  for (int f = 300; f <= 1200; ++f) {
    double re = 0, im = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      re += s[i] * std::cos(2 * M_PI * f * double(i) / rate);
      im += s[i] * std::sin(2 * M_PI * f * double(i) / rate);
    }
    if (re * re + im * im > best) {
      best = re * re + im * im;
      best_f = f;
    }
  }
  return best_f;
}

TEST(TaverinTemplates, TheMonoSoundPageGivesTwoSecondsOfA523HzSineAsLowerCaseText) {
  const std::string out = sound_text(0);
  ASSERT_EQ(out.rfind("Text\n11025,8,1,", 0), 0u) << out.substr(0, 40);
  // The hex digits start at 15: "Text" and its newline take 5 characters and "11025,8,1," takes
  // 10.
  const std::size_t start = 15, end = out.find('\n', start);
  const std::string hex = out.substr(start, end - start);
  // Two seconds at 11025 samples, with two hex digits for each 8-bit sample, make 44100 digits.
  ASSERT_EQ(hex.size(), 44100u);
  EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
  const std::string written = out.substr(end + 1);
  EXPECT_EQ(written.rfind("<p>Done<br>", 0), 0u) << written;
  EXPECT_EQ(written.substr(written.size() - 5), "</p>\n");
  std::vector<int> samples;
  // The bytes are unsigned with silence at 128, so 80 in hex becomes 0. The limits 126 and -127
  // checked below stand for the bytes 254 and 1.
  for (std::size_t k = 0; k + 1 < hex.size(); k += 2) samples.push_back(std::stoi(hex.substr(k, 2), nullptr, 16) - 128);
  EXPECT_EQ(samples[0], 0);
  EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 126);
  EXPECT_EQ(*std::min_element(samples.begin(), samples.end()), -127);
  samples.resize(11025);   // one second is enough for a 1 Hz grid
  EXPECT_EQ(dominant_frequency(samples, 11025), 523);
}

TEST(TaverinTemplates, TheStereoSoundPageInterleavesTheOctave) {
  const std::string out = sound_text(1);
  ASSERT_EQ(out.rfind("Text\n11025,8,2,", 0), 0u);
  const std::string hex = out.substr(15, out.find('\n', 15) - 15);
  // Twice the mono length, as each moment now has one byte for each of the two channels.
  ASSERT_EQ(hex.size(), 88200u);
  std::vector<int> left, right;
  // Four digits make one stereo frame, the first two for the left channel and the next two for the
  // right. The loop stops after 11025 frames, which is one second.
  for (std::size_t k = 0; k + 3 < 4 * 11025; k += 4) {
    left.push_back(std::stoi(hex.substr(k, 2), nullptr, 16) - 128);
    right.push_back(std::stoi(hex.substr(k + 2, 2), nullptr, 16) - 128);
  }
  EXPECT_EQ(dominant_frequency(left, 11025), 523);
  // The octave of 523.25 Hz is 1046.5 Hz, halfway between two steps of the 1 Hz search, so either
  // neighbour is accepted.
  EXPECT_NEAR(dominant_frequency(std::vector<int>(right.begin(), right.end()), 11025), 1047, 1.0);
}

TEST(TaverinTemplates, RenderAndCutFollowTheSoundTextFormat) {
  const std::string lib = between(taverin::wubra_script(0, "x"), kScriptOpen, "//code start");
  // show() sets the globals that the library works on. sndlen counts frames, not values, hence the
  // division by the number of channels. cutsnd must run before rendersnd, since it limits the
  // values that are then written out.
  const std::string out = node(lib +
                               "function show(f,b,c,v,cut){freq=f; bits=b; chans=c; snd=v; sndlen=v.length/c;"
                               " if (cut) cutsnd(); rendersnd(); console.log(sndstr);}\n"
                               "show(8000,8,1,[0,127,-128],0);\n"
                               "show(11025,8,2,[0,127],0);\n"
                               "show(44100,16,1,[-2,1000,0],0);\n"
                               "show(8000,8,2,[200,-300],1);\n"
                               "show(8000,16,1,[40000,-40000],1);\n"
                               "console.log([sign(-3),sign(0),squ(1),tri(0),tri(Math.PI/2),tri(-Math.PI/2),"
                               "Math.round(GetFreqA(0)*1000),Math.round(GetFreqA(12)*1000)].join(' '));\n");
  // 8-bit values are shifted by 128, so 0 gives 80 and -128 gives 00. 16-bit values are written
  // low byte first: 1000 is 03e8 in hex and appears as e803. With cutting, 200 and -300 become 127
  // and -128, and 40000 and -40000 become 32767 and -32768, shown as ff7f and 0080.
  EXPECT_EQ(out,
            "8000,8,1,80ff00\n11025,8,2,80ff\n44100,16,1,feffe8030000\n8000,8,2,ff00\n8000,16,1,ff7f0080\n"
            "-1 0 1 0 1 -1 523251 1046502\n");
}

// ---- the editor window

QTextCharFormat format_at(int pos) {
  // pos counts characters from 0, with one position for each line break, although the Text
  // property of the control uses two characters there.
  QTextCursor c(Form37->RichEdit1->editor()->document());
  c.setPosition(pos + 1);   // the format of the character before the cursor
  return c.charFormat();
}

// Puts CR LF between the lines but not after the last one, which is the form the editor's Text
// has.
std::string joined(const std::vector<std::string>& lines) {
  std::string t;
  for (std::size_t k = 0; k < lines.size(); ++k) t += (k ? "\r\n" : "") + lines[k];
  return t;
}

int code_start_line(const std::vector<std::string>& lines) {
  // The marker's index plus one is the line after it, counted from 0 as in CaretPos().y. A script
  // without the marker gives -1.
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (lines[k] == "//code start") return int(k) + 1;
  return -1;
}

// The forms are created once and shared by all tests of the suite, so SetUp has to bring the
// window, the language and the unit's globals back to a known state before each test.
class TaverinEditor : public testing::Test {
protected:
  static void SetUpTestSuite() { app::create_forms(); }
  void SetUp() override {
    // Language 1 gives the English texts that the tests compare with. It has to be set before
    // PrepareEditor, which puts a translated message into the sample script.
    Lg::CurLang = Lg2::CurLang = 1;
    // textmaximize1Click is a toggle, so it is called only if an earlier test left the view
    // hidden.
    if (!Form37->ScrollBox1->Visible) Form37->textmaximize1Click(Form37);
    Form37->PrepareEditor();
    Unit37::curfil = "";
    Unit37::lastfind = "";
  }
  void TearDown() override { Lg::CurLang = Lg2::CurLang = 0; }
  static std::string text() { return AnsiString(Form37->RichEdit1->Text).str(); }
  static TPoint caret() { return Form37->RichEdit1->CaretPos(); }

  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
};

TEST_F(TaverinEditor, StartsWithThePictureSampleAndTheCaretAfterTheCodeStart) {
  // Message 785 depends on the current language, so the expected script is built after SetUp has
  // chosen it.
  const std::vector<std::string> t1 = taverin::div_script(1, ui::gr_text(785).str());
  EXPECT_EQ(text(), joined(t1));
  EXPECT_EQ(caret().y, code_start_line(t1));
  EXPECT_EQ(caret().x, 0);
  Form37->FormShow(Form37);
  EXPECT_EQ(Unit37::curfil, AnsiString::FromUtf8(folder.file("tempscr.htm")));
  EXPECT_EQ(Form37->Label1->Caption, Unit37::curfil);
  EXPECT_EQ(Form37->Panel4->Caption, AnsiString("New script (Ctrl+N) "));
  EXPECT_EQ(Form37->Panel12->Caption, AnsiString("Next (Ctrl+Shift+F) "));
  // The label counts lines and columns from 1, while the caret counts from 0.
  EXPECT_EQ(Form37->Label2->Caption, IntToStr(code_start_line(t1) + 1) + ":1");
}

// At start-up the sample script goes into the editor at the window's first show.
TEST_F(TaverinEditor, StartUpFillsTheEditorAtItsFirstShow) {
  const std::vector<std::string> t1 = taverin::div_script(1, ui::gr_text(785).str());
  Form37->RichEdit1->Text = "before";
  // This call only marks the editor to be filled, as the unchanged text shows. The next FormShow
  // does the work and uses up the mark.
  Form37->PrepareEditorOnShow();
  EXPECT_EQ(text(), "before");
  Form37->FormShow(Form37);
  EXPECT_EQ(text(), joined(t1));
  EXPECT_EQ(caret().y, code_start_line(t1));
  EXPECT_EQ(caret().x, 0);
  // Later shows keep what the editor holds.
  Form37->RichEdit1->Text = "x";
  Form37->FormShow(Form37);
  EXPECT_EQ(text(), "x");
}

TEST_F(TaverinEditor, NewScriptLoadsTheChosenTemplateAndResetsTheFileName) {
  // Menu rows 0 to 3 are the drawing scripts with the same type number. Rows 4 and 5 are the sound
  // scripts, whose types start again at 0. The languages are mixed to check that the message in
  // the script follows the current one.
  const struct {
    int row;
    bool div;
    int typ;
    int lang;
  } rows[] = {{1, true, 1, 1}, {0, true, 0, 1}, {2, true, 2, 0}, {3, true, 3, 1}, {4, false, 0, 1}, {5, false, 1, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    Lg::CurLang = Lg2::CurLang = r.lang;
    // Another name is set first, so that the return to tempscr.htm can be seen in every round.
    Unit37::curfil = AnsiString::FromUtf8(folder.file("opened.htm"));
    // The answer is queued before the click, because the click opens a modal choice and comes back
    // only after it is closed.
    support::answer_row(r.row);
    Form37->Panel4Click(Form37);
    const std::vector<std::string> t = r.div ? taverin::div_script(r.typ, ui::gr_text(785).str())
                                             : taverin::wubra_script(r.typ, ui::gr_text(815).str());
    EXPECT_EQ(text(), joined(t));
    EXPECT_EQ(caret().y, code_start_line(t));
    EXPECT_EQ(Unit37::curfil, AnsiString::FromUtf8(folder.file("tempscr.htm")));
    EXPECT_EQ(Form37->Label1->Caption, Unit37::curfil);
  }
  // the Russian animation carries the Russian alert
  EXPECT_EQ(answers.remaining(), 0);
  Unit37::curfil = "kept.htm";
  // Cancelling the choice must leave the current file name alone.
  support::answer_window([] {}, mrCancel);
  Form37->Panel4Click(Form37);
  EXPECT_EQ(Unit37::curfil, AnsiString("kept.htm"));
}

TEST_F(TaverinEditor, SaveAddsHtmUnlessTheNameEndsSoAndWritesCrLf) {
  Form37->RichEdit1->Text = "<html>\r\n<body>\r\n</html>";
  // Only a name that already ends in .htm, in any letter case, is kept as it is. x.html does not
  // end so and becomes x.html.htm.
  const struct {
    const char *chosen, *written;
  } rows[] = {{"x.html", "x.html.htm"}, {"y.HTM", "y.HTM"}, {"z", "z.htm"}};
  for (const auto& r : rows) {
    support::answer_file(folder.file(r.chosen));
    Form37->Panel6Click(Form37);
    // The editor text has no line break at its end, but the saved file ends with CR LF.
    EXPECT_EQ(support::read_file(folder.file(r.written)), "<html>\r\n<body>\r\n</html>\r\n") << r.chosen;
    EXPECT_EQ(Unit37::curfil, AnsiString::FromUtf8(folder.file(r.written)));
  }
  EXPECT_FALSE(std::filesystem::exists(folder.file("x.html")));
  // a failed write names this program, and the file name still changes
  AnsiString said, caption;
  // The folder does not exist, so the file cannot be created. The name already ends in .htm and
  // therefore reaches curfil unchanged.
  support::answer_file(folder.file("no/such/dir/s.htm"));
  // The second queued answer is for the message box that follows the file dialog. Its texts are
  // copied while it is open and compared after the click returns.
  support::answer_window([&] {
    said = Form12->Label1->Caption;
    caption = Form12->Caption;
  }, 1);
  Form37->Panel6Click(Form37);
  EXPECT_EQ(said, AnsiString("I can't save this script =( Try to launch morlinta with admin rights"));
  EXPECT_EQ(caption, AnsiString("Impossible!"));
  EXPECT_EQ(Unit37::curfil, AnsiString::FromUtf8(folder.file("no/such/dir/s.htm")));
}

TEST_F(TaverinEditor, OpenLoadsTheScriptOrSaysItCannotAndKeepsTheText) {
  {
    // The inner block closes the stream, so the file is complete on disk before the editor opens
    // it.
    std::ofstream out(folder.file("mine.htm"), std::ios::binary);
    // The marker is in mixed case to show that the caret search ignores case. The byte E0 is a
    // single-byte Cyrillic letter and must come back unchanged, and the final line break is
    // dropped on loading.
    out << "<html>\r\n//CODE Start\r\nvar \xE0;\r\n</html>\r\n";
  }
  support::answer_file(folder.file("mine.htm"));
  Form37->Panel5Click(Form37);
  EXPECT_EQ(text(), "<html>\r\n//CODE Start\r\nvar \xE0;\r\n</html>");
  EXPECT_EQ(caret().y, 2);
  EXPECT_EQ(Unit37::curfil, AnsiString::FromUtf8(folder.file("mine.htm")));
  // Position 20 is the v of var: the first line and its break take 7 positions, the second line
  // and its break 13.
  EXPECT_EQ(format_at(20).fontWeight(), QFont::Bold);   // var, coloured on open

  AnsiString said;
  // A file that cannot be read must not clear the editor or change curfil, so both are compared
  // with the values from the successful open.
  support::answer_file(folder.file("missing.htm"));
  support::answer_message(&said);
  Form37->Panel5Click(Form37);
  EXPECT_EQ(said, AnsiString("I can't open this script =("));
  EXPECT_EQ(text(), "<html>\r\n//CODE Start\r\nvar \xE0;\r\n</html>");
  EXPECT_EQ(Unit37::curfil, AnsiString::FromUtf8(folder.file("mine.htm")));
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(TaverinEditor, FindIgnoresCaseAndFindNextPastTheLastHitSaysNotFound) {
  Form37->RichEdit1->Text = "var codestr='';\r\nx\r\nCodeStr+=1;";
  // The search starts from the selection, so the start is fixed here.
  Form37->RichEdit1->SelStart = 0;
  support::answer_window([] { Form33->RichEdit1->Text = "CODESTR"; });
  Form37->find1Click(Form37);
  EXPECT_EQ(Unit37::lastfind, AnsiString("CODESTR"));
  EXPECT_EQ(int(Form37->RichEdit1->SelStart), 4);
  EXPECT_EQ(int(Form37->RichEdit1->SelLength), 7);
  Form37->findnexttext1Click(Form37);
  // The first line has 15 characters and a break, the second one character and a break, so the
  // third starts at 15 + 1 + 1 + 1 = 18.
  EXPECT_EQ(int(Form37->RichEdit1->SelStart), 18);   // line 3, one position per line break
  EXPECT_EQ(AnsiString(Form37->RichEdit1->SelText), AnsiString("CodeStr"));
  AnsiString said, caption;
  support::answer_window([&] {
    said = Form12->Label1->Caption;
    caption = Form12->Caption;
  }, 1);
  // There is no further hit after position 18, and the search does not wrap round to the one at 4.
  // The selection stays on the last hit.
  Form37->findnexttext1Click(Form37);
  EXPECT_EQ(said, AnsiString("Text was not found =("));
  EXPECT_EQ(caption, AnsiString("Find next text"));
  EXPECT_EQ(int(Form37->RichEdit1->SelStart), 18);

  // an empty answer is kept and searches nothing; Find next without a text asks for one
  support::answer_window([] { Form33->RichEdit1->Text = ""; });
  Form37->find1Click(Form37);
  EXPECT_TRUE(Unit37::lastfind.IsEmpty());
  bool asked = false;
  // The window is cancelled, so the test sees only that Find next asked for a text when lastfind
  // was empty.
  support::answer_window([&] { asked = true; }, mrCancel);
  Form37->findnexttext1Click(Form37);
  EXPECT_TRUE(asked);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(TaverinEditor, ColouringRunsTwoSecondsAfterAnEditWithScriptStringsAndComments) {
  // return'a'x' / a tab, var, "//x", an open block comment / for inside it
  Form37->RichEdit1->Text = "return'a'x'\r\n\tvar \"//x\" /* open\r\nfor";
  // Changing the text starts the timer. The test then calls the handler directly instead of
  // waiting for the two seconds.
  EXPECT_TRUE(Form37->Timer1->Enabled);
  EXPECT_EQ(int(Form37->Timer1->Interval), 2000);
  // While Shift is held, a tick does no colouring and leaves the timer on, so the work is put off
  // to a later tick. The next call, with the key released, colours the text and stops the timer.
  platform::set_key_held_for_test(VK_SHIFT, true);
  Form37->Timer1Timer(Form37->Timer1);
  platform::set_key_held_for_test(VK_SHIFT, false);
  EXPECT_TRUE(Form37->Timer1->Enabled);
  EXPECT_EQ(format_at(0).fontWeight(), QFont::Normal);
  Form37->Timer1Timer(Form37->Timer1);
  EXPECT_FALSE(Form37->Timer1->Enabled);
  const QColor black(0, 0, 0), purple(128, 0, 128), navy(0, 0, 128), green(0, 128, 0);
  // Positions count from 0 with one for each break: return is 0 to 5, its quotes are at 6, 8 and
  // 10, var starts at 13 after the tab, the string covers 17 to 21, the comment opens at 23 and
  // for is 31 to 33.
  EXPECT_EQ(format_at(0).fontWeight(), QFont::Bold);   // return
  EXPECT_EQ(format_at(6).foreground().color(), black);   // the quote right after it opens nothing
  // As the quote at 6 opens nothing, the one at 8 starts the string and the one at 10 ends it.
  for (int p : {8, 9, 10}) EXPECT_EQ(format_at(p).foreground().color(), purple) << p;   // 'x'
  EXPECT_EQ(format_at(13).fontWeight(), QFont::Normal);   // var after a tab
  EXPECT_EQ(format_at(18).foreground().color(), navy);   // "//x" is a string
  EXPECT_EQ(format_at(24).foreground().color(), green);   // the open comment...
  EXPECT_EQ(format_at(32).foreground().color(), green);   // ...runs to the end
  // for is a keyword, but inside the comment it must not become bold.
  EXPECT_EQ(format_at(32).fontWeight(), QFont::Normal);
}

TEST_F(TaverinEditor, F4HidesTheViewAndGivesTheEditorTheWindowHeight) {
  // The expected places are measured from the window's height, so the test does not depend on one
  // window size.
  const int h = Form37->Height;
  Form37->textmaximize1Click(Form37);
  EXPECT_FALSE(Form37->ScrollBox1->Visible);
  EXPECT_EQ(int(Form37->RichEdit1->Top), 14);
  // The editor's bottom edge stays where it was: 14 + h - 137 and h - 278 + 155 are both h - 123.
  // Only the top edge moves.
  EXPECT_EQ(int(Form37->RichEdit1->Height), h - 137);
  EXPECT_EQ(int(Form37->Label2->Top), 0);
  // The second click must restore the normal layout, with the progress bar 14 pixels above the
  // editor's top.
  Form37->textmaximize1Click(Form37);
  EXPECT_TRUE(Form37->ScrollBox1->Visible);
  EXPECT_EQ(int(Form37->RichEdit1->Top), h - 278);
  EXPECT_EQ(int(Form37->RichEdit1->Height), 155);
  EXPECT_EQ(int(Form37->ProgressBar1->Top), h - 292);
}

}  // namespace
