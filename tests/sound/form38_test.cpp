// The recording window: its metronome clock on a test clock, the MIDI drums on a recording
// output, the switches, keys and dialogs, and the drawn row.
#include <gtest/gtest.h>

#include <memory>

#include "app/create_forms.h"
#include "canvas/form1.h"
#include "music/form23.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "sound/form38.h"
#include "soundsrc/note_input_kernel.h"
#include "support/test_clock.h"
#include "support/fake_midi_out.h"
#include "ui/form13.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "platform/edits.h"
#include "platform/canvas.h"

namespace {
using Msgs = std::vector<std::uint32_t>;


// Fixture that puts the window and its Unit38 globals into one known state before each test: 120
// bpm, size 8 over 4, step 1, MIDI drums off (Panel2 white) and the drawn row on (Panel3 in
// flagon).
class RecordingWindow : public testing::Test {
protected:
  support::FakeMidiOut* midi = nullptr;
  void SetUp() override {
    app::create_forms();
    Lg::CurLang = Lg2::CurLang = 1;
    midi = support::use_fake_midi_out();
    Unit23::hmidi = 0;
    Unit38::tempo = 120;
    Unit38::size1 = 8;
    Unit38::size2 = 4;
    Unit38::curstep = 1;
    Unit38::otimer = 0;
    Form38->Panel2->Color = clWhite;
    Form38->Panel3->Color = Lg::flagon;
    Form38->Image1->Visible = true;
  }
  // Stops the timer and drops unused modal answers, so that neither carries over into the next
  // test.
  void TearDown() override {
    Form38->Timer1->Enabled = false;
    platform::clear_modal_answers();
  }
  // Shows the window for a recording; `inside` runs in its modal loop, which it must end.
  int record(std::function<void()> inside) {
    // The answer must be queued before the window is shown, because ShowForRecording returns only
    // once the modal loop has ended.
    platform::ModalAnswer a;
    a.action = std::move(inside);
    platform::queue_modal_answer(a);
    return Form38->ShowForRecording(ui::gr_text(929));
  }
};

// At 120 bpm a beat lasts 60000 / 120 = 500 ms, or 50 of the 10 ms ticks below. Beat 120 is
// therefore due at exactly 60000 ms, the last tick of the loop; a period off by even one tick
// would move it or leave beat120 at -1.
TEST_F(RecordingWindow, MidiMetronomeBeatsOnWholePeriodsWithNoteOffFirst) {
  support::TestClock clock{7000};
  int beat120 = -1;
  const int r = record([&] {
    EXPECT_EQ(AnsiString(Form38->Caption), ui::gr_text(929));
    EXPECT_TRUE(Form38->Timer1->Enabled);
    Form38->Timer1->Enabled = false;   // ticks come from the test
    char m = 'm';
    Form38->FormKeyPress(nullptr, m);
    Unit38::curstep = 1;
    Form38->Timer1Timer(nullptr);   // the reference; no beat
    EXPECT_TRUE(midi->sent.empty());
    int beats = 0;
    for (int t = 10; t <= 60000; t += 10) {
      clock.now = 7000 + std::uint32_t(t);
      const std::size_t before = midi->sent.size();
      Form38->Timer1Timer(nullptr);
      // A beat sends a note-off and a note-on together, so a tick that sends anything counts once,
      // however many messages it adds.
      if (midi->sent.size() != before && ++beats == 120) beat120 = t;
    }
    char enter = 13;
    Form38->FormKeyPress(nullptr, enter);
  });
  EXPECT_EQ(r, mrOk);
  EXPECT_EQ(beat120, 60000);
  std::vector<int> bar = support::drum_note_ons(midi->sent);
  // This has to stop the test on a short list, since resize(8) would otherwise pad it with zeros.
  ASSERT_GE(bar.size(), 8u);
  bar.resize(8);
  EXPECT_EQ(bar, (std::vector<int>{42, 42, 42, 36, 42, 42, 42, 38}));
  // The note-off comes first even on the opening beat, when no earlier drum is sounding. Channel 9
  // counts from zero and is the General MIDI percussion channel.
  EXPECT_EQ(midi->sent[0], noteinput::note_off(9, 42, 0));
  EXPECT_EQ(midi->sent[1], noteinput::note_on(9, 42, 127));
  EXPECT_FALSE(Form38->Timer1->Enabled);
}

TEST_F(RecordingWindow, SwitchesKeysAndTheCloseBox) {
  char k = 'm';
  Form38->FormKeyPress(nullptr, k);
  EXPECT_EQ(Form38->Panel2->Color, Lg::flagon);
  // Clearing here lets the exact comparison below see only what the panel click sends.
  midi->sent.clear();
  Form38->Panel2MouseDown(nullptr);
  EXPECT_EQ(Form38->Panel2->Color, clWhite);
  // The status byte sits in the lowest byte: B9 is a control change on channel 9, and 7B (123) is
  // all notes off.
  EXPECT_EQ(midi->sent, (Msgs{0x7BB9}));   // B9 7B 00
  k = 'v';
  Form38->FormKeyPress(nullptr, k);
  EXPECT_EQ(Form38->Panel3->Color, clWhite);
  EXPECT_FALSE(Form38->Image1->Visible);
  for (char other : {'M', 'V', 'S', 'T', char(0xEC), 'x'}) {   // 0xEC: a Cyrillic letter
    Form38->FormKeyPress(nullptr, other);
  }
  EXPECT_EQ(Form38->Panel2->Color, clWhite);
  EXPECT_EQ(Form38->Panel3->Color, clWhite);
  EXPECT_EQ(platform::queued_modal_answers(), 0);

  midi->sent.clear();
  // Closing gives mrCancel, whereas Enter and RecordingEnded give mrOk.
  const int r = record([] { Form38->Close(); });   // the close box
  EXPECT_EQ(r, mrCancel);
  EXPECT_FALSE(Form38->Timer1->Enabled);
  for (int ch : {0, 1, 9})
    EXPECT_NE(std::find(midi->sent.begin(), midi->sent.end(), noteinput::all_notes_off(ch)), midi->sent.end()) << ch;
}

TEST_F(RecordingWindow, DialogsClampTheirValuesAndCancelKeepsThem) {
  struct Row {
    int a, b, tempo;
    const char *size, *bpm;
  };
  // The first two rows go past the limits: 0/0 becomes 1/1, 65 becomes 64, and 5000 and 5 bpm
  // become 1200 and 10. The last row is in range and leaves the tempo at 140 for the cancel check.
  const Row rows[] = {{0, 0, 5000, "1/1", "1200 bpm"}, {65, 3, 5, "64/3", "10 bpm"}, {4, 4, 140, "4/4", "140 bpm"}};
  for (const Row& r : rows) {
    platform::queue_modal_answer({mrOk, [r] {
                                    Form13->SpinEdit1->Value = r.a;
                                    Form13->SpinEdit2->Value = r.b;
                                    Form13->ModalResult = mrOk;
                                  }});
    char s = 's';
    Form38->FormKeyPress(nullptr, s);
    // Form13 serves both dialogs; the tempo one reads only SpinEdit1.
    platform::queue_modal_answer({mrOk, [r] {
                                    Form13->SpinEdit1->Value = r.tempo;
                                    Form13->ModalResult = mrOk;
                                  }});
    Form38->Panel5Click(nullptr);
    EXPECT_EQ(AnsiString(Form38->Label1->Caption), r.size);
    EXPECT_EQ(AnsiString(Form38->Label2->Caption), r.bpm);
    EXPECT_EQ(Unit38::curstep, 1);
  }
  platform::queue_modal_result(mrCancel);
  char t = 't';
  Form38->FormKeyPress(nullptr, t);
  EXPECT_EQ(Unit38::tempo, 140);
}

TEST_F(RecordingWindow, RecordingEndedClosesTheWindowAsStopDoes) {
  support::TestClock clock{7000};
  const int r = record([] {
    Form38->Timer1Timer(nullptr);   // the clock's reference
    Form38->RecordingEnded();
  });
  EXPECT_EQ(r, mrOk);
  EXPECT_FALSE(Form38->Visible);
  // A plain modal show later (its caller not resetting the clock) fires no stale beats.
  Form38->Panel2->Color = Lg::flagon;
  // Ten minutes is 1200 beats at 120 bpm, so a reference kept from the recording would make beats
  // due on the first tick.
  clock.now += 600000;
  midi->sent.clear();
  platform::ModalAnswer a;
  a.action = [] {
    // With the timer off, only the two direct calls tick. Both see the same clock time, so the
    // second finds no time elapsed since the first.
    Form38->Timer1->Enabled = false;
    Form38->Timer1Timer(nullptr);
    Form38->Timer1Timer(nullptr);
    Form38->Panel1Click(nullptr);
  };
  platform::queue_modal_answer(a);
  Form38->ShowModal();
  EXPECT_TRUE(support::drum_note_ons(midi->sent).empty());
}

TEST_F(RecordingWindow, SixtyFourBeatsInTheStripStandEightPixelsApart) {
  Unit38::size1 = 64;
  Unit38::size2 = 64;   // no accent before the last beat
  // Step 62 should draw 62 circles, the count asserted below.
  Unit38::curstep = 62;
  Form38->ClearVideoMetro();
  TBitmap* bm = Form38->Image1->Picture->Bitmap;
  ASSERT_EQ(bm->Width, 581);
  const int y = bm->Height / 2;
  std::vector<int> starts;   // where each circle begins on the middle row
  bool in = false;
  for (int x = 0; x < bm->Width; ++x) {
    // A circle starts where the row leaves the background colour, so neighbours need at least one
    // background pixel between them to be counted apart.
    const bool drawn = bm->Canvas->Pixels[x][y] != Lg::formback;
    if (drawn && !in) starts.push_back(x);
    in = drawn;
  }
  ASSERT_EQ(starts.size(), 62u);
  for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], 8) << i;
  // The row of 64 positions is centred: the first centre is as far from the left edge as the
  // last one (not drawn) from the right.
  const int first_centre = starts[0] + (8 - 1) / 2;
  // The last centre lies 63 * 8 = 504 pixels after the first, which leaves 77 for both margins,
  // ideally 38.5 each. The tolerance of 8 accepts a first centre from 35 to 42.
  EXPECT_NEAR(first_centre, 581 - (first_centre + 63 * 8), 8);
}
}  // namespace
