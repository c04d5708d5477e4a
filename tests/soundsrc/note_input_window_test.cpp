// The note input window: keys through real key events, the live MIDI it sends (a recording
// output), the chord, the latch, the cursor, the instruments, the drum playback, the resets and
// the picture of the instrument; the same messages through a real ALSA sequencer port where the
// machine has a sequencer.
#include <gtest/gtest.h>

#include <alsa/asoundlib.h>
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "app/create_forms.h"
#include "canvas/form1.h"
#include "music/form23.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/modal_script.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "sound/form31.h"
#include "soundsrc/form39.h"
#include "support/test_clock.h"
#include "support/fake_midi_out.h"
#include "platform/base/cp1251.h"
#include "platform/edits.h"
#include "platform/menus.h"
#include "platform/sysutils.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
using noteinput::all_notes_off;
using noteinput::note_off;
using noteinput::note_on;
using noteinput::program_change;
using Msgs = std::vector<std::uint32_t>;

// The window's state lives in namespace variables (Unit39, Unit23, Lg) that outlast a test, so
// SetUp writes known values over them before each test and TearDown stops the timers and puts the
// output back. Settings SetUp does not touch, such as tempoM, quant1M, curoff and curlong, must be
// put back by the test that changes them.
class NoteInput : public testing::Test {
protected:
  // Set by SetUp and usable until TearDown swaps the output; tests clear its sent list before a
  // step to compare just what that step sends.
  support::FakeMidiOut* midi = nullptr;

  void SetUp() override {
    app::create_forms();
    Lg::CurLang = Lg2::CurLang = 1;
    midi = support::use_fake_midi_out();
    // A device index: 0 lets the window send to the recording output, and TearDown returns it to
    // -1 once no device is in use.
    Unit23::hmidi = 0;
    Unit39::inst = noteinput::Instrument{};
    // With the cursor at 60, key A plays 60 and key Z plays 48. The view starting at 50 fixes the
    // picture arithmetic: the key for a note begins at x = (note - 50) * 30.
    Unit39::curpos = 60;
    Unit39::startpos = 50;
    Unit39::alp = Unit39::preenter = false;
    Unit39::size1M = 8;
    Unit39::size2M = 4;
    Unit39::curstep = 1000;
    Unit39::curinst = 1;
    // The play style text, which adding lines parses, so a broken value left by one test would
    // spoil the next.
    Form39->Label9->Caption = "A-1D";
    Form39->RichEdit1->Clear();
    Form39->dtimer->Enabled = false;
    // The held-key table is separate from the Qt events; a key left down in it would keep moving
    // the cursor on timer ticks.
    platform::clear_held_keys();
  }
  void TearDown() override {
    // Hiding comes first because closing sends all-notes-off messages, and these must still reach
    // the recording output and not a real device.
    if (Form39->Visible) Form39->Hide();
    for (TTimer* t : {Form39->Timer1, Form39->Timer2, Form39->dtimer}) t->Enabled = false;
    Lg::preup = Lg::predown = Lg::preleft = Lg::preright = false;
    platform::clear_held_keys();
    Unit23::hmidi = -1;
    platform::set_midi_out_for_test(nullptr);
    // An answer still queued means that a dialog the test counted on did not open. The queue is
    // then emptied so that the next test does not inherit it.
    EXPECT_EQ(platform::queued_modal_answers(), 0);
    platform::clear_modal_answers();
  }

  // Shows the window as the sound editor would (without the nested loop) and forgets what
  // opening sent.
  void open() {
    Form39->Show();
    midi->sent.clear();
  }
  // The event goes to the top-level QWindow instead of a form handler, so it takes Qt's own route
  // for keyboard input. The autorepeat flag marks the repeats a held key produces.
  static void key(QEvent::Type type, int qt_key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                  const QString& text = QString(), bool autorepeat = false) {
    QKeyEvent e(type, qt_key, mods, text, autorepeat);
    QCoreApplication::sendEvent(Form39->widget()->window()->windowHandle(), &e);
  }
  static void tap(int qt_key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
    key(QEvent::KeyPress, qt_key, mods, text);
    key(QEvent::KeyRelease, qt_key, mods, text);
  }
  // Reads the bitmap the window painted, in picture coordinates, so the result does not depend on
  // a visible screen.
  static TColor px(int x, int y) { return Form39->Image2->Picture->Bitmap->Canvas->Pixels[x][y]; }
  static AnsiString text(TLabel* l) { return l->Caption; }
};

TEST_F(NoteInput, OpeningSelectsThePianoAndSilencesEscapeClosesAndSilencesAgain) {
  // ShowModal blocks, so everything to be done while the window is open goes into the queued
  // answer's action. It copies what opening sent, then closes the window with Escape.
  platform::ModalAnswer a;
  Msgs at_open;
  a.action = [&] {
    at_open = midi->sent;
    key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
  };
  platform::queue_modal_answer(a);
  EXPECT_EQ(Form39->ShowModal(), mrCancel);
  // Opening silences channel 0 and selects program 0 there, then silences the three channels the
  // window uses: 0, 1 and 9, the last being the General MIDI percussion channel counted from zero.
  EXPECT_EQ(at_open, (Msgs{all_notes_off(0), program_change(0, 0), all_notes_off(0), all_notes_off(1), all_notes_off(9)}));
  EXPECT_EQ(midi->sent.size(), at_open.size() + 3);   // closing: the three channels again
  EXPECT_EQ(Msgs(midi->sent.end() - 3, midi->sent.end()), (Msgs{all_notes_off(0), all_notes_off(1), all_notes_off(9)}));
  // Three all-notes-off messages went out after the program change, yet midimsg still holds the
  // program change, so silencing must not overwrite it.
  EXPECT_EQ(Unit39::midimsg, program_change(0, 0));  // the window's own last message
}

TEST_F(NoteInput, CaptionsFollowTheInterfaceLanguage) {
  // Both language variables are set as a pair, and Recreation then writes the captions again.
  Lg::CurLang = Lg2::CurLang = 0;
  Unit1::Recreation();
  EXPECT_EQ(AnsiString(Form39->Caption), "Ввод нот"_a);
  EXPECT_EQ(AnsiString(Form39->Panel26->Caption), "Инструмент (Ctrl+G) "_a);
  EXPECT_EQ(text(Form39->Label11), "Фортепиано"_a);
  Lg::CurLang = Lg2::CurLang = 1;
  Unit1::Recreation();
  EXPECT_EQ(AnsiString(Form39->Caption), "Note input");
  EXPECT_EQ(AnsiString(Form39->Panel10->Caption), "Sound (ENTER)");
  EXPECT_EQ(AnsiString(Form39->Panel21->Caption), "MIDI (Ctrl+M)");
  EXPECT_EQ(text(Form39->Label12), "Lines: 0");
  // The instrument and row are written directly, so nothing is redrawn until RepaintKeyboard,
  // which also rewrites Label11.
  Unit39::instype = 2;
  Unit39::curstring = 7;
  Form39->RepaintKeyboard();
  EXPECT_EQ(text(Form39->Label11), "Drum (crash cymbal)");
  // No Recreation here: the repaint alone must pick the instrument name in the new language.
  Lg::CurLang = Lg2::CurLang = 0;
  Form39->RepaintKeyboard();
  EXPECT_EQ(text(Form39->Label11), "Ударные (крэш-тарелка)"_a);
  Lg::CurLang = Lg2::CurLang = 1;
}

TEST_F(NoteInput, NoteKeysSoundAtOnceAndCtrlKeysSoundNothing) {
  open();
  key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_TRUE(Unit39::pushed.pressed[60]);
  // Both halves of a repeat are sent, a press and a release. If either were obeyed, a held note
  // would be cut or struck again; the list below has just one on and one off.
  key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", true);   // the keyboard's repeat
  key(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a", true);
  key(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_EQ(midi->sent, (Msgs{note_on(0, 60, 127), note_off(0, 60, 127)}));
  EXPECT_FALSE(Unit39::pushed.pressed[60]);

  midi->sent.clear();
  key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  // The cancelled answer is used up by the dialog that Ctrl+A opens; TearDown would report it if
  // the dialog did not come.
  platform::queue_modal_result(mrCancel);   // Ctrl+A asks the offset
  // The text is the control character a keyboard gives with Ctrl: 1 for A, 26 (0x1a) for Z.
  // Without Ctrl these keys would play notes 60 and 48.
  tap(Qt::Key_A, Qt::ControlModifier, "\x01");
  tap(Qt::Key_Z, Qt::ControlModifier, "\x1a");
  key(QEvent::KeyRelease, Qt::Key_Control);
  EXPECT_TRUE(midi->sent.empty());
  EXPECT_FALSE(Unit39::pushed.pressed[60]);
  EXPECT_FALSE(Unit39::pushed.pressed[48]);
}

TEST_F(NoteInput, UnderARussianLayoutThePhysicalKeysPlay) {
  open();
  // Qt reports a Cyrillic letter key by the Unicode value of its capital, so the window cannot
  // rely on Latin key codes. Here 0x42F, 0x424 and 0x416 must give the notes of Z, A and
  // semicolon: 48, 60 and 76.
  tap(0x42F, Qt::NoModifier, QString::fromUtf8("я"));   // the Z key
  tap(0x424, Qt::NoModifier, QString::fromUtf8("ф"));   // A
  tap(0x416, Qt::NoModifier, QString::fromUtf8("ж"));   // semicolon
  EXPECT_EQ(midi->sent, (Msgs{note_on(0, 48, 127), note_off(0, 48, 127), note_on(0, 60, 127), note_off(0, 60, 127),
                              note_on(0, 76, 127), note_off(0, 76, 127)}));
}

TEST_F(NoteInput, TopKeysReachNote126AndResetClearsThem) {
  // Note keys count from the octave of the cursor: 119 lies in the octave starting at 108, and 108
  // + 18 = 126.
  Unit39::curpos = 119;
  open();
  key(QEvent::KeyPress, Qt::Key_BracketRight, Qt::NoModifier, "]");   // 18 above the octave of 119
  EXPECT_EQ(midi->sent, Msgs{note_on(0, 126, 127)});
  EXPECT_TRUE(Unit39::pushed.pressed[126]);
  // The bracket key has not been released, so note 126 is still marked as pressed; the reset has
  // to clear both the mark and its start time.
  tap(Qt::Key_K, Qt::ControlModifier, "\x0b");   // keys reset, no question
  EXPECT_FALSE(Unit39::pushed.pressed[126]);
  EXPECT_EQ(Unit39::pushed.plstart[126], 0);
}

TEST_F(NoteInput, HeldEnterSoundsTheChordOnce) {
  open();
  key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  // Three repeats of a held Enter, each a release and a press, must neither end the chord nor
  // strike it again.
  for (int i = 0; i < 3; ++i) {
    key(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r", true);
    key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
  }
  key(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
  // With nothing latched the chord is the cursor's note alone. The note is turned off before it is
  // turned on, so one already sounding is struck afresh, and it ends at the real release. These
  // note-offs carry velocity 0, while those of the note keys carry 127.
  EXPECT_EQ(midi->sent, (Msgs{note_off(0, 60, 0), note_on(0, 60, 127), note_off(0, 60, 0)}));
  EXPECT_FALSE(Unit39::alp);

  // latched notes make the chord, in rising order; latching sounds nothing
  midi->sent.clear();
  tap(Qt::Key_Space, Qt::NoModifier, " ");
  // The lower note is latched second, so the rising order below shows that the chord follows pitch
  // and not the order of latching.
  Unit39::curpos = 55;
  tap(Qt::Key_Space, Qt::NoModifier, " ");
  EXPECT_TRUE(midi->sent.empty());
  tap(Qt::Key_Return, Qt::NoModifier, "\r");
  // Enter going down sends an off and on pair for each note, 55 then 60; Enter going up sends the
  // offs for both.
  EXPECT_EQ(midi->sent, (Msgs{note_off(0, 55, 0), note_on(0, 55, 127), note_off(0, 60, 0), note_on(0, 60, 127),
                              note_off(0, 55, 0), note_off(0, 60, 0)}));

  // a latched note's key sounds nothing going down and releases the latch going up
  midi->sent.clear();
  // Note keys follow the cursor's octave, so the cursor returns to 60 for key A to mean the
  // latched note 60.
  Unit39::curpos = 60;
  key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_TRUE(midi->sent.empty());
  key(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_EQ(midi->sent, Msgs{note_off(0, 60, 127)});
  EXPECT_FALSE(Unit39::pushed.pressed[60]);

  // the Sound panel is Enter
  midi->sent.clear();
  // Note 60 was released just above, so 55 is the one latched note left, and it sounds although
  // the cursor stands on 60.
  Form39->Panel10MouseDown(Form39->Panel10, mbLeft, TShiftState(), 1, 1);
  // The flag is set while the chord sounds and must drop on release, or the next Enter would be
  // taken for a held one.
  EXPECT_TRUE(Unit39::alp);
  Form39->Panel10MouseUp(Form39->Panel10, mbLeft, TShiftState(), 1, 1);
  EXPECT_EQ(midi->sent, (Msgs{note_off(0, 55, 0), note_on(0, 55, 127), note_off(0, 55, 0)}));
  EXPECT_FALSE(Unit39::alp);
  EXPECT_FALSE(Unit39::preenter);
}

TEST_F(NoteInput, GuitarProgramFretsAndTheSplittingColumn) {
  open();
  // Ctrl+G steps to the next instrument. Program 24 is the nylon-string guitar of General MIDI
  // counted from zero, sent between the same silencing messages as on opening.
  tap(Qt::Key_G, Qt::ControlModifier, "\x07");
  EXPECT_EQ(midi->sent, (Msgs{all_notes_off(0), program_change(0, 24), all_notes_off(0), all_notes_off(1), all_notes_off(9)}));
  EXPECT_EQ(Unit39::instype, 1);
  EXPECT_EQ(Unit39::maxnote, 20);
  EXPECT_EQ(text(Form39->Label9), "654321-1D");
  // The change also moved the cursor off piano position 60, which a 20-fret neck does not have, to
  // fret 0 of string 1: E4, note 64.
  EXPECT_EQ(text(Form39->Label10), "1:0 (E4)");
  EXPECT_EQ(text(Form39->Label11), "6-string guitar");

  midi->sent.clear();
  tap(Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_EQ(midi->sent, (Msgs{note_off(0, 64, 0), note_on(0, 64, 127), note_off(0, 64, 0)}));

  // only Ctrl+Left enters the string-splitting column: one semitone below the open string
  platform::set_key_held_for_test(VK_LEFT, true);
  WORD left = VK_LEFT;
  // Plain Left at fret 0 stays put; the same movement with Ctrl held, made by the timer tick
  // below, goes on to -1.
  Form39->FormKeyDown(Form39, left, TShiftState());
  EXPECT_EQ(Unit39::curpos, 0);
  platform::set_key_held_for_test(VK_CONTROL, true);
  Form39->Timer1Timer(Form39->Timer1);
  EXPECT_EQ(Unit39::curpos, -1);
  EXPECT_EQ(text(Form39->Label10), "String splitting");
  // The keys are let go in the table before the key-up handler runs, so it finds no arrow down and
  // can stop the repeat timer.
  platform::clear_held_keys();
  Form39->FormKeyUp(Form39, left, TShiftState());
  EXPECT_FALSE(Form39->Timer1->Enabled);
  midi->sent.clear();
  tap(Qt::Key_Return, Qt::NoModifier, "\r");
  // Position -1 is worked out like any fret: open string 64 - 1 = 63.
  EXPECT_EQ(midi->sent, (Msgs{note_off(0, 63, 0), note_on(0, 63, 127), note_off(0, 63, 0)}));
  tap(Qt::Key_Space, Qt::NoModifier, " ");   // toggles the splitting there
  EXPECT_EQ(Unit39::singleguit, 1);

  // latched frets sound from string 6 up; Shift keeps the cursor string alone
  Unit39::curpos = 2;
  tap(Qt::Key_Space, Qt::NoModifier, " ");
  Unit39::curstring = 5;
  Unit39::curpos = 3;
  tap(Qt::Key_Space, Qt::NoModifier, " ");
  // One entry per string, index 0 for string 1, holding the latched fret or -1 for none. Fret 2 on
  // string 1 is 64 + 2 = 66; fret 3 on string 6 is 40 + 3 = 43.
  EXPECT_EQ(Unit39::guitpushed, (std::array<int, 6>{2, -1, -1, -1, -1, 3}));
  midi->sent.clear();
  tap(Qt::Key_Return, Qt::NoModifier, "\r");
  // String 6 comes first, the reverse of the array order, so 43 is struck before 66.
  EXPECT_EQ(midi->sent, (Msgs{note_off(0, 43, 0), note_on(0, 43, 127), note_off(0, 66, 0), note_on(0, 66, 127),
                              note_off(0, 43, 0), note_off(0, 66, 0)}));
  midi->sent.clear();
  tap(Qt::Key_Return, Qt::ShiftModifier, "\r");
  // The cursor is on string 6 (curstring 5), so Shift leaves just its fret: note 43.
  EXPECT_EQ(midi->sent, (Msgs{note_off(0, 43, 0), note_on(0, 43, 127), note_off(0, 43, 0)}));
  tap(Qt::Key_Space, Qt::NoModifier, " ");   // the latched fret again: released
  EXPECT_EQ(Unit39::guitpushed[5], -1);
}

TEST_F(NoteInput, DrumsPlayTheGridTwiceAndEnterStopsIt) {
  open();
  // The first change goes from piano to guitar, the second from guitar to drums; the list is
  // cleared between them so that it holds the drum change alone.
  Form39->changeinst1Click(Form39);
  midi->sent.clear();
  Form39->changeinst1Click(Form39);
  EXPECT_EQ(Msgs(midi->sent.begin(), midi->sent.begin() + 2), (Msgs{all_notes_off(9), program_change(9, 0)}));
  // The grid has size1M cells, 8 here, so the last cell index is 7. The length in the style is
  // size1M / size2M: 8 / 4 gives 2D.
  EXPECT_EQ(Unit39::maxnote, 7);
  EXPECT_EQ(text(Form39->Label9), "123456789-2D");
  EXPECT_EQ(text(Form39->Label11), "Drum (bass drum)");

  // an empty grid: Enter sounds the cursor row's drum
  midi->sent.clear();
  Unit39::curstring = 1;
  tap(Qt::Key_Return, Qt::NoModifier, "\r");
  // Row 1 is the snare, note 38. Unlike the piano chord, letting Enter go sends no note-off for
  // the drum.
  EXPECT_EQ(midi->sent, (Msgs{note_off(9, 38, 0), note_on(9, 38, 127)}));
  key(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, "h");   // drum keys
  key(QEvent::KeyRelease, Qt::Key_H, Qt::NoModifier, "h");
  // Just the last two messages are compared, the on and off of the H key itself.
  EXPECT_EQ(Msgs(midi->sent.end() - 2, midi->sent.end()), (Msgs{note_on(9, 46, 127), note_off(9, 46, 127)}));

  // hits at cell 0 of the bass drum and cell 5 of the snare
  Unit39::curstring = 0;
  Unit39::curpos = 0;
  // On the drums Space puts a hit in the cursor's cell, and any hit in the grid turns Enter from a
  // single drum into playback of the grid.
  tap(Qt::Key_Space, Qt::NoModifier, " ");
  Unit39::curstring = 1;
  Unit39::curpos = 5;
  tap(Qt::Key_Space, Qt::NoModifier, " ");
  midi->sent.clear();
  tap(Qt::Key_Return, Qt::NoModifier, "\r");
  ASSERT_TRUE(Form39->dtimer->Enabled);
  EXPECT_EQ(Form39->dtimer->Interval, 250);
  // Enter counts as the first of the 16 steps, so 15 timer calls follow. The limit of 100 ends the
  // loop if playback fails to stop by itself.
  int ticks = 1;
  while (Form39->dtimer->Enabled && ticks < 100) {
    Form39->dtimerTimer(Form39->dtimer);
    ++ticks;
  }
  EXPECT_EQ(ticks, 16);   // two passes over eight cells
  // The expected stream: offs for the whole drum table, two passes with an off and on pair for
  // each hit (36 from cell 0, then 38 from cell 5), and the table's offs again at the end. Empty
  // cells send nothing.
  Msgs want;
  for (const noteinput::DrumRow& d : noteinput::kDrumTable) want.push_back(note_off(9, d.note, 0));
  for (int pass = 0; pass < 2; ++pass) {
    for (int n : {36, 38}) {
      want.push_back(note_off(9, n, 0));
      want.push_back(note_on(9, n, 127));
    }
  }
  for (const noteinput::DrumRow& d : noteinput::kDrumTable) want.push_back(note_off(9, d.note, 0));
  EXPECT_EQ(midi->sent, want);

  // Enter while it plays stops it at once, sending nothing
  tap(Qt::Key_Return, Qt::NoModifier, "\r");
  // Playback ended by itself above, so this Enter starts it anew and the next one finds it
  // running.
  ASSERT_TRUE(Form39->dtimer->Enabled);
  midi->sent.clear();
  tap(Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_FALSE(Form39->dtimer->Enabled);
  EXPECT_TRUE(midi->sent.empty());
}

TEST_F(NoteInput, CursorRepeatAndThePads) {
  open();
  // The key is marked as held because each timer tick looks at the table again to decide whether
  // and where to move.
  platform::set_key_held_for_test(VK_RIGHT, true);
  WORD right = VK_RIGHT;
  Form39->FormKeyDown(Form39, right, TShiftState());
  EXPECT_EQ(Unit39::curpos, 61);
  // The key press moves the cursor at once and waits 499 ms for the first repeat; from the first
  // tick on the interval is 100 ms.
  EXPECT_EQ(Form39->Timer1->Interval, 499);
  EXPECT_TRUE(Form39->Timer1->Enabled);
  Form39->Timer1Timer(Form39->Timer1);
  EXPECT_EQ(Form39->Timer1->Interval, 100);
  EXPECT_EQ(Unit39::curpos, 62);
  platform::set_key_held_for_test(VK_SHIFT, true);
  Form39->Timer1Timer(Form39->Timer1);
  // With Shift a step is an octave: 62 + 12 = 74.
  EXPECT_EQ(Unit39::curpos, 74);
  // The cursor becomes the last whole key in view: 501 / 30 = 16 keys, and 74 - 16 + 1 = 59.
  EXPECT_EQ(Unit39::startpos, 59);   // 16 keys of 30 px across 501 px: the view follows
  platform::clear_held_keys();
  Form39->FormKeyUp(Form39, right, TShiftState());
  EXPECT_FALSE(Form39->Timer1->Enabled);

  // One handler serves the pads' pictures and takes the direction from the sender, so Image9
  // passed to Image8's handler means left.
  Form39->Image8MouseDown(Form39->Image9, mbLeft, TShiftState(), 1, 1);   // the left pad's picture
  EXPECT_TRUE(Lg::preleft);
  EXPECT_EQ(Unit39::curpos, 73);
  Form39->Image8MouseUp(Form39->Image9, mbLeft, TShiftState(), 1, 1);
  EXPECT_FALSE(Lg::preleft);
  EXPECT_FALSE(Form39->Timer1->Enabled);
  // The centre pad does what Space does, at the cursor's present note, 73.
  Form39->Panel7MouseDown(Form39->Panel7, mbLeft, TShiftState(), 1, 1);   // the centre pad latches
  EXPECT_TRUE(Unit39::pushed.pressed[73]);
}

TEST_F(NoteInput, ResetAllAsksOnceResetKeysAsksNothing) {
  open();
  Unit39::curpos = 70;
  Unit39::startpos = 65;
  Unit39::curoff = 1500;
  Unit39::pushed.pressed[70] = true;
  Form39->RichEdit1->Text = "PL 1 0S 1S 0";
  // Cancel must leave everything as it was, including the sound: no message goes out.
  platform::queue_modal_result(mrCancel);
  tap(Qt::Key_N, Qt::ControlModifier, "\x0e");
  EXPECT_EQ(Unit39::curpos, 70);
  EXPECT_TRUE(Unit39::pushed.pressed[70]);
  EXPECT_TRUE(midi->sent.empty());

  // OK puts back the cursor, the view and the offset, clears the latches and the text, and
  // silences the three channels.
  platform::queue_modal_result(mrOk);
  tap(Qt::Key_N, Qt::ControlModifier, "\x0e");
  EXPECT_EQ(Unit39::curpos, 60);
  EXPECT_EQ(Unit39::startpos, 50);
  EXPECT_EQ(Unit39::curoff, 0);
  EXPECT_FALSE(Unit39::pushed.pressed[70]);
  EXPECT_EQ(AnsiString(Form39->RichEdit1->Text), "");
  EXPECT_EQ(text(Form39->Label12), "Lines: 0");
  EXPECT_EQ(midi->sent, (Msgs{all_notes_off(0), all_notes_off(1), all_notes_off(9)}));

  Unit39::pushed.pressed[64] = true;
  Form39->resetkeys1Click(Form39);   // no question queued: none may be asked
  EXPECT_FALSE(Unit39::pushed.pressed[64]);
}

TEST_F(NoteInput, ThePianoAtDesignSize) {
  open();
  // The coordinates below are worked out from this picture size, so another size stops the test
  // here instead of failing pixel by pixel.
  ASSERT_EQ(Form39->Image2->Width, 501);
  ASSERT_EQ(Form39->Image2->Height, 269);
  tap(Qt::Key_Space, Qt::NoModifier, " ");   // latch 60, the cursor key
  Unit39::pushed.pressed[62] = true;
  Unit39::curpos = 64;
  Form39->RepaintKeyboard();
  EXPECT_EQ(Unit39::nw, 30);
  EXPECT_EQ(text(Form39->Label10), "E4");
  EXPECT_EQ(text(Form39->Label11), "Piano");
  // Samples the marking strip above the keys, 25 px into the note's 30 px column. For note 60 that
  // is x = 10 * 30 + 25 = 325. The strip is white over an unmarked note even where the key below
  // is black, as for 63.
  const auto strip = [](int note) { return px((note - 50) * 30 + 25, 47); };
  EXPECT_EQ(strip(60), RGB(240, 120, 120));   // latched
  EXPECT_EQ(strip(62), RGB(240, 120, 120));
  EXPECT_EQ(strip(64), RGB(120, 120, 240));   // cursor
  EXPECT_EQ(strip(63), clWhite);
  EXPECT_EQ(px((64 - 50) * 30 + 15, 100), RGB(120, 120, 240));   // the key itself
  EXPECT_EQ(px((61 - 50) * 30 + 15, 100), clBlack);              // black key, upper band only
  EXPECT_EQ(px((50 - 50) * 30 + 15, 240), RGB(240, 240, 240));   // lower band of a white key
  Unit39::curpos = 60;
  Form39->RepaintKeyboard();
  // Latched alone gives red and the cursor alone gives blue; a note that is both gets the mixed
  // colour, so neither mark hides the other.
  EXPECT_EQ(strip(60), RGB(240, 120, 240));   // both
  EXPECT_EQ(px((60 - 50) * 30 + 1, 150), RGB(200, 200, 200));   // the bar at every C
}

TEST_F(NoteInput, TheGuitarAndTheDrumsAtDesignSize) {
  open();
  Form39->changeinst1Click(Form39);
  // Whole-number division as the layout needs it: 471 / 20 = 23 px per fret and 269 / 6 = 44 px
  // per string, after a 30 px left margin.
  const int cw = (501 - 30) / 20, sh = 269 / 6;
  Unit39::curpos = 4;
  Unit39::curstring = 2;
  Form39->RepaintKeyboard();
  // Fret 4 on row 2 has its circle centred at x = 30 + 4 * 23 = 122, y = 88 + 22 = 110.
  EXPECT_EQ(px(30 + 4 * cw, 2 * sh + sh / 2), RGB(120, 120, 240));   // the cursor circle
  EXPECT_EQ(px(30 + cw / 2, 3), RGB(200, 200, 200));                  // the nut
  EXPECT_EQ(px(30 + cw / 2 + 1, 3), RGB(200, 200, 200));
  // String 3 is G3 when open, note 55; four frets up is 59, B3.
  EXPECT_EQ(text(Form39->Label10), "3:4 (B3)");

  Form39->changeinst1Click(Form39);
  Unit39::curpos = 6;
  // The hit is set by its bit, cell 2 of row 3, and not through Space, so the cursor stays at cell
  // 6.
  Unit39::drumpushed[3] = Form39->SetBit(Unit39::drumpushed[3], 2, 1);
  Form39->RepaintKeyboard();
  // Cell 6 with four cells to a beat: 6 / 4 = 1 makes beat 2, the remainder 2 makes place 3, and
  // the cell's number counted from one is 7.
  EXPECT_EQ(text(Form39->Label10), "2:3 (7)");
  // Drum cells keep fractional sizes and are cut to whole pixels only after multiplying: cell 6
  // starts at int(58.875 * 6) = 353. Rounding the cell size first would shift the far cells.
  const double b = 269 / 9.0, c = (501 - 30) / 8.0;
  EXPECT_EQ(px(int(c * 6) + 35, int(b * 0) + 10), RGB(120, 120, 240));   // cursor cell
  EXPECT_EQ(px(int(c * 2) + 35, int(b * 3) + 10), RGB(240, 120, 120));   // hit
  EXPECT_EQ(px(int(c * 3) + 35, int(b * 3) + 10), clWhite);
}

TEST_F(NoteInput, ShiftF7OpensItOnlyWithTheProgramViewAndF2Maximises) {
  Form31->Panel18->Visible = false;
  // The answer serves as a probe: if the window opened it would be used up, so a count of 1 below
  // shows that it did not.
  platform::queue_modal_result(mrCancel);
  Form31->noteinput1Click(Form31);
  EXPECT_EQ(platform::queued_modal_answers(), 1);   // not opened
  platform::clear_modal_answers();

  Form31->Panel18->Visible = true;
  // A stale metronome reference from an earlier session; opening has to drop it, or the first tick
  // would measure from long ago.
  Unit39::otimer = 1234;
  bool metronome_on = false;
  platform::ModalAnswer a;
  a.result = mrCancel;
  a.action = [&] {
    metronome_on = Form39->Timer2->Enabled;
    tap(Qt::Key_F2);
    EXPECT_EQ(Form39->WindowState, wsMaximized);
    tap(Qt::Key_F2);
    EXPECT_EQ(Form39->WindowState, wsNormal);
  };
  platform::queue_modal_answer(a);
  // Taken before opening, so a reference set by a tick while the window is open cannot be smaller.
  const std::uint32_t opened_at = GetTickCount();
  Form31->noteinput1Click(Form31);
  // Panel18 belongs to another form and is hidden again before the checks, so their outcome cannot
  // leave it showing.
  Form31->Panel18->Visible = false;
  EXPECT_TRUE(metronome_on);
  // The old reference is gone: cleared, or set afresh by a metronome tick while the window was open.
  EXPECT_TRUE(Unit39::otimer == 0 || std::uint32_t(Unit39::otimer) >= opened_at) << Unit39::otimer;
  EXPECT_FALSE(Form39->Timer2->Enabled);   // closing stops it
}

// The real output to an ALSA sequencer port of the test's own: opening, then key A held and
// released, arrive in order.
TEST_F(NoteInput, AnAlsaPortHearsOpeningAndANoteKey) {
  if (access("/dev/snd/seq", R_OK | W_OK) != 0) GTEST_SKIP() << "this machine has no ALSA sequencer (/dev/snd/seq)";
  // Removes the recording output, so midi_out() below is the real one.
  platform::set_midi_out_for_test(nullptr);
  snd_seq_t* seq = nullptr;
  // Non-blocking input makes snd_seq_event_input return an error once the queue is empty, which
  // ends the inner reading loop; the waiting is left to poll.
  ASSERT_GE(snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK), 0);
  snd_seq_set_client_name(seq, "note input test");
  // The two write capabilities let other clients send to the port and subscribe to it.
  ASSERT_GE(snd_seq_create_simple_port(seq, "note input in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                       SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION),
            0);
  const std::vector<std::string> names = platform::midi_out().devices();
  int index = -1;
  // The position in the device list is the index that open takes, and other ports may come before
  // ours, so it is looked up by name.
  for (std::size_t k = 0; k < names.size(); ++k)
    if (names[k] == "note input in") index = int(k);
  ASSERT_GE(index, 0);
  ASSERT_TRUE(platform::midi_out().open(index));
  Unit23::hmidi = index;
  // Show is called directly because the messages sent on opening are part of what is checked here.
  Form39->Show();
  key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  key(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
  // The events already sent wait in the test's own input queue, so the output can be closed before
  // they are read. Setting hmidi to -1 keeps the later Hide from using the closed device.
  platform::midi_out().close();
  Unit23::hmidi = -1;

  // One comparable form for three kinds of event. A note packs as note * 1000 + velocity, so 60 at
  // 127 is 60127; a controller keeps just its number, 123 being All Notes Off.
  struct Got {
    int type, channel, value;
    bool operator==(const Got&) const = default;
  };
  std::vector<Got> got;
  const int npfd = snd_seq_poll_descriptors_count(seq, POLLIN);
  std::vector<pollfd> pfd(std::size_t(npfd > 0 ? npfd : 1));
  snd_seq_poll_descriptors(seq, pfd.data(), unsigned(pfd.size()), POLLIN);
  // Stops at the seven expected events, or after 2 seconds of silence, so a lost message fails the
  // comparison instead of hanging the test.
  while (got.size() < 7 && poll(pfd.data(), pfd.size(), 2000) > 0) {
    snd_seq_event_t* ev = nullptr;
    while (snd_seq_event_input(seq, &ev) >= 0 && ev) {
      // Other kinds of event, such as subscription notices from the sequencer, are passed over.
      if (ev->type == SND_SEQ_EVENT_NOTEON || ev->type == SND_SEQ_EVENT_NOTEOFF)
        got.push_back({ev->type, ev->data.note.channel, ev->data.note.note * 1000 + ev->data.note.velocity});
      else if (ev->type == SND_SEQ_EVENT_CONTROLLER)
        got.push_back({ev->type, ev->data.control.channel, int(ev->data.control.param)});
      else if (ev->type == SND_SEQ_EVENT_PGMCHANGE)
        got.push_back({ev->type, ev->data.control.channel, ev->data.control.value});
      ev = nullptr;
    }
  }
  snd_seq_close(seq);
  const int cc = SND_SEQ_EVENT_CONTROLLER;
  EXPECT_EQ(got, (std::vector<Got>{{cc, 0, 123}, {SND_SEQ_EVENT_PGMCHANGE, 0, 0}, {cc, 0, 123}, {cc, 1, 123},
                                   {cc, 9, 123}, {SND_SEQ_EVENT_NOTEON, 0, 60127}, {SND_SEQ_EVENT_NOTEOFF, 0, 60127}}));
}

TEST_F(NoteInput, AWindowGrownTallerDrawsWiderKeysAndKeepsTheCursorInView) {
  open();
  Unit39::curpos = 119;
  Unit39::startpos = 50;
  tap(Qt::Key_F2);   // maximised: the picture grows with the window
  // The resize reaches the picture through the event queue, so the events must run before the
  // sizes are read.
  QCoreApplication::processEvents();
  const int W = Form39->Image2->Width, H = Form39->Image2->Height;
  ASSERT_GT(H - 52, 300) << "the offscreen screen is large enough for wider keys";
  // A tenth of the height less 52 px. At the design height this would be (269 - 52) / 10 = 21,
  // below the 30 in use there, hence the demand above for more than 300.
  EXPECT_EQ(Unit39::nw, (H - 52) / 10);
  // W / nw whole keys fit, and the view moves just far enough to make the cursor the last of them.
  EXPECT_EQ(Unit39::startpos, 119 - W / Unit39::nw + 1);   // the cursor stays in view
  EXPECT_EQ(px((119 - Unit39::startpos) * Unit39::nw + 5, 100), RGB(120, 120, 240));
  tap(Qt::Key_F2);
  QCoreApplication::processEvents();
  EXPECT_EQ(Unit39::nw, 30);
}

}  // namespace

TEST_F(NoteInput, MetronomeSoundsTheBarOnTheTickClock) {
  // Time as the metronome sees it stands still unless the test moves clock.now, so beats fall at
  // exact moments.
  support::TestClock clock{5000};
  Unit39::otimer = 0;
  // 120 beats a minute is one beat every 500 ms.
  Unit39::tempoM = 120;
  Unit39::curstepM = 1;
  open();
  // Opening starts the timer, so it is switched off after open and not before.
  Form39->Timer2->Enabled = false;   // ticks come from the test
  Form39->midimetro1->Click();
  EXPECT_EQ(Form39->Panel21->Color, Lg::flagon);
  Form39->Timer2Timer(nullptr);   // sets the reference
  Msgs at;
  int beats = 0, beat120 = -1;
  // One minute in 10 ms ticks. Each beat must fall on a multiple of 500 ms, and the 120th at
  // exactly 60000, so no error builds up from beat to beat.
  for (int t = 10; t <= 60000; t += 10) {
    clock.now = 5000 + std::uint32_t(t);
    const std::size_t before = midi->sent.size();
    Form39->Timer2Timer(nullptr);
    if (midi->sent.size() != before) {
      ++beats;
      EXPECT_EQ(t % 500, 0) << t;
      if (beats == 120) beat120 = t;
    }
  }
  EXPECT_EQ(beats, 120);
  EXPECT_EQ(beat120, 60000);
  std::vector<int> drums = support::drum_note_ons(midi->sent);
  drums.resize(8);
  // In a bar of 8/4 the fourth step is 36 and the eighth, which ends the bar, is 38; the others
  // are 42.
  EXPECT_EQ(drums, (std::vector<int>{42, 42, 42, 36, 42, 42, 42, 38}));
  EXPECT_EQ(midi->sent[0], note_off(9, 42, 0));
  EXPECT_EQ(midi->sent[1], note_on(9, 42, 127));

  // a late tick delays one beat only
  midi->sent.clear();
  // The clock stands at 65000, so the beat due at 65500 is heard at 65730. The next still comes at
  // 66000, because the reference moves by whole beats; counting from the late tick would put it at
  // 66230.
  clock.now += 730;
  Form39->Timer2Timer(nullptr);
  clock.now += 270;
  Form39->Timer2Timer(nullptr);
  EXPECT_EQ(support::drum_note_ons(midi->sent).size(), 2u);

  // 3/3 through the size dialog, which restarts the bar
  platform::queue_modal_answer({mrAbort, [] {
    Form13->SpinEdit1->Value = 3;
    Form13->SpinEdit2->Value = 3;
    Form13->ModalResult = mrOk;
  }});
  Form39->metrosize1->Click();
  EXPECT_EQ(text(Form39->Label7), "3/3");
  midi->sent.clear();
  for (int i = 0; i < 3; ++i) {
    clock.now += 500;
    Form39->Timer2Timer(nullptr);
  }
  // Step 3 ends both the group of three and the bar, and the sound of the bar's end, 38, wins.
  EXPECT_EQ(support::drum_note_ons(midi->sent), (std::vector<int>{42, 42, 38}));

  // switching the sound off silences the drums at once; the beats go on silently
  midi->sent.clear();
  Form39->Panel21MouseDown(nullptr);
  EXPECT_EQ(Form39->Panel21->Color, clWhite);
  EXPECT_EQ(midi->sent, (Msgs{all_notes_off(9)}));
  clock.now += 500;
  Form39->Timer2Timer(nullptr);
  // The one message is the silencing above. The step still moved: three beats brought the bar of 3
  // back to step 1, and this silent one makes it 2.
  EXPECT_EQ(midi->sent.size(), 1u);
  EXPECT_EQ(Unit39::curstepM, 2);
}

TEST_F(NoteInput, MetronomeSettingsAreLimitedAndLabelled) {
  Unit39::tempoM = 120;
  Unit39::quant1M = 0;
  open();
  EXPECT_EQ(text(Form39->Label5), "120 bpm");
  EXPECT_EQ(text(Form39->Label6), "---");
  EXPECT_EQ(text(Form39->Label7), "8/4");
  // The values are captured by copy because the action runs later, when the dialog opens, after
  // this lambda has returned. Dialogs with a single number leave b without effect.
  auto answer = [](int a, int b, int result) {
    platform::queue_modal_answer({mrAbort, [a, b, result] {
      Form13->SpinEdit1->Value = a;
      Form13->SpinEdit2->Value = b;
      Form13->ModalResult = result;
    }});
  };
  // Both numbers are brought into range: 300 down to 256, and 0 up to 1.
  answer(300, 0, mrOk);
  Form39->Panel25Click(nullptr);
  EXPECT_EQ(text(Form39->Label7), "256/1");
  // Cancel discards the numbers although they were typed into the dialog.
  answer(5, 2, mrCancel);
  Form39->Panel25Click(nullptr);
  EXPECT_EQ(text(Form39->Label7), "256/1");
  answer(5000, 0, mrOk);
  Form39->Panel23Click(nullptr);
  EXPECT_EQ(text(Form39->Label5), "1200 bpm");
  EXPECT_EQ(Unit39::tempoM, 1200);
  answer(16, 0, mrOk);
  Form39->metroquant1->Click();
  EXPECT_EQ(text(Form39->Label6), "1/16");
  // The quantiser stops at 64, so 99 is cut to that.
  answer(99, 0, mrOk);
  Form39->Panel24Click(nullptr);
  EXPECT_EQ(Unit39::quant1M, 64);
  // the drums take the size as their grid
  Form39->changeinst1Click(nullptr);
  Form39->changeinst1Click(nullptr);
  ASSERT_EQ(Unit39::instype, noteinput::kDrums);
  Unit39::curpos = 200;   // the cursor far along the 256-cell grid, which now shrinks
  answer(7, 4, mrOk);
  Form39->Panel25Click(nullptr);
  // Seven cells run from 0 to 6, and the cursor is pulled back from 200 to the last one. The style
  // length becomes 7 / 4 = 1.75.
  EXPECT_EQ(Unit39::maxnote, 6);
  EXPECT_EQ(Unit39::curpos, 6);
  EXPECT_EQ(text(Form39->Label9), "123456789-1.75D");
  Lg::CurLang = Lg2::CurLang = 0;
  Form39->Recaption();
  EXPECT_EQ(text(Form39->Label5), AnsiString(cp1251::from_utf8("1200 уд/м")));
  // SetUp restores neither the tempo nor the quantiser, so later tests would meet the values set
  // here.
  Unit39::size1M = 8;
  Unit39::size2M = 4;
  Unit39::tempoM = 120;
  Unit39::quant1M = 0;
}

TEST_F(NoteInput, VideoMetronomeShowsTheStripWithTheBeats) {
  support::TestClock clock{5000};
  Unit39::otimer = 0;
  Unit39::tempoM = 120;
  Unit39::size1M = 4;
  Unit39::size2M = 2;
  open();
  Form39->Timer2->Enabled = false;
  EXPECT_FALSE(Form39->Image1->Visible);
  Form39->videometro1->Click();
  EXPECT_TRUE(Form39->Image1->Visible);
  // The first tick with a zero reference only sets it; the four beats come from the loop.
  Form39->Timer2Timer(nullptr);
  for (int i = 0; i < 4; ++i) {
    clock.now += 500;
    Form39->Timer2Timer(nullptr);
  }
  // the last beat drawn: all four circles, the fourth reddish
  const noteinput::MetroCircles g = noteinput::metro_circles(Form39->Image1->Width, Form39->Image1->Height, 4);
  TCanvas* c = Form39->Image1->Picture->Bitmap->Canvas;
  EXPECT_EQ(TColor(c->Pixels[g.x1][g.y]), RGB(180, 180, 220));
  EXPECT_EQ(TColor(c->Pixels[g.x1 + 6 * g.s][g.y]), RGB(220, 180, 180));
  EXPECT_EQ(TColor(c->Pixels[1][1]), Lg::formback);
  Form39->Panel22MouseDown(nullptr);
  EXPECT_FALSE(Form39->Image1->Visible);
  EXPECT_EQ(Unit39::curstepM, 1);
  Unit39::size1M = 8;
  Unit39::size2M = 4;
}

namespace {
std::vector<std::string> field_lines() {
  std::vector<std::string> v;
  // The std::string is built from c_str() inside the same expression, while the temporary
  // AnsiString still exists.
  for (int i = 0; i < Form39->RichEdit1->Lines->Count; ++i) v.push_back(AnsiString(Form39->RichEdit1->Lines->Strings[i]).c_str());
  return v;
}
}  // namespace

TEST_F(NoteInput, CtrlEnterAddsTheLatchedChordAndAStyleErrorIsShown) {
  open();
  Unit39::curoff = 0;
  Unit39::curlong = 800;
  Unit39::curshift = 0;
  for (int n : {60, 64, 67}) Unit39::pushed.pressed[std::size_t(n)] = true;
  Form39->autoplus1Click(nullptr);   // auto-advance on
  tap(Qt::Key_Return, Qt::ControlModifier);
  // One line per latched note, rising, with the offset and length in seconds and the pitch as
  // semitones from note 60: 60, 64 and 67 give 0, 4 and 7.
  EXPECT_EQ(field_lines(), (std::vector<std::string>{"PL 1,0,0S,0.8S,0", "PL 1,0,0S,0.8S,4", "PL 1,0,0S,0.8S,7"}));
  // Auto-advance moved the offset by one step of 1000 ms, once for the whole chord and not once
  // per line.
  EXPECT_EQ(Unit39::curoff, 1000);
  EXPECT_EQ(text(Form39->Label1), "1000 ms");
  EXPECT_EQ(text(Form39->Label12), "Lines: 3");
  // The end of the last sound: offset 0 plus length 800 ms.
  EXPECT_EQ(Form39->GetProgramTimeLen(), 800);
  Form39->autoplus1Click(nullptr);
  EXPECT_EQ(Form39->Panel27->Color, clWhite);

  Form39->Label9->Caption = "1-aD";
  AnsiString shown, caption;
  // The texts are copied while the message is open.
  platform::queue_modal_answer({mrOk, [&] {
    shown = Form12->Label1->Caption;
    caption = Form12->Caption;
  }});
  Form39->addCtrlEnter1Click(nullptr);
  EXPECT_EQ(shown, "Play style error at part \"aD\"");
  EXPECT_EQ(caption, "Something going wrong");
  EXPECT_EQ(Form39->RichEdit1->Lines->Count, 4);   // the line before the error stays

  // offset keys and buttons move by one step
  Unit39::curoff = 0;
  tap(Qt::Key_Equal, Qt::ControlModifier);
  tap(Qt::Key_Equal, Qt::ControlModifier);
  Form39->OffsetMinusMouseDown(nullptr);
  // Two steps up and one down from 0: 2000 - 1000 = 1000. Two more down give -1000, so the offset
  // may go below zero.
  EXPECT_EQ(Unit39::curoff, 1000);
  tap(Qt::Key_Minus, Qt::ControlModifier);
  tap(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(text(Form39->Label1), "-1000 ms");
  Unit39::curoff = 0;

  // clearing asks; No keeps the lines
  platform::queue_modal_result(mrCancel);
  Form39->clear1Click(nullptr);
  EXPECT_EQ(Form39->RichEdit1->Lines->Count, 4);
  platform::queue_modal_result(mrOk);
  Form39->clear1Click(nullptr);
  EXPECT_EQ(Form39->RichEdit1->Lines->Count, 0);
  EXPECT_EQ(text(Form39->Label12), "Lines: 0");
  // An empty field reports a length of 1, not 0.
  EXPECT_EQ(Form39->GetProgramTimeLen(), 1);
}

// Ctrl+Enter is told from Enter by Ctrl's state when Enter goes down, whenever Ctrl goes up.
TEST_F(NoteInput, CtrlAtEntersPressDecidesBetweenAddAndChord) {
  const struct {
    const char* name;
    std::vector<std::pair<QEvent::Type, int>> keys;
    bool adds;
  } cases[] = {
      {"Ctrl let go a moment before Enter",
       {{QEvent::KeyPress, Qt::Key_Control}, {QEvent::KeyPress, Qt::Key_Return},
        {QEvent::KeyRelease, Qt::Key_Control}, {QEvent::KeyRelease, Qt::Key_Return}}, true},
      {"Ctrl pressed while Enter is held",
       {{QEvent::KeyPress, Qt::Key_Return}, {QEvent::KeyPress, Qt::Key_Control},
        {QEvent::KeyRelease, Qt::Key_Return}, {QEvent::KeyRelease, Qt::Key_Control}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    Form39->RichEdit1->Clear();
    Unit39::pushed.pressed[60] = true;
    Qt::KeyboardModifiers mods;
    for (const auto& [type, k] : c.keys) {
      // The modifiers are updated before the event is sent, so pressing Ctrl already carries it
      // and releasing it no longer does. In the first case Enter therefore goes down with Ctrl and
      // comes up without it.
      if (k == Qt::Key_Control) mods.setFlag(Qt::ControlModifier, type == QEvent::KeyPress);
      key(type, k, mods, k == Qt::Key_Return ? QString("\r") : QString());
    }
    EXPECT_EQ(Form39->RichEdit1->Lines->Count, c.adds ? 1 : 0);
    // Adding a line must sound nothing. In the second case the chord begun at Enter's press still
    // gets its note-off, though Ctrl is down by the release.
    EXPECT_EQ(midi->sent, c.adds ? Msgs{} : (Msgs{note_off(0, 60, 0), note_on(0, 60, 127), note_off(0, 60, 0)}));
    EXPECT_FALSE(Unit39::alp);
    // The latch and the window are put back so that the second case starts like the first.
    Unit39::pushed.pressed[60] = false;
    Form39->Hide();
  }
}

TEST_F(NoteInput, SettingsDialogsKeepTheirLimits) {
  open();
  auto answer = [](int v, int result) {
    platform::queue_modal_answer({mrAbort, [v, result] {
      Form13->SpinEdit1->Value = v;
      Form13->ModalResult = result;
    }});
  };
  // The sound number has a lower limit of 1, so 0 becomes 1; the length below is limited in the
  // same way, -3 becoming 1.
  answer(0, mrOk);
  Form39->setnum1Click(nullptr);
  EXPECT_EQ(Unit39::curinst, 1);
  answer(5, mrOk);
  Form39->setnum1Click(nullptr);
  EXPECT_EQ(text(Form39->Label4), "5");
  answer(-3, mrOk);
  Form39->setleng1Click(nullptr);
  EXPECT_EQ(Unit39::curlong, 1);
  answer(250, mrOk);
  Form39->setstep1Click(nullptr);
  EXPECT_EQ(Unit39::curstep, 250);
  answer(1500, mrOk);
  Form39->setoffs1Click(nullptr);
  EXPECT_EQ(text(Form39->Label1), "1500 ms");
  answer(30, mrOk);
  Form39->setshift1Click(nullptr);
  EXPECT_EQ(Unit39::curshift, 30);
  EXPECT_EQ(text(Form39->Label8), "30 ms");
  answer(99, mrCancel);
  Form39->setshift1Click(nullptr);
  EXPECT_EQ(Unit39::curshift, 30);
  // The length, offset and shift are not among SetUp's resets, so they return here to the values
  // other tests work with.
  Unit39::curinst = 1;
  Unit39::curlong = 800;
  Unit39::curoff = Unit39::curshift = 0;
}

// A value below its panel and the pictures on Clear and Copy answer a click as their panels do;
// the record indicator answers none (Ctrl+R switches recording).
TEST_F(NoteInput, ValuesAndPicturesAnswerClicksAndTheRecordIndicatorNone) {
  open();
  for (TControl* c : std::initializer_list<TControl*>{Form39->Label4, Form39->Label1, Form39->Label2, Form39->Label3,
                                                      Form39->Label8, Form39->Label5, Form39->Label7, Form39->Label6,
                                                      Form39->Image4}) {
    SCOPED_TRACE(c->Name.str());
    int dialogs = 0;
    // The action runs when a dialog takes the answer, so the counter shows that the click opened
    // one; cancelling leaves the setting alone.
    platform::queue_modal_answer({mrCancel, [&dialogs] { ++dialogs; }, "", 0});
    c->Click();
    EXPECT_EQ(dialogs, 1);   // its number dialog, or Clear's question
  }
  Form39->RichEdit1->Text = "P 1,0,100";
  // Emptied first, so that text left on the clipboard cannot pass for a successful copy.
  Clipboard()->AsText = "";
  Form39->Image6->Click();
  EXPECT_EQ(AnsiString(Clipboard()->AsText), AnsiString("P 1,0,100"));
  EXPECT_FALSE(Form39->Panel18->OnClick);
  EXPECT_FALSE(Form39->Panel18->OnMouseDown);
}

TEST_F(NoteInput, RecordingWithTheQuantiserWritesWholeGridTimes) {
  support::TestClock clock{5000};
  open();
  Form39->Timer2->Enabled = false;
  // Four parts to a beat of 500 ms make a grid of 125 ms.
  Unit39::quant1M = 4;
  Unit39::tempoM = 120;
  Form39->RichEdit1->Lines->Add("old");
  Form39->record1Click(nullptr);   // starts empty, without a question
  EXPECT_EQ(Form39->Panel18->Color, Lg::flagon);
  EXPECT_EQ(Form39->RichEdit1->Lines->Count, 0);
  // a key held from before the recording switch
  const int qn = noteinput::note_of_key(Unit39::inst, 'A'), wn = noteinput::note_of_key(Unit39::inst, 'S');
  ASSERT_TRUE(qn >= 0 && wn >= 0);
  // S goes down during the first recording and stays down while recording is switched off and on
  // again 20 seconds later.
  key(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
  clock.now += 20000;
  Form39->record1Click(nullptr);
  Form39->record1Click(nullptr);
  // Start and end are each rounded to the 125 ms grid. 333 to 700 becomes 375 to 750, so length
  // 0.375 s; 1010 to 1074 becomes 1000 to 1125; 1500 to 2263 becomes 1500 to 2250. 0 to 10 rounds
  // to nothing and is raised to one part, 0.125 s.
  const struct { int down, up; } presses[] = {{0, 10}, {333, 700}, {1010, 1074}, {1500, 2263}};
  // The clock has not moved since recording was switched on again, so t0 is also the recording's
  // zero.
  const std::uint32_t t0 = clock.now;
  for (const auto& p : presses) {
    clock.now = t0 + std::uint32_t(p.down);
    key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    clock.now = t0 + std::uint32_t(p.up);
    key(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
  }
  clock.now = t0 + 3000;
  key(QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier, "s");
  const std::vector<std::string> lines = field_lines();
  ASSERT_EQ(lines.size(), 5u);
  const std::string q = std::to_string(qn - 60);
  EXPECT_EQ(lines[0], "PL 1,0,0S,0.125S," + q);
  EXPECT_EQ(lines[1], "PL 1,0,0.375S,0.375S," + q);
  EXPECT_EQ(lines[2], "PL 1,0,1S,0.125S," + q);
  EXPECT_EQ(lines[3], "PL 1,0,1.5S,0.75S," + q);
  // A line is written when its key goes up, so S comes last. It was pressed before the recording
  // began, so its offset is 0 and its length runs from the start of recording to the release at
  // 3000 ms.
  EXPECT_EQ(lines[4], "PL 1,0,0S,3S," + std::to_string(wn - 60));
  for (const std::string& l : lines) {
    // offset and length: whole multiples of 0.125 s, the length never 0
    double off = 0, len = 0;
    ASSERT_EQ(std::sscanf(l.c_str(), "PL 1,0,%lfS,%lfS", &off, &len), 2) << l;
    // One second holds eight parts of 0.125 s, so the time multiplied by 8 must be a whole number.
    EXPECT_DOUBLE_EQ(off * 8, std::round(off * 8)) << l;
    EXPECT_DOUBLE_EQ(len * 8, std::round(len * 8)) << l;
    EXPECT_GT(len, 0) << l;
  }
  // The caret follows the last line written.
  EXPECT_EQ(Form39->RichEdit1->SelStart, Form39->RichEdit1->GetTextLen());
  Form39->record1Click(nullptr);
  EXPECT_EQ(Form39->Panel18->Color, clWhite);
  // Zero means that no recording is running.
  EXPECT_EQ(Unit39::recstart, 0);
  // SetUp does not reset the quantiser, so it is switched off here for the tests that follow.
  Unit39::quant1M = 0;
}
