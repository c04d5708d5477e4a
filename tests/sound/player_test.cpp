// Playback: the buffers of the five player modes within the sound, the cursor they move, F5
// as play and stop, the player menu's toggles and its hand-over to the desktop, and byte-exact
// output through ALSA's file plugin.
#include <QThread>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/sysutils.h"
#include "sound/player_plan.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "sound_fixture.h"
#include "support/alsa_file_pcm.h"
#include "support/fake_wave_out.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string played(const sound::PlayPlan& p, const std::string& data, int frame) {
  std::string out;
  for (const auto& s : sound::play_spans(p, reinterpret_cast<const std::uint8_t*>(data.data()), frame))
    for (int r = 0; r < s.repeats; ++r) out.append(reinterpret_cast<const char*>(s.data), s.bytes);
  return out;
}

// The desktop opener replaced by a list of the files it is given.
void record_opens(std::vector<std::string>& opened) {
  platform::set_shell_open_for_test([&opened](const AnsiString& f) {
    opened.push_back(f.str());
    return true;
  });
}

std::string times(const std::string& s, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) out += s;
  return out;
}

TEST(PlayPlan, BuffersOfEachModeStayWithinTheSound) {
  const std::string d = "abcdefghij";   // ten one-byte frames
  struct Row {
    int mode;
    std::int64_t cursor, ss, sf;
    std::string bytes;
    std::int64_t start;
  };
  const Row rows[] = {
      {0, 3, 0, 0, "defghij", 3},
      {0, 9, 0, 0, d, 0},                                        // on the last frame: from the start
      {0, 10, 0, 0, "", 10},                                     // beyond the end: nothing
      {1, 5, 2, 4, times("cde", 5), 2},
      {1, 5, 4, 2, times("cde", 5), 2},                          // right to left: the same loop
      {1, 0, 7, 7, "hhhhh", 7},                                  // one frame, five times
      {3, 0, 8, 9, times("ij", 100), 8},
      {2, 5, 2, 4, "ab" + times("cde", 5) + "fghij", 0},
      {4, 5, 8, 9, "abcdefgh" + times("ij", 100), 0},
      {1, 0, 7, 15, times("hij", 5), 7},                         // partly outside: the frames that exist
      {2, 0, -3, 1, times("ab", 5) + "cdefghij", 0},
      {1, 0, 12, 20, "", 10},                                    // wholly outside: nothing loops
      {2, 0, 12, 20, d, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.mode << " " << r.ss << ".." << r.sf);
    const sound::PlayPlan p = sound::plan_playback(r.mode, 10, r.cursor, r.ss, r.sf);
    EXPECT_EQ(played(p, d, 1), r.bytes);
    EXPECT_EQ(p.start, r.start);
    if (r.mode != 0) { EXPECT_EQ(sound::planned_frames(p), std::int64_t(r.bytes.size())); }
  }
  // Stereo 16-bit: whole frames of four bytes.
  const std::string s(40, '\0');
  EXPECT_EQ(played(sound::plan_playback(1, 10, 0, 1, 2), s, 4).size(), 5u * 2 * 4);
}

TEST(PlayPlan, CursorFollowsTheOutput) {
  const sound::PlayPlan loop = sound::plan_playback(1, 100, 0, 10, 19);
  const sound::PlayPlan inst = sound::plan_playback(2, 100, 0, 10, 19);
  struct Row {
    const sound::PlayPlan* p;
    std::int64_t elapsed, cursor;
  };
  const Row rows[] = {{&loop, 0, 10},  {&loop, 13, 13}, {&loop, 25, 15}, {&inst, 5, 5},
                      {&inst, 10, 10}, {&inst, 33, 13}, {&inst, 60, 10}, {&inst, 61, 21}};
  for (const Row& r : rows) EXPECT_EQ(sound::cursor_at(*r.p, r.elapsed), r.cursor) << r.elapsed;
  const sound::PlayPlan empty = sound::plan_playback(1, 10, 0, 20, 30);
  EXPECT_EQ(sound::cursor_at(empty, 7), 10);   // no division by an empty loop
}

class Player : public sound_test::SoundWindow {
protected:
  void SetUp() override {
    SoundWindow::SetUp();
    out = support::install_fake_wave_out();
  }
  void TearDown() override {
    platform::set_wave_out_for_test(nullptr);
    platform::set_shell_open_for_test(nullptr);
    Unit31::playstatus = false;
    SoundWindow::TearDown();
  }
  static Bytes ramp(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t(i * 7 + i / 251);
    return b;
  }
  static std::string str(const Bytes& b, std::size_t from = 0, std::size_t n = std::string::npos) {
    return std::string(b.begin(), b.end()).substr(from, n);
  }
  support::FakeWaveOut* out = nullptr;
};

TEST_F(Player, LoopItemsPlayTheirBuffersAndGiveTheCursorBack) {
  struct Row {
    int chans, bits, item;
  };
  for (const Row r : {Row{1, 8, 2}, Row{1, 8, 4}, Row{2, 16, 3}, Row{2, 16, 5}, Row{2, 16, 2}}) {
    SCOPED_TRACE(testing::Message() << r.chans << "x" << r.bits << " item " << r.item);
    const int frame = r.chans * r.bits / 8;
    const Bytes b = ramp(std::size_t(frame) * 1000);
    make_sound(b, r.chans, r.bits, 12345);
    Unit31::curpos = 700;
    Unit31::selstart = 300;   // made from right to left
    Unit31::selfinish = 100;
    Unit31::selchan = 2;
    out->played.clear();
    answer_row(r.item);
    Form31->toplayer1Click(Form31);
    ASSERT_EQ(out->played.size(), 1u);
    const std::string loop = str(b, 100 * frame, 201 * frame);
    const int reps = r.item == 2 || r.item == 4 ? 5 : 100;
    const std::string expect = r.item <= 3 ? times(loop, reps) : str(b, 0, 100 * frame) + times(loop, reps) + str(b, 301 * frame);
    EXPECT_TRUE(out->played[0] == expect);
    EXPECT_EQ(out->format.channels, r.chans);
    EXPECT_EQ(out->format.bits, r.bits);
    EXPECT_EQ(out->format.rate, 12345);
    EXPECT_EQ(Unit31::curpos, 700);
    EXPECT_EQ(Unit31::selchan, r.chans == 1 ? 0 : 1);
    EXPECT_FALSE(Unit31::playstatus);
    EXPECT_TRUE(Unit31::wasloaded);
  }
}

TEST_F(Player, F5PlaysFromTheCursorAndFromTheStartOnTheLastFrame) {
  const Bytes b = ramp(2000);
  make_sound(b, 2, 8, 8000);
  Unit31::curpos = 321;
  Form31->play1->Click();
  Unit31::curpos = 999;   // the last frame, as "To last sample" leaves it
  Form31->play1Click(Form31);
  Unit31::curpos = 1000;  // beyond the end: nothing to play
  Form31->play1Click(Form31);
  ASSERT_EQ(out->played.size(), 3u);
  EXPECT_TRUE(out->played[0] == str(b, 642));
  EXPECT_TRUE(out->played[1] == str(b));
  EXPECT_EQ(out->played[2], "");
  EXPECT_FALSE(Unit31::playstatus);
  EXPECT_EQ(Unit31::playloop, 0);
}

TEST_F(Player, F5DuringPlaybackStopsAtTheReachedFrameAndF5AgainGoesOn) {
  const Bytes b = ramp(200000);
  make_sound(b, 1, 8, 8000);
  Unit31::curpos = 5000;
  out->waits_before_end = 1000000;
  out->during = [] { Form31->play1Click(Form31); };
  Form31->play1Click(Form31);
  ASSERT_EQ(out->played.size(), 1u);   // the press inside started nothing
  const std::int64_t reached = Unit31::curpos;
  EXPECT_GE(reached, 5000);
  EXPECT_LT(reached, 199999);
  out->waits_before_end = 0;
  Form31->play1Click(Form31);
  ASSERT_EQ(out->played.size(), 2u);
  EXPECT_TRUE(out->played[1] == str(b, std::size_t(reached)));
}

TEST_F(Player, ALoopItemChosenDuringPlaybackOnlyStopsIt) {
  make_sound(ramp(100000), 1, 8, 8000);
  Unit31::curpos = 10;
  Unit31::selstart = 0;
  Unit31::selfinish = 10;
  out->waits_before_end = 1000000;
  out->during = [] {
    sound_test::SoundWindow::answer_row(3);
    Form31->toplayer1Click(Form31);
  };
  Form31->play1Click(Form31);
  EXPECT_EQ(out->played.size(), 1u);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_FALSE(Unit31::playstatus);
  EXPECT_EQ(Unit31::lastplap, 3);
}

TEST_F(Player, NoDeviceMeansSilence) {
  make_sound(ramp(100), 1, 8, 8000);
  out->device = false;
  Unit31::curpos = 40;
  Form31->play1Click(Form31);
  EXPECT_TRUE(out->played.empty());
  EXPECT_FALSE(Unit31::playstatus);
  EXPECT_TRUE(Unit31::wasloaded);
}

TEST_F(Player, CurrentSoundGoesToTheDesktopOnlyWhenWritten) {
  const Bytes b = ramp(300);
  make_sound(b, 1, 8, 11025);
  std::vector<std::string> opened;
  record_opens(opened);
  answer_row(0);
  Form31->toplayer1Click(Form31);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], folder.file("~tst.wav"));
  const std::string wav = work_file("~tst.wav");
  ASSERT_EQ(wav.size(), 44 + b.size());
  EXPECT_TRUE(wav.substr(44) == str(b));
  EXPECT_FALSE(Unit31::presav);

  // Item 1: the last saved file, or nothing without one.
  Unit31::curfil = "";
  answer_row(1);
  Form31->toplayer1Click(Form31);
  Unit31::curfil = "/x/saved.wav";
  answer_row(1);
  Form31->toplayer1Click(Form31);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], "/x/saved.wav");

  // A save that fails shows the program's message and opens nothing.
  std::filesystem::remove(folder.file("~tst.wav"));
  std::filesystem::create_directory(folder.file("~tst.wav"));   // a folder in the file's place
  AnsiString box;
  answer_row(0);
  answer_message(&box);
  Form31->toplayer1Click(Form31);
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(box, ui::gr_text(825) + ": Is a directory");
}

// A running operation (a program run that plays its sound, a long effect) does not stop the
// hand-over: the save it asks for is a preset one, which goes on.
TEST_F(Player, CurrentSoundGoesToTheDesktopWhileAnOperationRuns) {
  const Bytes b = ramp(120);
  make_sound(b, 1, 8, 8000);
  std::vector<std::string> opened;
  record_opens(opened);
  {
    const sound::OperationGuard running;
    answer_row(0);
    Form31->toplayer1Click(Form31);
  }
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], folder.file("~tst.wav"));
  EXPECT_TRUE(work_file("~tst.wav").substr(44) == str(b));
  EXPECT_FALSE(Unit31::presav);
}

// The real desktop opener: xdg-open found on PATH gets the file, and sox reads it as the sound.
TEST_F(Player, DesktopOpenerGetsTheWrittenWav) {
  const Bytes b = ramp(2 * 500);
  make_sound(b, 1, 16, 22050);
  const std::string bin = folder.file("bin"), log = folder.file("opened.log");
  std::filesystem::create_directory(bin);
  std::ofstream(bin + "/xdg-open") << "#!/bin/sh\necho \"$@\" >> '" << log << "'\n";
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin + ":" + old_path).c_str(), 1);
  answer_row(0);
  Form31->toplayer1Click(Form31);
  // The opener runs detached: wait for its log, a bounded number of times.
  for (int k = 0; k < 500 && support::read_file(log).empty(); ++k) QThread::msleep(20);
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(support::read_file(log), folder.file("~tst.wav") + "\n");
  const std::string cmd = "sox '" + folder.file("~tst.wav") + "' -t raw '" + folder.file("back.raw") + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_TRUE(support::read_file(folder.file("back.raw")) == str(b));
}

// The real ALSA service over the file plugin: the device receives exactly the bytes played.
TEST_F(Player, AlsaReceivesTheExactBytes) {
  platform::set_wave_out_for_test(nullptr);
  support::AlsaFilePcm pcm(folder.path());
  struct Row {
    int chans, bits, item;   // item -1: F5
  };
  for (const Row r : {Row{1, 8, -1}, Row{1, 8, 2}, Row{1, 8, 4}, Row{2, 16, -1}, Row{2, 16, 2}, Row{2, 16, 4}}) {
    SCOPED_TRACE(testing::Message() << r.chans << "x" << r.bits << " item " << r.item);
    const int frame = r.chans * r.bits / 8;
    const Bytes b = ramp(std::size_t(frame) * 3000);
    make_sound(b, r.chans, r.bits, 12345);
    Unit31::curpos = 1234;
    Unit31::selstart = 500;
    Unit31::selfinish = 899;
    if (r.item < 0) {
      Form31->play1Click(Form31);
    } else {
      answer_row(r.item);
      Form31->toplayer1Click(Form31);
    }
    const std::string got = support::read_file(pcm.out);
    const std::string loop = str(b, 500 * frame, 400 * frame);
    std::string expect = r.item < 0    ? str(b, 1234 * frame)
                         : r.item == 2 ? times(loop, 5)
                                       : str(b, 0, 500 * frame) + times(loop, 5) + str(b, 900 * frame);
    EXPECT_EQ(got.size(), expect.size());
    EXPECT_TRUE(got == expect);
    if (r.item >= 0) { EXPECT_EQ(Unit31::curpos, 1234); }
  }
}

}  // namespace
