// The speech component on the installed espeak-ng voices; sox and the espeak-ng command are
// the independent oracles for the WAV it writes.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/forms.h"
#include "platform/devices/speech.h"
#include "platform/devices/wave_out.h"
#include "soundsrc/mspeech.h"
#include "support/fake_wave_out.h"
#include "support/temp_files.h"

namespace {

// Returns only what the command writes to its standard output, final newline included, which is
// why callers compare with "22050\n". The exit status is dropped, and a pipe that cannot be opened
// gives an empty string.
std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

// Pumps the interface thread until stops reaches want or 30 s pass.
void pump_until(const int& stops, int want, const std::function<void()>& each = {}) {
  // Running out of time is not reported here; the caller's check of stops after the call is what
  // fails. The steady clock keeps the limit right if the system time is changed.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (stops < want && std::chrono::steady_clock::now() < end) {
    Application->ProcessMessages();
    if (each) each();
  }
}

// Goes on delivering messages for the whole time, so that a surplus OnStop would arrive and be
// counted before the caller checks for exactly one.
void settle(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) Application->ProcessMessages();
}

// The index must be a valid one; callers check the result of IndexOf first.
std::string any_voice_upper(const TMSpeech& s, int i) { return AnsiString(s.Engines().Strings[i]).UpperCase().str(); }

TEST(MSpeech, ListsVoicesAndSelectsRegardlessOfCase) {
  TMSpeech speech(nullptr);
  ASSERT_GT(speech.Engines().Count, 0);
  const int en = speech.Engines().IndexOf("English (Great Britain)");
  ASSERT_GE(en, 0);
  // The upper-cased name must still find the voice, and Info then gives the name in its listed
  // spelling.
  speech.SelectEngine(AnsiString(any_voice_upper(speech, en)));
  EXPECT_EQ(speech.Info().Name.str(), "English (Great Britain)");
  EXPECT_EQ(speech.Info().MinVolume, 0);
  EXPECT_EQ(speech.Info().MaxVolume, 100);
  EXPECT_LT(speech.Info().MinSpeed, speech.Info().MaxSpeed);
  EXPECT_LT(speech.Info().MinPitch, speech.Info().MaxPitch);
  // Setting the version is accepted without effect: the fixed text is read back.
  speech.SetVersion("other");
  EXPECT_EQ(speech.Version().str(), "Quorrel Speech 1.1.0");
  EXPECT_NE(speech.GetInterface(0), nullptr);
  EXPECT_EQ(speech.GetInterface(4), nullptr);
  try {
    speech.SelectEngine("no such voice");
    // FAIL records the error and leaves the test, so only the expected exception leads on to the
    // check of its message.
    FAIL();
  } catch (const EMSpeechException& e) {
    EXPECT_STREQ(e.what(), "Specified Speech Engine not found");
  }
}

TEST(MSpeech, UnselectedAndUninitialisedRaise) {
  support::TempDir empty;
  {
    // A voice folder without voices leaves the engine list empty, and then both selecting and
    // speaking raise the same error, ahead of any complaint about the voice name.
    TMSpeech none(nullptr, empty.path().string());
    EXPECT_EQ(none.Engines().Count, 0);
    // The plus turns each captureless lambda into a plain function pointer; without it the two
    // would have different types and could not share one list.
    for (auto call : {+[](TMSpeech& s) { s.SelectEngine("English (Great Britain)"); }, +[](TMSpeech& s) { s.Speak(); }}) {
      try {
        call(none);
        FAIL();
      } catch (const EMSpeechException& e) {
        EXPECT_STREQ(e.what(), "Speech Engine not initialized");
      }
    }
  }
  // Here voices exist but none is chosen, which has a message of its own.
  TMSpeech speech(nullptr);
  try {
    speech.Speak();
    FAIL();
  } catch (const EMSpeechException& e) {
    EXPECT_STREQ(e.what(), "Speech Engine not selected");
  }
}

// Without its library the engine does not start and says why, and the component stays
// uninitialised. In a child process of its own, as the engine starts once per process.
TEST(MSpeech, WithoutItsLibraryTheEngineIsNotInitialised) {
  // In this style the child starts the test program afresh instead of continuing a fork of the
  // parent, so an engine already started by earlier tests is not inherited.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform::use_espeak_module_for_test("no_such_espeak");
        std::string error;
        const bool started = platform::speech_initialise(&error);
        TMSpeech none(nullptr);
        std::string refusal;
        try {
          // If this does not throw, refusal stays empty and the child ends with 1, failing the
          // test.
          none.Speak();
        } catch (const EMSpeechException& e) {
          refusal = e.what();
        }
        std::fprintf(stderr, "%s / %s\n", error.c_str(), refusal.c_str());
        const bool as_without = !started && error.find("no_such_espeak.so") != std::string::npos &&
                                none.Engines().Count == 0 && refusal == "Speech Engine not initialized";
        std::_Exit(as_without ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(MSpeech, VolumeTagsAndReadBack) {
  EXPECT_EQ(TMSpeech::VolumeTag(0), 0u);
  EXPECT_EQ(TMSpeech::VolumeTag(100), 4294967295u);
  // The tag holds the same 16-bit level in both halves: 65535 * 50 / 100 is cut to 32767, or
  // 0x7FFF, giving 0x7FFF7FFF = 2147450879.
  EXPECT_EQ(TMSpeech::VolumeTag(50), 2147450879u);
  TMSpeech speech(nullptr);
  // All 101 values are tried because cutting off fractions can lose a step: 32767 * 100 / 65535 is
  // 49.99, which would read back as 49 if cut again.
  for (int v = 0; v <= 100; ++v) {
    speech.Volume = v;
    EXPECT_EQ(int(speech.Volume), v);
  }
}

TEST(MSpeech, SpeaksToAWavFileLikeTheCommand) {
  support::TempDir dir;
  TMSpeech speech(nullptr);
  const int en = speech.Engines().IndexOf("English (Great Britain)");
  ASSERT_GE(en, 0);
  // Output has to be set before SelectEngine, since the voice takes it over when it is selected.
  speech.Output = soFile;
  speech.SelectEngine("English (Great Britain)");
  speech.Filename = AnsiString(dir.file("hello.wav"));
  speech.Text()->Text = "hello world, this is a longer sentence";
  int stops = 0, starts = 0;
  speech.OnStop = [&](TObject*) { ++stops; };
  speech.OnStart = [&](TObject*) { ++starts; };
  std::vector<int> seen;
  speech.Speak();
  // The position is sampled between messages and kept only when it changes, so the later check for
  // strictly rising values shows that it never steps back.
  pump_until(stops, 1, [&] { if (seen.empty() || seen.back() != speech.Position) seen.push_back(speech.Position); });
  settle(200);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(speech.LastError().str(), "");
  ASSERT_GE(seen.size(), 2u);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  // Positions are 0-based character offsets of the word being spoken.
  EXPECT_EQ(speech.GetPosition(), 30);   // "sentence"

  ASSERT_TRUE(support::tool_installed("soxi"));
  const std::string ours = dir.file("hello.wav"), theirs = dir.file("cmd.wav");
  EXPECT_EQ(run("soxi -r '" + ours + "'"), "22050\n");
  EXPECT_EQ(run("soxi -b '" + ours + "'"), "16\n");
  EXPECT_EQ(run("soxi -c '" + ours + "'"), "1\n");
  run("espeak-ng -v gmw/en -w '" + theirs + "' 'hello world, this is a longer sentence'");
  // Durations in seconds may differ by a tenth, as only similar speech is asked for, not equal
  // files.
  const double a = std::stod(run("soxi -D '" + ours + "'")), b = std::stod(run("soxi -D '" + theirs + "'"));
  EXPECT_NEAR(a, b, b * 0.1);
}

TEST(MSpeech, FailuresStillEndOnceAndStaleEndsAreDropped) {
  support::TempDir dir;
  TMSpeech speech(nullptr);
  speech.Output = soFile;
  speech.SelectEngine("English (Great Britain)");
  int stops = 0;
  speech.OnStop = [&](TObject*) { ++stops; };
  speech.Text()->Text = "hello";
  speech.Filename = AnsiString(dir.file("no/such/folder/x.wav"));
  // A file that cannot be opened does not throw from Speak; it shows in LastError, and OnStop
  // still comes once.
  EXPECT_NO_THROW(speech.Speak());
  pump_until(stops, 1);
  settle(100);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(speech.LastError().str(), std::string("Cannot open file: ") + std::strerror(ENOENT));

  // A full disk: the error is said and an older file of the name stays whole.
  stops = 0;
  const std::vector<std::uint8_t> older = {'o', 'l', 'd'};
  support::write_file(dir.file("old.wav"), older);
  speech.Filename = AnsiString(dir.file("old.wav"));
  {
    // The limit of 4096 bytes is smaller than the spoken text needs, so writing fails midway.
    // Waiting for the end inside the block keeps the limit in force until the speech is over, and
    // leaving it lifts the limit for what follows.
    const support::FileSizeLimit limit(4096);
    speech.Speak();
    pump_until(stops, 1);
  }
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(speech.LastError().str(), std::string("Cannot write file: ") + std::strerror(EFBIG));
  EXPECT_EQ(support::read_file(dir.file("old.wav")), older);

  // A second Speak supersedes the first: one end, for the second text.
  stops = 0;
  speech.Text()->Text = "a long first text that will not be finished before the second one starts";
  speech.Filename = AnsiString(dir.file("first.wav"));
  speech.Speak();
  speech.Text()->Text = "second";
  speech.Filename = AnsiString(dir.file("second.wav"));
  // No messages are pumped between the two calls, so any end of the first speech is still
  // undelivered when the second begins and must not be counted.
  speech.Speak();
  pump_until(stops, 1);
  settle(300);
  EXPECT_EQ(stops, 1);
  // The header of a plain PCM WAV takes 44 bytes, so a larger file holds sound.
  EXPECT_TRUE(std::filesystem::file_size(dir.file("second.wav")) > 44);
}

// A long text still being synthesised when the next Speak comes runs out unheard; every later
// speech, to a file or the speakers, and a Stop, still end exactly once.
TEST(MSpeech, SupersededLongTextLeavesLaterSpeechesWhole) {
  support::TempDir dir;
  auto fake = std::make_unique<support::FakeWaveOut>();
  // The platform layer takes ownership of the fake; this pointer is good only until another output
  // is set, so the checks finish before that.
  support::FakeWaveOut* wave = fake.get();
  platform::set_wave_out_for_test(std::move(fake));
  {
    TMSpeech speech(nullptr);
    int stops = 0;
    speech.OnStop = [&](TObject*) { ++stops; };
    std::string long_text;
    // 200 times 41 characters, long enough to be still in synthesis when the next Speak comes.
    for (int i = 0; i < 200; ++i) long_text += "this sentence is spoken again and again. ";
    // Repeated so that anything left over from one round would disturb the next.
    for (int round = 0; round < 3; ++round) {
      stops = 0;
      wave->played.clear();
      speech.Output = soGeneral;   // the output is taken when the voice is selected
      speech.SelectEngine("English (Great Britain)");
      speech.Text()->Text = AnsiString(long_text);
      speech.Speak();
      speech.Text()->Text = "hello world";
      speech.Speak();
      pump_until(stops, 1);
      settle(100);
      EXPECT_EQ(stops, 1);
      ASSERT_EQ(wave->played.size(), 1u);   // only the second text reached the speakers
      // Two words stay well under this size, while any large part of the long text would exceed
      // it.
      EXPECT_LT(wave->played[0].size(), 200000u);
      EXPECT_EQ(speech.GetPosition(), 6);

      speech.Output = soFile;
      speech.SelectEngine("English (Great Britain)");
      speech.Filename = AnsiString(dir.file("after.wav"));
      speech.Text()->Text = AnsiString(long_text);
      speech.Speak();
      speech.Stop();
      // Stop counts as an end of its own: one from the speakers, a second from Stop, and a third
      // from the short text after it.
      pump_until(stops, 2);
      speech.Text()->Text = "after";
      speech.Speak();
      pump_until(stops, 3);
      settle(100);
      EXPECT_EQ(stops, 3);
      EXPECT_EQ(speech.LastError().str(), "");
      EXPECT_GT(std::filesystem::file_size(dir.file("after.wav")), 44u);
    }
  }
  platform::set_wave_out_for_test(nullptr);
}

TEST(MSpeech, SpeaksToTheSpeakersThroughWaveOut) {
  auto fake = std::make_unique<support::FakeWaveOut>();
  support::FakeWaveOut* wave = fake.get();
  platform::set_wave_out_for_test(std::move(fake));
  {
    // The inner block destroys the component before the fake it plays through is removed.
    TMSpeech speech(nullptr);
    // Output is left at its default, which must lead to the speakers.
    speech.SelectEngine("English (Great Britain)");
    int stops = 0;
    speech.OnStop = [&](TObject*) { ++stops; };
    speech.Text()->Text = "hello world";
    speech.Speak();
    pump_until(stops, 1);
    EXPECT_EQ(stops, 1);
    ASSERT_EQ(wave->played.size(), 1u);
    EXPECT_GT(wave->played[0].size(), 10000u);
    EXPECT_EQ(wave->format.rate, 22050);
    EXPECT_EQ(wave->format.bits, 16);
    EXPECT_EQ(wave->format.channels, 1);
    EXPECT_EQ(speech.GetPosition(), 6);   // "world"
  }
  platform::set_wave_out_for_test(nullptr);
}

}  // namespace
