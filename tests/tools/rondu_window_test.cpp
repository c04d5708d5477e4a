// The 3D editor window: the pane toggle, syntax help, running with its messages, templates,
// .rdu files, and the frame it hands to OpenGL rendered offscreen on Mesa through EGL.
#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <algorithm>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/create_forms.h"
#include "canvas/form1.h"
#include "platform/keyboard.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/gl_view.h"
#include "platform/scrolling.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/strings.h"
#include "platform/timer.h"
#include "support/dialog_answers.h"
#include "support/program_folder_guard.h"
#include "tools/form41.h"
#include "tools/rondu/unit41.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

// An OpenGL context of its own on a pbuffer, on Mesa without any display.
class OffscreenGL {
public:
  // Each failed step returns early and leaves m_ok false, so callers must ask ok() before they
  // draw. The destructor releases whatever was obtained up to then.
  OffscreenGL(int w, int h) {
    // This is an extension entry point, so it is looked up at run time and may be null; the
    // default display is then tried instead.
    auto platform_display =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (platform_display) m_display = platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (m_display == EGL_NO_DISPLAY) m_display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr)) return;
    const EGLint config_attrs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                   EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call also succeeds when no configuration matches, so the count has to be checked as
    // well.
    if (!eglChooseConfig(m_display, config_attrs, &config, 1, &count) || count < 1) return;
    const EGLint size[] = {EGL_WIDTH, w, EGL_HEIGHT, h, EGL_NONE};
    m_surface = eglCreatePbufferSurface(m_display, config, size);
    // Must come before the context is created: EGL starts with OpenGL ES as the current API, and
    // the context is made for whichever API is bound.
    if (!eglBindAPI(EGL_OPENGL_API)) return;
    m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, nullptr);
    m_ok = m_surface != EGL_NO_SURFACE && m_context != EGL_NO_CONTEXT &&
           eglMakeCurrent(m_display, m_surface, m_surface, m_context);
  }
  ~OffscreenGL() {
    if (m_display == EGL_NO_DISPLAY) return;
    // A context that is still current is not really destroyed until it is released, so it is
    // released first.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
    if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
    eglTerminate(m_display);
  }
  bool ok() const { return m_ok; }

private:
  EGLDisplay m_display = EGL_NO_DISPLAY;
  EGLSurface m_surface = EGL_NO_SURFACE;
  EGLContext m_context = EGL_NO_CONTEXT;
  bool m_ok = false;
};

// Holds ints rather than bytes, so that failure messages print numbers and not characters.
struct Rgb {
  int r, g, b;
};

// The view's last frame drawn into a w x h offscreen buffer; row 0 is the bottom row.
std::vector<Rgb> render_view_frame(int w, int h) {
  // The context is current as long as this object lives, so it must stay in scope until the pixels
  // are read.
  OffscreenGL gl(w, h);
  EXPECT_TRUE(gl.ok()) << "no OpenGL context from Mesa through EGL";
  if (!gl.ok()) return {};
  // Draws the corners and colour that the view stored at its last frame, so a program has to be
  // run before this gives anything of interest.
  platform::render_wireframe(Form41->Image2->FrameCorners(), Form41->Image2->FrameColour(), w, h);
  // The cast comes first, so the whole product is worked out as size_t.
  std::vector<unsigned char> bytes(std::size_t(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  std::vector<Rgb> out;
  // Four bytes make a pixel; the alpha byte is dropped.
  for (std::size_t i = 0; i < bytes.size(); i += 4) out.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
  return out;
}

// The forms are created once and shared by all the tests here, so text, scene and pane state carry
// over from one to the next. SetUp brings back only the language, the hidden pane and the line
// hook; a test sets its own program.
class RonduWindow : public testing::Test {
protected:
  static void SetUpTestSuite() {
    app::create_forms();
    Form41->PrepareProgramPane();
  }
  void SetUp() override {
    Lg::CurLang = Lg2::CurLang = 1;
    // Panel15Click is a toggle, so it is called only when the pane is showing; an unconditional
    // call would open it in every second case.
    if (Form41->RichEdit1->Visible) Form41->Panel15Click(Form41);
    // A run that loops (a fault in G) is ended past the budget, and the test fails.
    Unit41::line_starting_for_test = [this](int line) {
      constexpr int kLineBudget = 10000;   // the programs here run a few lines
      // The count belongs to the fixture object, which is new for each test, so the budget covers
      // all the runs of one test together.
      if (++m_lines_run <= kLineBudget) return;
      if (m_lines_run == kLineBudget + 1) ADD_FAILURE() << "the run passed " << kLineBudget << " lines (it loops)";
      // The hook gets line numbers from zero, while the message counts from one.
      throw std::runtime_error("line budget spent at line " + std::to_string(line + 1));
    };
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture, so it must be cleared before the fixture goes
    // away.
    Unit41::line_starting_for_test = nullptr;
    Lg::CurLang = Lg2::CurLang = 0;
  }

  static void show_pane() {
    if (!Form41->RichEdit1->Visible) Form41->Panel15Click(Form41);
  }
  static void set_program(const std::string& text) { Form41->RichEdit1->Text = AnsiString(text); }
  static void caret_to_line(int line) {
    int pos = 0;
    for (int k = 0; k < line; ++k) pos += Form41->RichEdit1->Lines->Get(k).Length() + 1;
    Form41->RichEdit1->SelStart = pos;
    // The handler is called directly, so the help labels are up to date when a test reads them.
    Form41->RichEdit1SelectionChange(Form41);
  }
  // Opened in binary, so that CR LF pairs reach the comparison unchanged.
  static std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;

private:
  int m_lines_run = 0;
};

// Three dots form a right angle at the origin with legs of 0.5, joined by one triangle in one
// object. The tests for the scene, the shortcuts and the rendered frame rely on these numbers.
const char* const kSixLines = "N\nD 1,0,0,0\nD 2,0.5,0,0\nD 3,0,0.5,0\nT 1,1,2,3\nO 1,1";

TEST_F(RonduWindow, StartsWithTheCommentAnEmptyLineAndXAndTheCaretOnLineTwo) {
  Form41->PrepareProgramPane();
  ASSERT_EQ(Form41->RichEdit1->Lines->Count, 3);
  EXPECT_EQ(Form41->RichEdit1->Lines->Get(0), AnsiString("//insert RDU-commands here"));
  EXPECT_EQ(Form41->RichEdit1->Lines->Get(2), AnsiString("X"));
  EXPECT_EQ(Form41->Label9->Caption, AnsiString("2:1"));
  EXPECT_EQ(Form41->Caption, AnsiString("Rondu"));
}

TEST_F(RonduWindow, CtrlHInTheExtraMenuOpensItAndEscapeClosesIt) {
  EXPECT_TRUE(Form1->Rondu1->Enabled);
  EXPECT_EQ(Form1->Rondu1->ShortCut, ShortCut('H', TShiftState(ssCtrl)));
  bool shown = false;
  // Queued before the click, because the window is modal and Click returns only when it has
  // closed.
  support::answer_window([&] {
    shown = Form41->Visible;
    WORD key = VK_ESCAPE;
    Form41->FormKeyDown(Form41, key, TShiftState());
  }, mrOk);
  Form1->Rondu1->Click();
  EXPECT_TRUE(shown);
  EXPECT_EQ(answers.remaining(), 0);
  // The queued answer carries mrOk, so mrCancel shows that Escape itself closed the window.
  EXPECT_EQ(Form41->ModalResult, mrCancel);
  EXPECT_FALSE(Form41->Visible);
}

TEST_F(RonduWindow, F3TogglesThePaneAndTheViewWidth) {
  const int w = Form41->Width;
  // SetUp left the pane hidden, so the first click shows it. The view then gives up 439 - 19 = 420
  // pixels of width.
  Form41->Panel15Click(Form41);
  EXPECT_TRUE(Form41->RichEdit1->Visible && Form41->Panel16->Visible && Form41->Label10->Visible);
  EXPECT_EQ(Form41->Image2->Width, w - 439);
  Form41->Panel15Click(Form41);
  EXPECT_FALSE(Form41->RichEdit1->Visible || Form41->Panel16->Visible || Form41->Panel30->Visible || Form41->Label9->Visible);
  EXPECT_EQ(Form41->Image2->Width, w - 19);
}

TEST_F(RonduWindow, SyntaxHelpFollowsTheCaretLineInBothLanguages) {
  show_pane();
  // Each line tests one rule of recognition: lower case counts, "scale" is not SC although it
  // begins so, blanks around a command are ignored, and "d1" without a space is no D.
  set_program("sc 2\nscale 3\n  x  \nd1\nD 1,0,0,0");
  const struct {
    int lang, line;
    const char *syntax, *title;
  } rows[] = {
      {1, 0, "SC #camera", "Set view camera"}, {1, 1, "", ""}, {1, 2, "X (w/o params)", "End execution"},
      {1, 3, "", ""}, {1, 4, "D #dot,x,y,z", "Add dot"}, {0, 0, "SC #камера", "Установить просмотр с камеры"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    Lg::CurLang = Lg2::CurLang = r.lang;
    caret_to_line(r.line);
    EXPECT_EQ(Form41->Label10->Caption, AnsiString::FromUtf8(r.syntax));
    EXPECT_EQ(Form41->Label11->Caption, AnsiString::FromUtf8(r.title));
    EXPECT_EQ(Form41->Label9->Caption, IntToStr(r.line + 1) + ":1");
  }
}

QTextCharFormat format_at(int pos) {
  QTextCursor c(Form41->RichEdit1->editor()->document());
  c.setPosition(pos + 1);   // the format of the character before the cursor
  return c.charFormat();
}

TEST_F(RonduWindow, ColouringFollowsTwoSecondsAfterAnEditUnlessShiftIsHeldOrThePaneHidden) {
  show_pane();
  // The positions used below count from zero with the break as one: D is at 0, the first slash at
  // 10, the opening quote at 18, the d in the string at 19 and x at 22.
  set_program("D 1,0,0,0 // note\n\"d\" x");
  EXPECT_TRUE(Form41->Timer2->Enabled);   // the edit armed it
  EXPECT_EQ(int(Form41->Timer2->Interval), 2000);
  // before colouring the text has one format throughout
  const auto uniform = [] { return format_at(0).fontWeight() == format_at(2).fontWeight(); };
  EXPECT_TRUE(uniform());
  platform::set_key_held_for_test(VK_SHIFT, true);
  Form41->Timer2Timer(Form41->Timer2);
  // Released straight after the tick, so the next tick sees Shift up and no other test finds it
  // held.
  platform::set_key_held_for_test(VK_SHIFT, false);
  // The timer stays on while Shift is held, so colouring is put off and not lost.
  EXPECT_TRUE(Form41->Timer2->Enabled);
  EXPECT_TRUE(uniform());
  Form41->Timer2Timer(Form41->Timer2);
  EXPECT_FALSE(Form41->Timer2->Enabled);
  EXPECT_EQ(format_at(0).fontWeight(), QFont::Bold);                   // D
  EXPECT_EQ(format_at(2).fontWeight(), QFont::Normal);                 // 1
  EXPECT_EQ(format_at(10).foreground().color(), QColor(0, 128, 0));    // the comment
  EXPECT_EQ(format_at(19).foreground().color(), QColor(0, 0, 128));    // the string
  EXPECT_EQ(format_at(19).fontWeight(), QFont::Normal);                // its d is no command
  EXPECT_EQ(format_at(22).fontWeight(), QFont::Bold);                  // x

  Form41->Panel15Click(Form41);   // hidden: the timer stops without colouring
  set_program("x 1");
  Form41->Timer2Timer(Form41->Timer2);
  EXPECT_FALSE(Form41->Timer2->Enabled);
  EXPECT_TRUE(uniform());
}

TEST_F(RonduWindow, TheProgressBarIsARoundedBarAsLongAsTheRunSoFar) {
  Form41->progressBar2->Position = 0;   // as a run starts: position 0, then the line count
  Form41->progressBar2->Max = 4;
  Form41->progressBar2->Position = 2;
  TBitmap* b = Form41->pb2->Picture->Bitmap;
  ASSERT_EQ(b->Width, Form41->pb2->Width);
  // Halfway up, the rounded corners don't affect the samples. The run is at 2 of 4, so the bar
  // ends at half the width: a quarter lies inside it and three quarters beyond.
  const int y = b->Height / 2;
  const auto pixel = [&](int x) { return TColor(b->Canvas->Pixels[x][y]); };
  EXPECT_NE(pixel(b->Width / 4), Lg::formback);       // inside the bar
  EXPECT_EQ(pixel(b->Width * 3 / 4), Lg::formback);   // beyond it
}

TEST_F(RonduWindow, RunBuildsTheSceneAndHandsItsTrianglesToTheView) {
  show_pane();
  set_program(kSixLines);
  // Frames add up over the life of the form, so the test compares with the count before the run.
  const int frames = Form41->Image2->FramesDrawn();
  Form41->Panel16Click(Form41);
  EXPECT_EQ(answers.remaining(), 0);   // no message box showed
  ASSERT_EQ(Unit41::objs.size(), 1u);
  EXPECT_EQ(Form41->Image2->FramesDrawn(), frames + 1);
  // Nine numbers, x, y and z for each of the three corners, in the order the T line names the
  // dots.
  EXPECT_EQ(Form41->Image2->FrameCorners(), (std::vector<double>{0, 0, 0, 0.5, 0, 0, 0, 0.5, 0}));
  // TColor keeps red in the lowest byte, so this is full red and green: yellow.
  EXPECT_EQ(Form41->Image2->FrameColour(), TColor(0x0000FFFF));
  EXPECT_TRUE(Form41->Panel16->Visible);
  EXPECT_FALSE(Form41->pb2->Visible);
  EXPECT_EQ(Form41->Label9->Caption, AnsiString("1:1"));   // the completion text gave way to the caret
}

// Keys and menu shortcuts that come while a program runs (a new scene, the pane, another
// program) act on nothing: the run builds the scene it builds alone.
TEST_F(RonduWindow, ShortcutsDuringARunActOnNothing) {
  show_pane();
  set_program(kSixLines);
  Form41->widget()->window()->winId();   // a window the keys can come to
  // A zero timer fires the next time messages are handled, which happens within Panel16Click
  // below; sending the keys before that call would test an idle window.
  QTimer::singleShot(0, [] {   // inside the run: its first line's progress lets messages run
    QWindow* w = Form41->widget()->window()->windowHandle();
    for (auto [key, mods] : {std::pair{Qt::Key_N, Qt::ControlModifier}, std::pair{Qt::Key_F3, Qt::NoModifier},
                             std::pair{Qt::Key_F4, Qt::ShiftModifier}}) {
      // Both halves of each key are sent, so a command that acts on the release is covered too.
      for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(type, key, mods);
        QCoreApplication::sendEvent(w, &e);
      }
    }
  });
  Form41->Panel16Click(Form41);
  EXPECT_EQ(answers.remaining(), 0);
  // F3 would have hidden the pane, and a new scene would have changed the object and corners
  // checked next.
  EXPECT_TRUE(Form41->RichEdit1->Visible);
  ASSERT_EQ(Unit41::objs.size(), 1u);
  EXPECT_EQ(Form41->Image2->FrameCorners(), (std::vector<double>{0, 0, 0, 0.5, 0, 0, 0, 0.5, 0}));
}

TEST_F(RonduWindow, AFailingLineMovesTheCaretAndNamesItsNumber) {
  show_pane();
  // Empties the scene left by earlier tests, so that the count of dots below speaks for these
  // programs only.
  Form41->NewScene();
  // The four failures are an unknown command, a G that jumps back, a dot number far too large, and
  // a triangle that names dots not yet defined. Only the jump brings up the "Looping" window
  // before the error.
  const struct {
    const char* program;
    bool looping;
    int line;
  } rows[] = {
      {"N\nD 1,0,0,0\nQ 1\nD 2,0,0,0", false, 3},
      {"N\n//2\n//3\n//4\nG 1\nD 2,0,0,0", true, 5},
      {"N\nD 2000000000,0,0,0", false, 2},
      {"N\nD 1,0,0,0\nT 1,1,2,3", false, 3},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.program);
    set_program(r.program);
    AnsiString looping_caption, stop_text, stop_caption;
    // Answers are used in the order they are queued, so the one for "Looping" has to come before
    // the one for the error.
    if (r.looping) support::answer_window([&] { looping_caption = Form12->Caption; }, 1);
    support::answer_window([&] {
      stop_text = Form12->Label1->Caption;
      stop_caption = Form12->Caption;
    }, 1);
    Form41->Panel16Click(Form41);
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(looping_caption, AnsiString(r.looping ? "Looping" : ""));
    EXPECT_EQ(stop_text, AnsiString("Error at line ") + IntToStr(r.line));
    EXPECT_EQ(stop_caption, AnsiString("Something going wrong"));
    // The message counts lines from one and CaretPos from zero.
    EXPECT_EQ(Form41->RichEdit1->CaretPos().y, r.line - 1);
    EXPECT_TRUE(Unit41::dots.size() <= 1u);   // nothing beyond the lines before the error
    EXPECT_TRUE(Form41->Panel16->Visible);
  }
}

TEST_F(RonduWindow, WithThePaneHiddenTheShiftKeysDoNothing) {
  show_pane();
  set_program("N\nD 1,0,0,0");
  Form41->Panel16Click(Form41);
  ASSERT_EQ(Unit41::dots.size(), 1u);
  Form41->Panel15Click(Form41);   // hide
  set_program("N\nD 3,0,0,0");
  support::answer_file(folder.file("never.rdu"));   // would be taken by a dialog that opened
  for (TMenuItem* m : {Form41->newcommand1, Form41->openprogram1, Form41->runprogram1, Form41->saveprogram1})
    m->Click();
  // The file answer is still waiting, so neither open nor save brought up a dialog.
  EXPECT_EQ(answers.remaining(), 1);
  EXPECT_EQ(Unit41::dots.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(folder.file("never.rdu")));
}

TEST_F(RonduWindow, TemplatesInsertTheirLineBeforeTheCaretLine) {
  show_pane();
  set_program("N\nX");
  caret_to_line(1);
  // Queued first, since the template list waits for a choice within the click.
  support::answer_row(3);
  Form41->Panel18Click(Form41);
  ASSERT_EQ(Form41->RichEdit1->Lines->Count, 3);
  EXPECT_EQ(Form41->RichEdit1->Lines->Get(1), AnsiString("D 1,100,150,0"));
  EXPECT_EQ(Form41->RichEdit1->Lines->Get(2), AnsiString("X"));
  // The chosen row is remembered after the line is inserted.
  EXPECT_EQ(Unit41::lastinp, 3);
}

TEST_F(RonduWindow, SaveAddsTheExtensionOnceAndWritesCrLf) {
  show_pane();
  set_program("N\nD 1,0,0,0\nX");
  // The extension is compared without regard to case and added only when the name does not end in
  // it: "Two.RDU" stays as it is, while "four.txt" becomes "four.txt.rdu".
  const struct {
    const char *chosen, *written;
  } rows[] = {{"prog", "prog.rdu"}, {"Two.RDU", "Two.RDU"}, {"three.Rdu", "three.Rdu"}, {"four.txt", "four.txt.rdu"}};
  for (const auto& r : rows) {
    support::answer_file(folder.file(r.chosen));
    Form41->Panel20Click(Form41);
    // The last line gets its CR LF too, although the text in the edit ends without a break.
    EXPECT_EQ(file_bytes(folder.file(r.written)), "N\r\nD 1,0,0,0\r\nX\r\n") << r.chosen;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.file("Two.RDU.rdu")));
}

TEST_F(RonduWindow, AFailedSaveNamesThisProgramAndKeepsTheText) {
  show_pane();
  set_program("N\nX");
  AnsiString text, caption;
  // The folder does not exist, so the file can't be created and the save must report it.
  support::answer_file(folder.file("no/such/folder/p.rdu"));
  support::answer_window([&] {
    text = Form12->Label1->Caption;
    caption = Form12->Caption;
  }, 1);
  Form41->Panel20Click(Form41);
  EXPECT_EQ(text, AnsiString("I can't save this RDU-program =( Try to launch morlinta with admin rights"));
  EXPECT_EQ(caption, AnsiString("Impossible!"));
  // Set with a bare line feed, the text reads back with CR LF, so the comparison uses that form.
  EXPECT_EQ(Form41->RichEdit1->Text, AnsiString("N\r\nX"));
}

TEST_F(RonduWindow, OpenLoadsTheLinesAndPutsTheCaretAtTheStart) {
  show_pane();
  {
    // The enclosing block closes the stream, so the file is complete before the window opens it.
    std::ofstream out(folder.file("in.rdu"), std::ios::binary);
    out << "N\r\nD 1,0,0,0\r\nsc 1\r\n";
  }
  support::answer_file(folder.file("in.rdu"));
  Form41->Panel19Click(Form41);
  // The break at the end of the file adds no fourth, empty line.
  ASSERT_EQ(Form41->RichEdit1->Lines->Count, 3);
  EXPECT_EQ(Form41->RichEdit1->Lines->Get(2), AnsiString("sc 1"));
  EXPECT_EQ(Form41->RichEdit1->SelStart, 0);
  // The help already describes the first line, so loading refreshes the labels without a move of
  // the caret.
  EXPECT_EQ(Form41->Label10->Caption, AnsiString("N (w/o params)"));
}

TEST_F(RonduWindow, TheSixLineProgramDrawsYellowEdgesMeetingAtTheCentreOverTheWholeView) {
  show_pane();
  set_program(kSixLines);
  Form41->Panel16Click(Form41);
  // A wide view: -1 .. 1 spans all of it, so the legs of 0.5 are 40 pixels across and 30 up.
  constexpr int w = 160, h = 120;
  const std::vector<Rgb> px = render_view_frame(w, h);
  ASSERT_EQ(px.size(), std::size_t(w) * h);
  // Rows count from the bottom, as OpenGL delivers them, so a larger y is higher in the view.
  const auto at = [&](int x, int y) { return px[std::size_t(y) * w + std::size_t(x)]; };
  const auto yellow = [&](int x, int y) { const Rgb c = at(x, y); return c.r == 255 && c.g == 255 && c.b == 0; };
  // Each limit starts outside the picture on the far side, so the first lit pixel sets all four.
  int lit = 0, min_x = w, max_x = -1, min_y = h, max_y = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = at(x, y);
      const bool black = c.r == 0 && c.g == 0 && c.b == 0;
      // Only pure black and pure yellow are allowed, so blended or shaded edge pixels fail.
      ASSERT_TRUE(black || yellow(x, y)) << x << "," << y << " is " << c.r << " " << c.g << " " << c.b;
      if (black) continue;
      ++lit;
      min_x = std::min(min_x, x);
      max_x = std::max(max_x, x);
      min_y = std::min(min_y, y);
      max_y = std::max(max_y, y);
    }
  EXPECT_GT(lit, 40);
  // the right angle sits at the centre, nothing lies left of it or below it
  EXPECT_NEAR(min_x, w / 2, 1);
  EXPECT_NEAR(min_y, h / 2, 1);
  // both legs are a quarter of the view's width and height
  EXPECT_NEAR(max_x - min_x, 40, 2);
  EXPECT_NEAR(max_y - min_y, 30, 2);
  // The edge runs along y = 60, the border between rows 59 and 60, so either row may be lit. The
  // edge along x = 80 is treated alike.
  EXPECT_TRUE(yellow(115, 60) || yellow(115, 59));   // the edge along x
  EXPECT_TRUE(yellow(80, 75) || yellow(79, 75));   // the edge along y
  // The point is 5 right and 5 up from the right angle, well within legs of 40 and 30.
  EXPECT_FALSE(yellow(85, 65));                    // inside: wireframe only
}

TEST_F(RonduWindow, ASceneOutsideTheUnitCubeDrawsNothing) {
  show_pane();
  // The same kind of triangle, moved to about 100, 150, far beyond the -1 to 1 that the view
  // shows.
  set_program("N\nD 1,100,150,0\nD 2,110,150,0\nD 3,100,160,0\nT 1,1,2,3\nO 1,1");
  Form41->Panel16Click(Form41);
  // The view did receive the triangle, so the black picture comes from clipping and not from an
  // empty frame.
  ASSERT_EQ(Form41->Image2->FrameCorners().size(), 9u);
  const std::vector<Rgb> px = render_view_frame(64, 48);
  // Without an OpenGL context the list is empty and the loop below would pass without checking a
  // pixel.
  ASSERT_EQ(px.size(), 64u * 48u);
  for (const Rgb& c : px) ASSERT_TRUE(c.r == 0 && c.g == 0 && c.b == 0);
}

}  // namespace
