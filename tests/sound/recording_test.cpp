// The Record command: the microphone through ALSA's file plugin reading a sox tone (sox finds
// its frequency again), the menus' cancels, no device, the metronome variant, the camera's
// refusals and speech from the text-to-speech window.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/devices/camera.h"
#include "platform/forms.h"
#include "platform/rich_edit.h"
#include "platform/devices/wave_in.h"
#include "sound/form38.h"
#include "sound_fixture.h"
#include "soundsrc/form43.h"
#include "support/fake_camera.h"
#include "support/fake_wave_in.h"
#include "support/temp_files.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// Starts from a small known sound, so a test can tell a new recording from a refusal that left the
// sound alone. Tests that call fake_in() control the device; the microphone test uses the
// platform's own service.
class Recording : public sound_test::SoundWindow {
protected:
  void SetUp() override {
    SoundWindow::SetUp();
    before = Bytes{10, 20, 30, 40, 50, 60};
    make_sound(before, 1, 8, 8000);
    // The remembered menu rows outlive a test, and the metronome test changes lastrecp, so they
    // start from 0 here.
    Unit31::lastreci = Unit31::lastrecp = 0;
  }
  void TearDown() override {
    platform::set_wave_in_for_test(nullptr);
    // The speech test points this at a temporary folder that is gone once the test ends.
    Unit43::voicefolder.clear();
    SoundWindow::TearDown();
  }
  // The platform owns the fake; the returned pointer is borrowed and is good until another device
  // is installed or TearDown removes this one.
  support::FakeWaveIn* fake_in() {
    auto f = std::make_unique<support::FakeWaveIn>();
    // Taken before the move, which leaves f empty.
    support::FakeWaveIn* p = f.get();
    platform::set_wave_in_for_test(std::move(f));
    return p;
  }
  // Compares with the sound made in SetUp, format as well as bytes, and checks that no temporary
  // recording is left behind. It does not suit a test that changes discrfreq itself.
  void expect_unchanged() {
    EXPECT_EQ(Unit31::discrfreq, 8000);
    EXPECT_EQ(Unit31::bitspersample, 8);
    EXPECT_EQ(current_bytes(), before);
    EXPECT_FALSE(std::filesystem::exists(folder.file("~camrec.wav")));
  }
  Bytes before;
};

// ALSA's default capture reads a raw file; the environment is restored afterwards.
class AlsaFileCapture {
public:
  // The folder must end with a separator, since the file name is appended directly. The object has
  // to live until the recording is over, as its destructor takes the configuration away again.
  AlsaFileCapture(const std::string& folder, const std::string& raw) {
    const std::string conf = folder + "asound_in.conf";
    std::ofstream(conf) << "pcm.!default {\n  type file\n  slave { pcm { type null } }\n  file \"/dev/null\"\n  infile \""
                        << raw << "\"\n  format \"raw\"\n}\n";
    // The value is copied before setenv, which may invalidate the string that getenv returned.
    if (const char* old = std::getenv("ALSA_CONFIG_PATH")) m_old = old, m_had = true;
    setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
  }
  ~AlsaFileCapture() {
    // A variable that was not set before is removed and not left as an empty string; m_had tells
    // these two cases apart.
    if (m_had) setenv("ALSA_CONFIG_PATH", m_old.c_str(), 1);
    else unsetenv("ALSA_CONFIG_PATH");
  }

private:
  std::string m_old;
  bool m_had = false;
};

// The frequency of the strongest component sox finds.
double dominant_frequency(const std::string& raw, int rate) {
  // Raw data has no header, so the format is spelled out. sox prints its statistics to the error
  // stream, hence the redirection, and trim keeps the first second.
  std::istringstream in(support::command_output("sox -t raw -r " + std::to_string(rate) + " -b 16 -e signed -c 1 '" + raw +
                                                "' -n trim 0 1 stat -freq 2>&1"));
  double best_f = 0, best_p = -1, f = 0, p = 0;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    // Lines that are not two numbers, such as the summary of stat, fail to parse and are skipped.
    // With best_p at -1 even a zero power is taken at first; without a numeric line the result is
    // 0.
    if ((l >> f >> p) && p > best_p) best_f = f, best_p = p;
  }
  return best_f;
}

TEST_F(Recording, MicrophoneRecordsWhatTheDeviceGivesAndOneUndoRestores) {
  ASSERT_TRUE(support::tool_installed("sox"));
  const std::string raw = folder.file("tone.raw");
  // Three seconds of tone, more than the one second the message box waits for.
  support::command_output("sox -n -r 22050 -b 16 -c 1 -e signed -t raw '" + raw + "' synth 3 sine 1000");
  AlsaFileCapture capture(folder.path(), raw);
  answer_row(0);   // microphone
  answer_row(2);   // 22050 Hz
  answer_row(2);   // mono 16 bit
  AnsiString title;
  platform::ModalAnswer box;   // the message box stays until a second is recorded
  box.result = 1;
  box.action = [&title] {
    title = Form12->Caption;
    // The action runs while the box is open and keeps events moving meanwhile. At 22050 Hz, 22050
    // frames are one second, the length that dominant_frequency reads.
    support::pump_until([] { return platform::wave_in().frames() >= 22050; }, 20000);
  };
  platform::queue_modal_answer(box);
  Form31->recor1Click(Form31);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(title.str(), "Microphone sound record");
  EXPECT_EQ(Unit31::discrfreq, 22050);
  EXPECT_EQ(Unit31::bitspersample, 16);
  EXPECT_EQ(Unit31::numchan, 1);
  // Stops the test here if the recording is too short, since the analysis below needs a full
  // second.
  ASSERT_GE(Unit31::datamlen, 22050);
  EXPECT_FALSE(std::filesystem::exists(folder.file("~camrec.wav")));
  current_bytes();
  // The spectrum comes in steps, so the peak is compared within 30 Hz and not exactly.
  EXPECT_NEAR(dominant_frequency(folder.file("wavedata.tmp"), 22050), 1000, 30);
  // One step has to bring back the format together with the bytes.
  Form31->DoUndo();
  EXPECT_EQ(Unit31::discrfreq, 8000);
  EXPECT_EQ(current_bytes(), before);
}

TEST_F(Recording, CancelsAndRateZeroRecordNothing) {
  support::FakeWaveIn* in = fake_in();
  // The device has data to give, so a recording started by mistake would show up as a changed
  // sound.
  in->sound = Bytes(100, 128);
  // The answers are queued per flow, in the order the menus ask for them: source, rate, then
  // format. A cancel ends the chain, so nothing is queued behind it.
  const std::function<void()> flows[] = {
      [] { answer_row(0, mrCancel); },                                         // the Record menu
      [] { answer_row(0); answer_row(0, mrCancel); },                          // the rate menu
      [] { answer_row(0); answer_row(4); answer_number(0); },                  // manual rate 0
      [] { answer_row(0); answer_row(1); answer_row(0, mrCancel); },           // the format menu
  };
  for (const auto& flow : flows) {
    flow();
    Form31->recor1Click(Form31);
    // With the queue used up, the flow is known to have reached the menu or the number it was
    // meant to stop at.
    EXPECT_EQ(answers.remaining(), 0);
    // The same fake serves the four flows, so the count stays 0 across them together.
    EXPECT_EQ(in->opens, 0);
    expect_unchanged();
  }
}

TEST_F(Recording, NoCaptureDeviceSays928) {
  support::FakeWaveIn* in = fake_in();
  in->device = false;
  AnsiString seen;
  answer_row(0);
  answer_row(3);   // 44100
  answer_row(3);   // stereo 16
  answer_message(&seen);
  Form31->recor1Click(Form31);
  EXPECT_EQ(seen.str(), "Error occured during sound recording");
  // The failed attempt counts as an open: the menus were passed and the device was asked once,
  // unlike in the cancelled flows.
  EXPECT_EQ(in->opens, 1);
  expect_unchanged();
}

TEST_F(Recording, MetronomeVariantWaitsForTheRecordingWindowInTheChosenFormat) {
  support::FakeWaveIn* in = fake_in();
  in->sound = {1, 2, 3, 4, 5, 6, 7, 8};
  Unit31::discrfreq = 48000;   // the rate menu opens on "Manual input" with 48000
  Unit31::lastrecp = 1;
  AnsiString caption;
  // Begins at 0, so the 4 expected below also proves that the action ran.
  int start = 0;
  answer_row(1);   // microphone + metronome
  platform::ModalAnswer manual;
  manual.result = mrOk;
  // Queued by hand instead of with answer_row, because the opening row has to be read before row 4
  // is chosen.
  manual.action = [&start] {
    start = Unit9::L.sp;   // the row the rate menu opened on
    Unit9::L.si = 0;
    Unit9::L.sp = 4;
  };
  platform::queue_modal_answer(manual);
  answer_number(12345);
  answer_row(1);   // stereo 8 bit
  // The recording window runs its metronome clock until Enter ends it.
  bool ticking = false, ended = false;
  platform::ModalAnswer window;
  window.result = mrOk;
  // Runs while the window is open. The states are stored here and checked after the command
  // returns, when the window is closed.
  window.action = [&caption, &ticking, &ended] {
    caption = Form38->Caption;
    ticking = Form38->Timer1->Enabled;
    char enter = 13;
    Form38->FormKeyPress(Form38, enter);
    // Enter must do both: end the window with OK and stop the metronome clock.
    ended = Form38->ModalResult == mrOk && !Form38->Timer1->Enabled;
  };
  platform::queue_modal_answer(window);
  Form31->recor1Click(Form31);
  EXPECT_EQ(start, 4);
  EXPECT_EQ(caption.str(), "Microphone sound record");
  EXPECT_TRUE(ticking);
  EXPECT_TRUE(ended);
  // The format the device was asked for, the typed rate with the chosen stereo 8 bit; the sound
  // must then carry the same rate and channels.
  EXPECT_EQ(in->format.rate, 12345);
  EXPECT_EQ(in->format.channels, 2);
  EXPECT_EQ(in->format.bits, 8);
  EXPECT_EQ(Unit31::discrfreq, 12345);
  EXPECT_EQ(Unit31::numchan, 2);
  // Eight bytes are four stereo frames of 8 bits, taken over byte for byte.
  EXPECT_EQ(current_bytes(), in->sound);
  EXPECT_EQ(Unit31::lastrecp, 1);
}

TEST_F(Recording, CameraMissingOrWithoutSoundLeavesTheSound) {
  // The rig lists no camera at first, so the first command fails before one is opened.
  support::FakeCameraRig rig;
  support::FakeWaveIn* in = fake_in();
  in->sound = Bytes(100, 128);
  AnsiString seen;
  answer_row(2);
  answer_message(&seen);
  Form31->recor1Click(Form31);
  EXPECT_EQ(seen.str(), "Camera/TV-tuner initialization error");
  // A camera whose device has no sound card of its own.
  rig.names = {"/dev/video-none"};
  answer_row(3);
  answer_message(&seen);
  Form31->recor1Click(Form31);
  EXPECT_EQ(seen.str(), "Camera/TV-tuner error");
  // The count covers both commands: the first opened no camera and the second opened one. That one
  // is closed again although the recording failed.
  EXPECT_EQ(rig.opened, 1);
  EXPECT_EQ(rig.open_now, 0);
  EXPECT_EQ(in->opens, 0);
  expect_unchanged();
}

// The first camera listed is the one connected, and its own sound card is the one recorded.
TEST_F(Recording, CameraSoundComesFromTheFirstCamerasSoundCard) {
  support::FakeCameraRig rig;
  rig.names = {"/dev/video0", "/dev/video1"};
  // Paired with the names by position, so the first card belongs to /dev/video0.
  rig.sound_devices = {"plughw:CARD=First", "plughw:CARD=Second"};
  support::FakeWaveIn* in = fake_in();
  in->sound = {7, 8, 9, 10};
  AnsiString title;
  answer_row(2);
  platform::ModalAnswer box;
  box.result = 1;
  box.action = [&title, &rig] {
    title = Form12->Caption;
    // Checked inside the action because the camera has to be open during the recording; after the
    // command, open_now must be 0 again.
    EXPECT_EQ(rig.open_now, 1);
  };
  platform::queue_modal_answer(box);
  Form31->recor1Click(Form31);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(title.str(), "Webcam sound record");
  EXPECT_EQ(in->opened_device, "plughw:CARD=First");
  EXPECT_EQ(rig.last_asked, (platform::FrameSize{160, 120}));
  EXPECT_EQ(rig.open_now, 0);
  EXPECT_EQ(current_bytes(), in->sound);
  EXPECT_FALSE(std::filesystem::exists(folder.file("~camrec.wav")));
}

TEST_F(Recording, SpeechWithoutVoicesSays1069AndWithVoicesBecomesTheSound) {
  // An empty voice folder makes speech look uninstalled, whatever the machine has.
  support::TempDir empty;
  Unit43::voicefolder = empty.path().string();
  AnsiString seen;
  answer_row(4);
  answer_message(&seen);
  Form31->recor1Click(Form31);
  EXPECT_EQ(seen.str(), "Text-to-speech voices (espeak-ng) are not installed in your system =(");
  EXPECT_EQ(AnsiString(Form12->Caption).str(), "We have a problem");
  EXPECT_EQ(answers.remaining(), 0);
  // The speech object must be gone after the refusal as well as after a successful export.
  EXPECT_EQ(Unit43::Speech, nullptr);
  expect_unchanged();

  // Back to the default voices, so this half needs espeak-ng on the machine.
  Unit43::voicefolder.clear();
  answer_row(4);
  platform::ModalAnswer window;
  window.result = mrCancel;   // unless the export ends it with OK
  window.action = [] {
    Form43->test->Lines->Text = "hello";
    // Queued inside the action, since it answers the menu that the export opens from the speech
    // window.
    answer_row(0);   // whole speech
    Form43->loadtowbr1Click(Form43);
    // The export goes on after the click returns, so events are pumped until it sets the window's
    // result or the time limit passes.
    support::pump_until([] { return Form43->ModalResult != mrNone; }, 30000);
  };
  platform::queue_modal_answer(window);
  Form31->recor1Click(Form31);
  EXPECT_EQ(Unit31::discrfreq, 22050);
  EXPECT_EQ(Unit31::bitspersample, 16);
  EXPECT_GT(Unit31::datamlen, 2000);
  EXPECT_FALSE(std::filesystem::exists(folder.file("~ttswav.tmp")));
  EXPECT_EQ(Unit43::Speech, nullptr);
}

}  // namespace
