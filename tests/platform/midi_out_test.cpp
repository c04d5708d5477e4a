// The MIDI output service on the real devices: the built-in synthesizer rendered into buffers,
// and an ALSA sequencer port of the test's own where the machine has a sequencer.
#include <gtest/gtest.h>

#include <alsa/asoundlib.h>
#include <unistd.h>

#include <cmath>

#include "platform/devices/midi_out.h"

namespace {

double peak(const std::vector<float>& samples) {
  double p = 0;
  for (float s : samples) p = std::max(p, double(std::fabs(s)));
  return p;
}

TEST(SoftSynth, SoundsAfterANoteOnAndIsSilentAgainAfterAllNotesOff) {
  auto synth = platform::SoftSynth::create();
  ASSERT_NE(synth, nullptr) << "no General MIDI soundfont: scripts/deps installs one";
  EXPECT_EQ(peak(synth->render(4410)), 0.0);
  synth->send(0x00C0);           // piano on channel 0
  synth->send(0x643C90);         // note 60, velocity 100
  EXPECT_GT(peak(synth->render(4410)), 0.01);
  for (std::uint32_t m : {0x7BB0u, 0x7BB1u, 0x7BB9u}) synth->send(m);
  synth->render(44100 * 3);      // the release of the note dies away
  EXPECT_LT(peak(synth->render(4410)), 1e-4);
}

// Without its library the synthesizer does not start, as without a soundfont, and device 0
// stays silent; with the library back it starts again.
TEST(SoftSynth, WithoutItsLibraryThereIsNoneAndTheDeviceStaysSilent) {
  struct Restore {
    ~Restore() { platform::use_fluidsynth_module_for_test("fluidsynth"); }
  } restore;
  platform::use_fluidsynth_module_for_test("no_such_fluidsynth");
  EXPECT_EQ(platform::SoftSynth::create(), nullptr);
  platform::MidiOut& out = platform::midi_out();
  ASSERT_TRUE(out.open(0));
  out.send(0x00C0);
  out.send(0x643C90);   // nothing to sound it: a silent no-op
  out.close();
  platform::use_fluidsynth_module_for_test("fluidsynth");
  EXPECT_NE(platform::SoftSynth::create(), nullptr);
}

TEST(MidiOut, TheRealServiceListsTheSynthesizerFirst) {
  const std::vector<std::string> names = platform::midi_out().devices();
  ASSERT_FALSE(platform::soundfont_path().empty());
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names[0], "FluidSynth GM");
  EXPECT_FALSE(platform::midi_out().open(int(names.size())));   // no such device
  platform::midi_out().send(0x7BB0);                           // nothing open: a silent no-op
  platform::midi_out().close();
}

TEST(MidiOut, AnAlsaPortReceivesNotesAndControllersInOrder) {
  if (access("/dev/snd/seq", R_OK | W_OK) != 0) GTEST_SKIP() << "this machine has no ALSA sequencer (/dev/snd/seq)";
  snd_seq_t* seq = nullptr;
  ASSERT_GE(snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, 0), 0);
  snd_seq_set_client_name(seq, "midi out test");
  const int port = snd_seq_create_simple_port(seq, "in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                              SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  ASSERT_GE(port, 0);
  const std::vector<std::string> names = platform::midi_out().devices();
  int index = -1;
  for (std::size_t k = 0; k < names.size(); ++k)
    if (names[k] == "in") index = int(k);
  ASSERT_GE(index, 0);
  ASSERT_TRUE(platform::midi_out().open(index));
  for (std::uint32_t m : {0x643C99u, 0x003C89u, 0x7BB9u, 0x7BB1u, 0x7BB0u}) platform::midi_out().send(m);
  platform::midi_out().close();
  struct Got {
    int type, channel, value;
  };
  std::vector<Got> got;
  while (got.size() < 5) {
    snd_seq_event_t* ev = nullptr;
    if (snd_seq_event_input(seq, &ev) < 0 || !ev) break;
    if (ev->type == SND_SEQ_EVENT_NOTEON || ev->type == SND_SEQ_EVENT_NOTEOFF)
      got.push_back({ev->type, ev->data.note.channel, ev->data.note.note});
    else if (ev->type == SND_SEQ_EVENT_CONTROLLER)
      got.push_back({ev->type, ev->data.control.channel, int(ev->data.control.param)});
  }
  snd_seq_close(seq);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].type, SND_SEQ_EVENT_NOTEON);
  EXPECT_EQ(got[1].type, SND_SEQ_EVENT_NOTEOFF);
  const int channels[] = {9, 9, 9, 1, 0};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(got[std::size_t(k)].channel, channels[k]);
  for (int k = 2; k < 5; ++k) EXPECT_EQ(got[std::size_t(k)].value, 123);
}

}  // namespace
