// The waveform view and its movement on the real window: first show, zoom limits, cursor
// steps, channel choice, the selection toggle and end swap, the key rules with the program
// pane hidden and shown, the lock on the work files, and the pixels of a drawn view.
#include <filesystem>

#include "canvas/form1.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/rich_edit.h"
#include "sound/store/work_files.h"
#include "sound/view/wave_view.h"
#include "sound_fixture.h"
#include "ui/lg_helpers.h"

namespace {
using sound_test::SoundWindow;

// Unsigned 8-bit samples rest at 128, so this is one byte of silence per mono frame.
std::vector<std::uint8_t> silence8(int frames) { return std::vector<std::uint8_t>(std::size_t(frames), 128); }

// The shift state is passed empty, so a modifier counts here only if the test has marked it as
// held beforehand, as the zoom test does with VK_CONTROL.
void key_down(WORD key) {
  WORD k = key;
  Form31->FormKeyDown(Form31, k, TShiftState());
}

// Makes one repeat step without waiting: the timer handler reads the held keys itself, so no key
// message is sent. The held keys are cleared on the way out, so a key the caller marked earlier
// does not survive the call.
void step_right(std::initializer_list<int> held) {
  for (int k : held) platform::set_key_held_for_test(k, true);
  platform::set_key_held_for_test(VK_RIGHT, true);
  Form31->Timer1->Interval = 100;
  Form31->Timer1Timer(Form31->Timer1);
  platform::clear_held_keys();
}

TEST_F(SoundWindow, FirstShowMakesOneSecondOfSilenceItsCaptionAndTheFirstUndoPoint) {
  Form31->FormShow(Form31);
  EXPECT_EQ(work_file("wavedata.tmp"), std::string(11025, char(128)));
  EXPECT_EQ(work_file("undodata.tmp"), std::string(11025, char(128)));
  EXPECT_EQ(AnsiString(Form31->Label1->Caption), " (Mono 11025 Hz 8 bit)");
  EXPECT_EQ(Unit31::datamlen, 11025);
  EXPECT_TRUE(Unit31::wasloaded);
  EXPECT_FALSE(Unit31::firstshow);
  EXPECT_EQ(AnsiString(Form31->Label3->Caption), "Zoom: 1/1");
  EXPECT_EQ(AnsiString(Form31->Label2->Caption), "0:00:00:000:000");
  EXPECT_EQ(AnsiString(Form31->Label4->Caption), "0 smp");
}

TEST_F(SoundWindow, ALanguageSwitchAfterAShowRedrawsTheViewTextsInTheNewLanguage) {
  Lg::CurLang = Lg2::CurLang = 0;
  Form31->FormShow(Form31);
  ASSERT_EQ(Form31->Label3->Caption, AnsiString::FromUtf8("Масштаб: 1/1"));
  Lg::CurLang = Lg2::CurLang = 1;
  Form31->Recaption();
  EXPECT_EQ(AnsiString(Form31->Label1->Caption), " (Mono 11025 Hz 8 bit)");
  EXPECT_EQ(AnsiString(Form31->Label3->Caption), "Zoom: 1/1");
  EXPECT_EQ(AnsiString(Form31->Label4->Caption), "0 smp");
  // The count includes both ends, so an empty selection at frame 0 still reads as one sample.
  EXPECT_EQ(AnsiString(Form31->Label6->Caption), "0 (1 smp)");
}

TEST_F(SoundWindow, ASecondProgramFindsTheWorkFilesLockedAndSaysSo) {
  platform::WorkFolderLock other;
  ASSERT_TRUE(other.try_lock(folder.file("wubra.lock")));
  AnsiString shown;
  platform::ModalAnswer a;
  // The box exists only while FormShow runs, so its caption is copied from inside the modal
  // answer, which has to be queued before that call.
  a.action = [&shown] { shown = Form12->Caption; };
  a.result = mrOk;
  platform::queue_modal_answer(a);
  Form31->ModalResult = mrNone;
  Form31->FormShow(Form31);
  EXPECT_EQ(shown, sound::work_files_busy_caption());
  EXPECT_EQ(int(Form31->ModalResult), mrCancel);
  // The refusal has to come before the silence is written, or the files of the program holding the
  // lock would be overwritten.
  EXPECT_FALSE(std::filesystem::exists(folder.file("wavedata.tmp")));
  EXPECT_FALSE(Unit31::wasloaded);
  Form31->ModalResult = mrNone;
}

TEST_F(SoundWindow, ZoomInStopsAt1To512AndZoomOutIsRefusedOnceTheSoundFits) {
  make_sound(silence8(3000), 1, 8, 8000);
  Form31->LoadAndShowTempWAV();
  // The view shows 789 * zoom1 / zoom2 frames, so the limits checked below depend on this width.
  ASSERT_EQ(int(Form31->Image2->Width), 789);
  platform::set_key_held_for_test(VK_CONTROL, true);
  // Nine doublings lead from 1/1 to 1/512; the last three presses must change nothing. There 789 /
  // 512 is 1.54, which gives an mlen of 1.
  for (int i = 0; i < 12; ++i) key_down(107);
  EXPECT_EQ(Unit31::zoom1, 1);
  EXPECT_EQ(Unit31::zoom2, 512);
  EXPECT_EQ(Unit31::mlen, 1);
  // Going from 1/512 to 4/1 takes eleven presses and each key code is sent ten times, so the
  // result also proves that both codes zoom out. The remaining nine presses are refused.
  for (int i = 0; i < 20; ++i) key_down(i % 2 ? 189 : 109);
  EXPECT_EQ(Unit31::zoom1, 4);   // 2/1 shows 1578 frames, 4/1 3156: the sound fits, no further
  EXPECT_EQ(Unit31::zoom2, 1);
  EXPECT_EQ(AnsiString(Form31->Label3->Caption), "Zoom: 4/1");
}

TEST_F(SoundWindow, CursorStepsFollowTheZoomAndStopAtTheEnds) {
  make_sound(silence8(5000), 1, 8, 8000);
  Unit31::zoom1 = 1;
  Unit31::zoom2 = 4;
  Form31->LoadAndShowTempWAV();
  // At 1/4 a pixel is a quarter of a frame. Shift moves ten pixels, 2.5 frames cut to 2; the bare
  // step of 0.25 is raised to 1; Shift with Ctrl moves a hundred pixels, 25 frames, from 3 to 28.
  step_right({VK_SHIFT});
  EXPECT_EQ(Unit31::curpos, 2);
  step_right({});
  EXPECT_EQ(Unit31::curpos, 3);
  step_right({VK_SHIFT, VK_CONTROL});
  EXPECT_EQ(Unit31::curpos, 28);
  EXPECT_EQ(Unit31::selstart, 28);   // no selection: the empty one rides with the cursor
  Unit31::curpos = 4999;
  step_right({});
  EXPECT_EQ(Unit31::curpos, 4999);
  platform::set_key_held_for_test(VK_LEFT, true);
  Unit31::curpos = 0;
  Form31->Timer1Timer(Form31->Timer1);
  platform::clear_held_keys();
  EXPECT_EQ(Unit31::curpos, 0);
  EXPECT_EQ(Unit31::curstart, 0);
}

TEST_F(SoundWindow, AutoRepeatStepsAtThePressThenAfter499AndEvery100Ms) {
  make_sound(silence8(100), 1, 8, 8000);
  Form31->LoadAndShowTempWAV();
  // The timer ticks look at the held state, not at messages, so the key must be marked as held as
  // well as sent.
  platform::set_key_held_for_test(VK_RIGHT, true);
  key_down(VK_RIGHT);
  EXPECT_EQ(Unit31::curpos, 1);
  EXPECT_TRUE(Form31->Timer1->Enabled);
  EXPECT_EQ(int(Form31->Timer1->Interval), 499);
  key_down(VK_RIGHT);   // the keyboard's own repeat changes nothing
  EXPECT_EQ(Unit31::curpos, 1);
  // The first tick ends the long 499 ms wait: it takes a step and shortens the interval for the
  // ticks that follow.
  Form31->Timer1Timer(Form31->Timer1);
  EXPECT_EQ(int(Form31->Timer1->Interval), 100);
  EXPECT_EQ(Unit31::curpos, 2);
  WORD k = VK_RIGHT;
  Form31->FormKeyUp(Form31, k, TShiftState());
  EXPECT_FALSE(Form31->Timer1->Enabled);
}

TEST_F(SoundWindow, StereoChannelChoiceWrapsAndMonoStaysOnTheFirst) {
  make_sound(std::vector<std::uint8_t>(200, 128), 2, 8, 8000);
  // The choice runs round the ring 0, 1, 2: Up goes back, from 0 to 2, and Down goes forward, from
  // 2 to 0.
  key_down(VK_UP);
  EXPECT_EQ(Unit31::curchan, 2);
  key_down(VK_DOWN);
  EXPECT_EQ(Unit31::curchan, 0);
  key_down(VK_DOWN);
  EXPECT_EQ(Unit31::curchan, 1);
  EXPECT_EQ(Unit31::selchan, 0);   // outside selection mode the selection keeps its channel
  Form31->Panel14Click(Form31);
  key_down(VK_DOWN);
  EXPECT_EQ(Unit31::selchan, 2);
  make_sound(silence8(10), 1, 8, 8000);
  key_down(VK_UP);
  EXPECT_EQ(Unit31::curchan, 0);
}

TEST_F(SoundWindow, SelectionToggleAndAltRightSwapsTheEnds) {
  make_sound(silence8(1000), 1, 8, 8000);
  Form31->Panel14Click(Form31);
  Form31->Panel14Click(Form31);
  EXPECT_FALSE(Unit31::wassel);   // two presses without moving: no selection
  EXPECT_EQ(AnsiString(Form31->Label5->Caption), "0:00:00:000:000");
  Unit31::curpos = 10;
  Form31->Panel14Click(Form31);
  EXPECT_EQ(Form31->Panel14->Color, Lg::flagon);
  EXPECT_EQ(AnsiString(Form31->Label8->Caption), "Selecting...");
  // At zoom 1/1 each Shift step is ten frames, so the moving end goes from 10 to 20 to 30.
  step_right({VK_SHIFT});
  step_right({VK_SHIFT});
  EXPECT_EQ(Unit31::selfinish, 30);
  Form31->Panel14Click(Form31);
  EXPECT_TRUE(Unit31::wassel);
  EXPECT_EQ(Form31->Panel14->Color, clWhite);
  EXPECT_EQ(AnsiString(Form31->Label6->Caption), "10 - 30 (21 smp)");
  // Alt with Right takes no step. The cursor jumps to the other end and selfinish stays with it,
  // so selstart may be greater than selfinish, here 30 against 10.
  step_right({VK_MENU});
  EXPECT_EQ(Unit31::curpos, 10);
  EXPECT_EQ(Unit31::selfinish, 10);
  EXPECT_EQ(Unit31::selstart, 30);
  step_right({VK_MENU});
  EXPECT_EQ(Unit31::curpos, 30);
}

TEST_F(SoundWindow, KeyRulesWithTheProgramPaneHiddenAndShown) {
  make_sound(silence8(1000), 1, 8, 8000);
  Unit31::curpos = 5;
  Form31->LoadAndShowTempWAV();
  // With the pane visible, arrows and Space must leave the view alone: the cursor stays at 5 and
  // selection mode stays off.
  Form31->RichEdit1->Visible = true;
  Form31->Panel18->Visible = true;
  platform::set_key_held_for_test(VK_RIGHT, true);
  key_down(VK_RIGHT);
  EXPECT_EQ(Unit31::curpos, 5);
  char space = ' ';
  Form31->FormKeyPress(Form31, space);
  EXPECT_EQ(Form31->Panel14->Color, clWhite);
  platform::set_key_held_for_test(VK_CONTROL, true);
  key_down(107);
  EXPECT_EQ(Unit31::zoom2, 2);   // zoom works whatever the pane
  platform::clear_held_keys();
  // the pad buttons still move the cursor
  Form31->Image9MouseDown(Form31->Image8, mbLeft, TShiftState(), 0, 0);
  // The zoom is now 1/2, where a one-pixel step of half a frame is still raised to one whole
  // frame.
  EXPECT_EQ(Unit31::curpos, 6);
  Form31->Image9MouseUp(Form31->Image8, mbLeft, TShiftState(), 0, 0);
  EXPECT_FALSE(Lg::preright);
  Form31->RichEdit1->Visible = false;
  Form31->Panel18->Visible = false;
  Form31->FormKeyPress(Form31, space);
  EXPECT_EQ(Form31->Panel14->Color, Lg::flagon);
  char esc = 27;
  Form31->ModalResult = mrNone;
  // Selection mode is on at this point, and Escape closes the window all the same.
  Form31->FormKeyPress(Form31, esc);
  EXPECT_EQ(int(Form31->ModalResult), mrCancel);
  Form31->ModalResult = mrNone;
}

TEST_F(SoundWindow, EscapeAndSpaceDuringAnEffectDoNothing) {
  make_sound(silence8(1000), 1, 8, 8000);
  Form31->LoadAndShowTempWAV();
  const TColor mode = Form31->Panel14->Color;
  Form31->ModalResult = mrNone;
  {
    // The effect counts as running for as long as this guard lives, so the closing brace must come
    // before the last Escape.
    const sound::OperationGuard effect;
    for (char key : {char(27), ' '}) Form31->FormKeyPress(Form31, key);
  }
  EXPECT_EQ(int(Form31->ModalResult), mrNone);
  EXPECT_EQ(Form31->Panel14->Color, mode);
  char esc = 27;   // after the effect, Escape closes as before
  Form31->FormKeyPress(Form31, esc);
  EXPECT_EQ(int(Form31->ModalResult), mrCancel);
  Form31->ModalResult = mrNone;
}

TEST_F(SoundWindow, CtrlZUndoesAndCtrlITogglesTheInformation) {
  make_sound({100, 100}, 1, 8, 8000);
  Form31->WriteUndo();
  make_sound({1, 2, 3}, 1, 8, 8000);
  WORD z = 'Z';
  // Undo acts on the release of the key and takes Ctrl from the shift state, unlike the zoom keys
  // above.
  Form31->FormKeyUp(Form31, z, TShiftState(ssCtrl));
  EXPECT_EQ(Unit31::datamlen, 2);
  Form31->addinfo1Click(Form31);
  EXPECT_EQ(Form31->Panel28->Color, Lg::flagon);
  // U is the sample at the cursor measured from the 8-bit midpoint: 100 - 128 = -28.
  EXPECT_EQ(AnsiString(Form31->Label4->Caption), "0 smp; U=-28; K=0");
  Form31->addinfo1Click(Form31);
  EXPECT_EQ(Form31->Panel28->Color, clWhite);
}

TEST_F(SoundWindow, A44100HzStereoViewHasItsGridCursorAndBandColours) {
  std::vector<std::uint8_t> bytes(44100 / 10 * 4);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {   // a square wave on both channels
    // The index counts bytes, and 400 bytes are 100 stereo frames, so the sign flips every 100
    // frames and both channels of a frame get the same value.
    const int v = (i / 400) % 2 ? 8000 : -8000;
    bytes[i] = std::uint8_t(v & 0xFF);
    bytes[i + 1] = std::uint8_t((v >> 8) & 0xFF);
  }
  make_sound(bytes, 2, 16, 44100);
  // Frame 230 lies between the grid lines at 0 and 441, so the cursor hides neither. At 1/1 a
  // frame is one pixel, so the columns below are frame numbers.
  Unit31::curpos = 230;
  Unit31::curchan = 1;
  Form31->LoadAndShowTempWAV();
  TBitmap* b = Form31->Image2->Picture->Bitmap;
  ASSERT_EQ(b->Width, 789);
  TCanvas& c = *b->Canvas;
  const int H = b->Height;
  EXPECT_EQ(c.Pixels[0][H - 20], clBlack);     // grid line at frame 0
  EXPECT_EQ(c.Pixels[441][H - 20], clBlack);   // and 10 ms (441 frames) later
  EXPECT_EQ(c.Pixels[300][H - 20], sound::kExtentColour);
  for (int y : {1, H / 2, H - 2}) EXPECT_EQ(c.Pixels[230][y], RGB(230, 20, 20)) << y;
  // the "ms" labels: black text pixels just right of each line
  auto has_black = [&](int x0) {
    // The search starts two pixels to the right because the grid line itself is black and would
    // pass for text.
    for (int x = x0 + 2; x < x0 + 20; ++x)
      for (int y = 12; y < 30; ++y)
        if (c.Pixels[x][y] == clBlack) return true;
    return false;
  };
  EXPECT_TRUE(has_black(0));
  EXPECT_TRUE(has_black(441));
  // 230 / 44100 s is 5.215 ms, shown as milliseconds and then microseconds.
  EXPECT_EQ(AnsiString(Form31->Label2->Caption), "0:00:00:005:215");
}

TEST(WaveView, GridSpacingAndClamps) {
  EXPECT_EQ(sound::grid_spacing(789, 44100, 789).asra, 10);
  // 50496 frames at 11025 Hz last about 4.6 s, so lines one second apart fall some 172 pixels from
  // each other.
  EXPECT_EQ(sound::grid_spacing(789 * 64, 11025, 789).asra, 1000);
  // No frames or a zero rate must still give a usable spacing of 1.
  EXPECT_EQ(sound::grid_spacing(0, 44100, 789).asra, 1);
  EXPECT_EQ(sound::grid_spacing(789, 0, 789).asra, 1);
  std::int64_t cur = 5000, start = 0;
  sound::clamp_view(1000, 789, cur, start);
  EXPECT_EQ(cur, 999);
  // 999 - 789 / 2 = 605. The view may run past the last frame, since 605 + 789 is more than 1000.
  EXPECT_EQ(start, 605);   // the cursor left the view: back to its middle
  cur = -3;
  start = 50;
  // An empty sound has no last frame, so both values are held at 0 and not at length - 1.
  sound::clamp_view(0, 789, cur, start);
  EXPECT_EQ(cur, 0);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(sound::cursor_step(10, 1, 4), 2);
  EXPECT_EQ(sound::cursor_step(1, 1, 4), 1);
  EXPECT_EQ(sound::cursor_step(100, 8, 1), 800);
  EXPECT_EQ(sound::centred_start(10000, 789, 5000), 5000 - 394);
}
}  // namespace
