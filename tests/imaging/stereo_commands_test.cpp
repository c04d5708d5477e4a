// The 3D menu on the main window in both picture modes: the 3D drawing switch and its size
// fields, Z-maps, aligning the frames, the generation commands with their refusals, the options
// and the depth, and the glasses test window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <QCoreApplication>
#include <QImage>
#include <QWindow>
#include <QKeyEvent>
#include <QWidget>

#include "platform/scrolling.h"
#include "platform/image.h"   // before the fixture: its senders are images
#include "canvas/selection_fixture.h"
#include "core/image.h"
#include "core/uni_palette.h"
#include "imaging/form27.h"
#include "platform/keyboard.h"
#include "support/temp_files.h"
#include "ui/lg.h"

namespace {

// Lg::GR hands the text back through its second argument, so a local carries it out. Expectations
// built on gr and ert compare captions by text number and hold in whichever language is current.
AnsiString gr(int id) {
  AnsiString s;
  Lg::GR(id, s);
  return s;
}
AnsiString ert(int id) {
  AnsiString s;
  Lg::ERT(id, s);
  return s;
}

// Each test runs once per picture mode, and GetParam() is true for the 8-bit run. Pixel
// expectations go through value() and uni(), which give the mode's own pixel values, so one test
// body serves both; where only one mode has an exact number, the test branches on GetParam().
class StereoCommands : public SelectionFixture {
protected:
  void SetUp() override {
    SelectionFixture::SetUp();
    if (!Form27) Unit27::Form27 = new TForm27(nullptr);
    f->UNI11->Checked = true;   // Simple matching: no random draws
    // Tests below clear Z4, N82 and N85, so all are set here rather than relying on what an
    // earlier test left behind.
    for (TMenuItem* m : {f->N85, f->N88, f->N82, f->Z4}) m->Checked = true;
    // This selects the depth whose divider is 16, the common start for tests that choose no depth
    // themselves.
    f->N641Click(nullptr);
    Unit1::istc = false;
  }

  // The picture in the mode's values on a UNI palette, and a buffer that is its copy.
  void frames(int w, int h) {
    make_picture(w, h, true);
    // N83Click fills the buffer from the picture just made, so both frames start out equal. A test
    // that has to tell them apart must overwrite pixels of one frame afterwards.
    f->N83Click(nullptr);
  }
  // The next message box answers OK; its text and caption go to *text.
  static void message(AnsiString* text, AnsiString* caption) {
    // The lambda runs only when the box is shown, and it writes through the two pointers. Both
    // strings must therefore outlive the command that opens the box.
    platform::queue_modal_answer({1, [text, caption] {
                                    *text = Unit12::Form12->Label1->Caption;
                                    *caption = Unit12::Form12->Caption;
                                  },
                                  "", 0});
  }
  // The answer is queued before the command runs, because the box blocks until it is answered. An
  // empty queue afterwards proves that the box did appear. ert_table selects the table for both
  // the text and the caption, so a refusal that mixes the tables cannot be checked with this
  // helper.
  void expect_refusal(void (TForm1::*command)(TObject*), int text_id, int caption_id, bool ert_table = false) {
    AnsiString text, caption;
    message(&text, &caption);
    (f->*command)(nullptr);
    EXPECT_EQ(text, ert_table ? ert(text_id) : gr(text_id));
    EXPECT_EQ(caption, ert_table ? ert(caption_id) : gr(caption_id));
    EXPECT_EQ(answers.remaining(), 0);
  }
  int uni(int r, int g, int b) const { return f->GetUniCol(r, g, b); }
};

INSTANTIATE_TEST_SUITE_P(Modes, StereoCommands, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "EightBit" : "TrueColour"; });

TEST_P(StereoCommands, DepthIsARadioGroupThatGivesTheDivider) {
  f->N410Click(nullptr);
  EXPECT_TRUE(f->N410->Checked);
  EXPECT_FALSE(f->N641->Checked);
  EXPECT_EQ(f->GetDivider(), 1);
  // The dividers halve from 32 down to 1 along the table. Each row clicks a different item, so a
  // divider left over from the previous choice would fail the next comparison.
  const std::pair<void (TForm1::*)(TObject*), int> rows[] = {
      {&TForm1::N1281Click, 32}, {&TForm1::N641Click, 16}, {&TForm1::N321Click, 8},
      {&TForm1::N161Click, 4},   {&TForm1::N810Click, 2},  {&TForm1::N410Click, 1}};
  for (const auto& r : rows) {
    (f->*r.first)(nullptr);
    EXPECT_EQ(f->GetDivider(), r.second);
  }
  // With no item of the group checked, GetDivider still gives 1, the same as N410, so code that
  // divides by it never meets zero here.
  for (TMenuItem* m : {f->N1281, f->N641, f->N321, f->N161, f->N810, f->N410}) m->Checked = false;
  EXPECT_EQ(f->GetDivider(), 1);
  f->Z4Click(nullptr);
  EXPECT_FALSE(f->Z4->Checked);
}

TEST_P(StereoCommands, ThreeDDrawingTakesTheSecondEyeAndRelabelsTheSizeFields) {
  make_picture(30, 20, true);
  f->N74Click(nullptr);   // on, with an empty buffer: the picture is copied into it
  ASSERT_TRUE(f->N74->Checked);
  ASSERT_TRUE(Unit1::wascb);
  EXPECT_EQ(Unit1::cbm->Width, 30);
  EXPECT_EQ(f->GetCB(7, 3), value(7, 3));
  // While 3D drawing is on, this label shows 0 instead of the picture's width; the second click
  // below brings back 30, the width, and 20, the height.
  EXPECT_EQ(f->Label42->Caption, AnsiString("0"));
  EXPECT_EQ(f->Panel47->Caption, AnsiString("0"));
  EXPECT_EQ(f->Panel48->Caption, AnsiString("<>"));
  EXPECT_FALSE(f->Label43->Visible);
  EXPECT_FALSE(f->Image24->Visible);
  EXPECT_FALSE(f->Image22->Visible);
  EXPECT_TRUE(f->Image26->Visible);
  EXPECT_TRUE(f->Label55->Visible && f->Label56->Visible);

  f->N74Click(nullptr);   // off: the size fields again
  EXPECT_EQ(f->Label42->Caption, AnsiString("30"));
  EXPECT_EQ(f->Label43->Caption, AnsiString("20"));
  EXPECT_TRUE(f->Label43->Visible && f->Image22->Visible && f->Image24->Visible);
  EXPECT_FALSE(f->Image26->Visible);
  EXPECT_EQ(f->Panel47->Caption, AnsiString("-"));
  EXPECT_EQ(f->Panel47->Color, Lg::flagmin);
  EXPECT_EQ(f->Panel48->Caption, AnsiString("+"));

  // The planted pixel is the witness: if switching on copied the picture again, (7, 3) would go
  // back to value(7, 3).
  f->SetCB(7, 3, value(1, 1));   // a buffer of the picture's size is kept as it is
  f->N74Click(nullptr);
  EXPECT_EQ(f->GetCB(7, 3), value(1, 1));
  f->N2Click(f->Image9);          // a new picture switches it off
  EXPECT_FALSE(f->N74->Checked);
  EXPECT_TRUE(f->Label43->Visible);
  f->N74Click(nullptr);
  platform::queue_modal_result(0);   // so does reading a palette, even when cancelled
  f->PAL1Click(nullptr);
  EXPECT_FALSE(f->N74->Checked);
  EXPECT_TRUE(f->Label43->Visible);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_P(StereoCommands, EmptyZmapIsGreyWithThePictureInBufferAndComparator) {
  make_picture(12, 5, true);
  // The raw colour is read before the command because Z1Click paints the picture grey. It is
  // compared at the end with the same pixel of the saved buffer.
  const int before = f->GetPixelz(Unit1::bm, 3, 2);
  f->Z1Click(nullptr);
  const int grey = uni(128, 128, 128);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(f->GetPica(x, y), grey);
  // Only 24-bit mode can hold the exact middle grey; in 8-bit mode the palette gives its own
  // nearest entry, which the loop above checks through uni().
  if (!GetParam()) { EXPECT_EQ(f->GetPixelz(Unit1::bm, 0, 0), 0x808080); }
  EXPECT_EQ(f->GetCB(3, 2), value(3, 2));
  ASSERT_TRUE(Unit1::compbm);
  EXPECT_EQ(f->Panel37->Color, Lg::flagon);
  // Both as files, read by ImageMagick.
  support::TempDir dir;
  Unit1::bm->SaveToFile(AnsiString(dir.file("z.bmp").c_str()));
  Unit1::cbm->SaveToFile(AnsiString(dir.file("b.bmp").c_str()));
  const std::vector<std::uint8_t> z = support::magick_rgba(dir.file("z.bmp"));
  const std::vector<std::uint8_t> b = support::magick_rgba(dir.file("b.bmp"));
  ASSERT_EQ(z.size(), 12u * 5 * 4);
  ASSERT_EQ(b.size(), 12u * 5 * 4);
  const int zc = f->GetPalCol(grey);
  EXPECT_EQ(z[0], zc & 255);
  // The picture has 12 * 5 = 60 pixels of four bytes each, so pixel 59 is the last one and the + 1
  // picks its green byte.
  EXPECT_EQ(z[4 * 59 + 1], (zc >> 8) & 255);
  // Pixel (3, 2) is number 2 * 12 + 3 = 27, so its bytes start at 108. The next expectation puts
  // blue in the high byte and red in the low one, the order GetPixelz uses.
  const std::size_t at = 4 * (2 * 12 + 3);
  EXPECT_EQ((int(b[at + 2]) << 16) | (int(b[at + 1]) << 8) | b[at], before);
}

TEST_P(StereoCommands, ZmapFromBrightnessLiftsLightPartsUnlessDarkComesFirst) {
  struct Row {
    int grey;   // the picture's level
    bool light_first;
    int level;  // the Z-map's level in 24-bit mode
  };
  // The levels follow from 128 plus 6 percent in whole numbers: 255 gives 15 and so 143, 200 gives
  // 12 and so 140, 0 stays at 128. With light_first false, 0 is inverted to 255 first and ends at
  // 143 too.
  const Row rows[] = {{255, true, 143}, {0, true, 128}, {0, false, 143}, {200, true, 140}};
  // The chain of effects, each result snapped to the mode (a no-op in 24-bit mode).
  const auto snap = [this](int r, int g, int b) {
    // The colour goes to the mode's value and back, so in 8-bit mode it lands on a palette entry.
    // Snapping after each effect matters, since rounding once at the end could pick another entry.
    const int c = f->GetPalCol(f->GetUniCol(r, g, b));
    return std::array<int, 3>{c & 255, (c >> 8) & 255, (c >> 16) & 255};
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.grey << " " << r.light_first);
    make_picture(6, 4, true);
    const int start = uni(r.grey, r.grey, r.grey);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) f->SetPica(x, y, start);
    f->N82->Checked = r.light_first;
    f->N97Click(nullptr);
    std::array<int, 3> c = snap(r.grey, r.grey, r.grey);
    if (!r.light_first) c = snap(255 - c[0], 255 - c[1], 255 - c[2]);
    // After a snap the three channels need not be equal in 8-bit mode, so the expected chain
    // averages them before scaling.
    const int l = (c[0] + c[1] + c[2]) / 3;
    c = snap(l, l, l);
    c = snap(c[0] * 6 / 100, c[1] * 6 / 100, c[2] * 6 / 100);
    c = snap(std::min(255, c[0] + 128), std::min(255, c[1] + 128), std::min(255, c[2] + 128));
    EXPECT_EQ(f->GetPica(5, 3), uni(c[0], c[1], c[2]));
    if (!GetParam()) { EXPECT_EQ(f->GetPica(5, 3), int(core::rgb(r.level, r.level, r.level))); }
    EXPECT_EQ(f->GetCB(5, 3), start);   // the picture waits in the buffer
  }
}

TEST_P(StereoCommands, AlignCropsBothFramesToTheirOverlap) {
  frames(100, 80);
  // The buffer gets the picture's content moved by five columns and one row, wrapping at the
  // edges, so the two frames no longer match pixel for pixel and a mix-up between them can show.
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) f->SetCB(x, y, value((x + 5) % 100, (y + 1) % 80));
  const int pic02 = f->GetPica(0, 2), buf30 = f->GetCB(3, 0), pic_last = f->GetPica(96, 79);
  // The offset 3, -2 leaves an overlap of 100 - 3 = 97 by 80 - 2 = 78. The buffer loses its three
  // left columns and the picture its two top rows, so the new corners are the old (3, 0) and (0,
  // 2), saved just above.
  answer_paste(3, -2);
  int steps = 0;   // the bar moves over the rows as they are shifted
  const auto old_change = f->pb->OnChange;
  // The comparison adds 1 to the count only while the status line shows text 424, so bar movements
  // under another status are not counted.
  f->pb->OnChange = [&](TObject*) { steps += f->Label23->Caption.get() == gr(424); };
  f->N96Click(nullptr);
  // The handler holds a reference to the local steps, so the old one has to go back before the
  // test ends; otherwise a later bar change would write to a dead variable.
  f->pb->OnChange = old_change;
  EXPECT_GE(steps, 77);
  EXPECT_EQ(answers.remaining(), 0);
  ASSERT_EQ(Unit1::bm->Width, 97);
  ASSERT_EQ(Unit1::bm->Height, 78);
  ASSERT_EQ(Unit1::cbm->Width, 97);
  ASSERT_EQ(Unit1::cbm->Height, 78);
  EXPECT_EQ(f->GetPica(0, 0), pic02);
  EXPECT_EQ(f->GetCB(0, 0), buf30);
  // The picture lost two rows at the top, so its last pixel (96, 77) is the old (96, 79).
  EXPECT_EQ(f->GetPica(96, 77), pic_last);
  if (GetParam()) { EXPECT_EQ(Unit1::bm256->Width, 97); }
  EXPECT_EQ(Unit1::SelW, 97);

  // The frames are 97 wide by now, so a shift of 97 leaves 97 - 97 = 0 common columns. The command
  // must refuse and leave the picture as the first alignment made it.
  answer_paste(97, 0);   // the full width: nothing overlaps
  AnsiString text, caption;
  message(&text, &caption);
  f->N96Click(nullptr);
  EXPECT_EQ(text, gr(425));
  EXPECT_EQ(caption, ert(3));
  EXPECT_EQ(Unit1::bm->Width, 97);
  EXPECT_EQ(f->GetPica(0, 0), pic02);
}

TEST_P(StereoCommands, CommandsWithoutAFittingBufferReportAndChangeNothing) {
  make_picture(10, 6, true);
  expect_refusal(&TForm1::N96Click, 310, 309);
  expect_refusal(&TForm1::Z12Click, 310, 309);
  expect_refusal(&TForm1::N78Click, 310, 309);
  expect_refusal(&TForm1::N76Click, 310, 309);
  expect_refusal(&TForm1::N89Click, 310, 311);
  EXPECT_FALSE(Unit1::wascb);
  EXPECT_EQ(Unit1::bm->Width, 10);
  EXPECT_EQ(f->GetPica(4, 4), value(4, 4));
  // A buffer one column narrower than the picture counts as present but unfitting, which changes
  // the message from text 310 to text 387.
  f->CreateCB(9, 6);
  expect_refusal(&TForm1::N80Click, 387, 309);
  expect_refusal(&TForm1::N96Click, 387, 309);
  EXPECT_EQ(Unit1::bm->Width, 10);
  EXPECT_EQ(f->GetPica(4, 4), value(4, 4));
}

TEST_P(StereoCommands, StereoPairWithEyeDotsAndWithout) {
  frames(100, 50);
  const int corner = f->GetPica(99, 49);
  f->N80Click(nullptr);
  // Two frames of 100 by 50 side by side under a strip of 30 rows give 200 by 80. The frame corner
  // (99, 49) therefore lands at (99, 79) on the left and (199, 79) on the right.
  ASSERT_EQ(Unit1::bm->Width, 200);
  ASSERT_EQ(Unit1::bm->Height, 80);
  EXPECT_EQ(f->GetPica(99, 79), corner);
  EXPECT_EQ(f->GetPica(199, 79), corner);
  const int white = GetParam() ? f->LastUNIcol() : 0xFFFFFF;
  // The starting bounds lie outside the strip, so the first white pixel replaces all four. If no
  // dot were drawn they would keep these values and the checks below would fail.
  int x0 = 999, x1 = -1, y0 = 999, y1 = -1;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 200; ++x) {
      const int v = f->GetPica(x, y);
      ASSERT_TRUE(v == 0 || v == white) << x << "," << y;
      if (v == white && x < 100) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      if (v == white) { ASSERT_TRUE(x < 100 ? x >= 40 && x < 60 : x >= 140 && x < 160) << x; }
    }
  // Each dot is 20 by 20 and centred: (100 - 20) / 2 = 40 across the frame and (30 - 20) / 2 = 5
  // down the strip. The right dot is the same one 100 columns further on.
  EXPECT_EQ(x0, 40);
  EXPECT_EQ(x1, 59);
  EXPECT_EQ(y0, 5);
  EXPECT_EQ(y1, 24);
  EXPECT_EQ(f->GetPica(150, 15), white);
  EXPECT_EQ(f->GetPixelz(Unit1::bm, 150, 15), 0xFFFFFF);

  frames(100, 50);
  f->N85Click(nullptr);
  f->N80Click(nullptr);
  // With N85 off there is no strip, so the frames start at row 0 and column 150 is column 50 of
  // the right one.
  EXPECT_EQ(Unit1::bm->Height, 50);
  EXPECT_EQ(f->GetPica(150, 0), value(50, 0));
  f->DoUndo();   // the command wrote an undo point first
  EXPECT_EQ(Unit1::bm->Width, 100);
}

// A Z-map in the screen plane: every Z-map command shows the buffer picture unshifted.
TEST_P(StereoCommands, ScreenPlaneZmapCommandsShowTheBufferPicture) {
  for (void (TForm1::*command)(TObject*) : {&TForm1::Z12Click, &TForm1::Z2Click, &TForm1::N76Click}) {
    frames(16, 6);
    // The UNI grey nearest 128 lies a little in front in 8-bit mode: the coarsest depth keeps
    // it in the screen plane.
    f->Z4->Checked = false;
    f->N1281Click(nullptr);
    // Only the picture turns into the flat map; the buffer keeps the colours that the command has
    // to show.
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 16; ++x) f->SetPica(x, y, uni(128, 128, 128));
    (f->*command)(nullptr);
    // Z2Click gives a pair, 2 * 16 = 32 wide and 6 + 30 = 36 high, so its frames are compared from
    // row 30 on. The other two commands keep the size and must leave the same picture in the
    // buffer as well.
    const bool pair = command == &TForm1::Z2Click;
    ASSERT_EQ(Unit1::bm->Width, pair ? 32 : 16);
    ASSERT_EQ(Unit1::bm->Height, pair ? 36 : 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 16; ++x) {
        if (pair) {
          ASSERT_EQ(f->GetPica(x, 30 + y), value(x, y));
          ASSERT_EQ(f->GetPica(16 + x, 30 + y), value(x, y));
        } else {
          ASSERT_EQ(f->GetPica(x, y), value(x, y));
          ASSERT_EQ(f->GetCB(x, y), value(x, y));
        }
      }
  }
}

TEST_P(StereoCommands, SplitOnANonUniPaletteKeepsTheBuffer) {
  frames(8, 4);
  f->SetCB(1, 1, value(5, 2));
  // The pointer is kept as well as a pixel, because a refused command must not even replace the
  // buffer with an equal one.
  TBitmap* const buffer = Unit1::cbm;
  if (GetParam()) {
    Unit1::Palette[3 * 7] ^= 1;   // no longer the UNI palette
    f->Get3DImage(nullptr, nullptr, 6, true);
    EXPECT_EQ(Unit1::cbm, buffer);
    EXPECT_EQ(f->GetCB(1, 1), value(5, 2));
    EXPECT_EQ(f->GetPica(1, 1), value(1, 1));
    expect_refusal(&TForm1::N150Click, 0, 3, true);
    expect_refusal(&TForm1::Z1Click, 0, 3, true);
    EXPECT_EQ(f->GetCB(1, 1), value(5, 2));
    EXPECT_EQ(f->GetPica(1, 1), value(1, 1));
    f->FillPal256();
  } else {
    f->N150Click(nullptr);   // 24-bit: red stays in the picture, green and blue go to the buffer
    const int c = value(1, 1);
    // Red is the low byte, so the masks split the colour without loss: 0x302010 would leave 0x10
    // in the picture and 0x302000 in the buffer.
    EXPECT_EQ(f->GetPica(1, 1), c & 0xFF);
    EXPECT_EQ(f->GetCB(1, 1), c & 0xFFFF00);
  }
}

TEST_P(StereoCommands, BufferToComparator) {
  frames(8, 4);
  // The panel is switched off first so that the flagon colour checked below can only come from the
  // command.
  f->Panel37->Color = Lg::flagoff;
  f->N89Click(nullptr);
  ASSERT_TRUE(Unit1::compbm);
  EXPECT_EQ(Unit1::compbm->Width, 8);
  EXPECT_EQ(f->Panel37->Color, Lg::flagon);
  EXPECT_EQ(f->Label23->Caption, gr(240));
}

// ---- the glasses test window

class GlassesWindow : public support::MainWindowFixture {
protected:
  support::ModalAnswersGuard answers;
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    if (!Form27) Unit27::Form27 = new TForm27(nullptr);
  }
  // The call returns only after the window has closed, so a test queues its script beforehand and
  // checks the collected values afterwards.
  static void open() { Unit1::Form1->N77Click(nullptr); }
  static void key_up(int qt_key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Qt's codes for digits equal their ASCII values, so they can double as the key's text; Escape
    // has a code far above 128 and is sent without text. The event goes to the native window, so
    // Qt routes it as it would a real key.
    QKeyEvent e(QEvent::KeyRelease, qt_key, mods, qt_key < 128 ? QString(QChar(qt_key)) : QString());
    QCoreApplication::sendEvent(Form27->widget()->window()->windowHandle(), &e);
  }
};

TEST_F(GlassesWindow, AnswersFromTheMainDigitsGiveTheVerdicts) {
  TForm27* g = Form27;
  AnsiString red, cyan, step2;
  int step_after_keypad = 0;
  // The script plays the whole dialogue: 1 answers the first step, and 0 answers the second as the
  // tenth button, hence the 10 in the cyan verdict. Captions are copied at once, before the next
  // key can change them.
  platform::queue_modal_answer({0, [&] {
                                  key_up(Qt::Key_5, Qt::KeypadModifier);   // the keypad does nothing
                                  step_after_keypad = Unit27::curstep;
                                  key_up(Qt::Key_1);
                                  step2 = g->Label2->Caption;
                                  key_up(Qt::Key_0);
                                  red = g->Label1->Caption;
                                  cyan = g->Label3->Caption;
                                  key_up(Qt::Key_4);                       // step 3: digits do nothing
                                  EXPECT_FALSE(g->Panel1->Visible);
                                  key_up(Qt::Key_Escape);
                                },
                                "", 0});
  open();
  EXPECT_EQ(step_after_keypad, 1);
  EXPECT_EQ(step2, gr(404));
  EXPECT_EQ(red, gr(407) + gr(409) + " (1)");
  EXPECT_EQ(cyan, gr(408) + gr(414) + " (10)");
  EXPECT_EQ(Unit27::redvalue, 1);
  EXPECT_EQ(Unit27::bluevalue, 10);
  EXPECT_EQ(answers.remaining(), 0);

  // Again from step 1; the buttons answer too and "X" closes.
  platform::queue_modal_answer({0, [&] {
                                  // The first run ended at step 3, so this shows that opening the
                                  // window resets the step.
                                  EXPECT_EQ(Unit27::curstep, 1);
                                  g->Panel3Click(g->Panel3);
                                  g->Panel2Click(g->Panel2);
                                  red = g->Label1->Caption;
                                  g->Panel11Click(g->Panel11);
                                },
                                "", 0});
  open();
  EXPECT_EQ(red, gr(407) + gr(410) + " (3)");
}

TEST_F(GlassesWindow, ButtonsShareTheWidthAndTheStripeRamps) {
  TForm27* g = Form27;
  g->SetBounds(0, 0, 1007, 600);
  // The window is not opened through the menu here, so the step that RepaintInter draws has to be
  // set by hand.
  Unit27::curstep = 1;
  g->RepaintInter();
  for (int k = 1; k <= 10; ++k) {
    // Ten buttons at a pitch of 100 with a width of 97 leave gaps of 3; the tenth runs from 900 to
    // 997.
    EXPECT_EQ(g->answer_button(k)->Left, (k - 1) * 100) << k;
    EXPECT_EQ(g->answer_button(k)->Width, 97) << k;
  }
  ASSERT_EQ(g->Image1->Width, 1000);
  const TBitmap* stripe = g->Image1->Picture->Bitmap;
  ASSERT_EQ(stripe->Width, 1000);
  // Column 500 is half way along the stripe, and half of 255 rounded down is 127. Red stays at 0,
  // so the ramp is cyan.
  EXPECT_EQ(stripe->pixel_color(500, 3), RGB(0, 127, 127));
  g->Show();
  // The grab reads what the widget really paints, so a right bitmap drawn stretched or displaced
  // would still fail.
  const QImage grab = g->Image1->widget()->grab().toImage();
  g->Hide();
  ASSERT_GE(grab.width(), 1000);
  EXPECT_EQ(grab.pixelColor(500, 10), QColor(0, 127, 127));
  EXPECT_EQ(grab.pixelColor(20, 10), QColor(0, 0, 0));
}

}  // namespace
