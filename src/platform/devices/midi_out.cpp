// MIDI output over FluidSynth (device 0) and the ALSA sequencer (the other devices).
// FluidSynth and the ~20 libraries it brings are loaded when the synthesizer first sounds.
#include "platform/devices/midi_out.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>
#include <unistd.h>

#include <filesystem>

#include "platform/base/late_table.h"

namespace platform {
namespace {

// Turns packed short MIDI messages into calls on either FluidSynth or an ALSA sequencer port.
// RealMidiOut offers both behind one list of device numbers: open() picks the target, send()
// unpacks each message for it, and close() returns to the state with nothing open. FluidSynth
// wraps one synthesizer, which RealMidiOut builds late with an audio driver and
// SoftSynth::create() builds without one for rendering into buffers. The library's functions are
// reached through a table, so its absence shows up as a null table when a synthesizer is made.
#define FLUID_FUNCTIONS(X)                                                                          \
  X(fluid_set_log_function) X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setnum) \
  X(fluid_settings_setint) X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_sfload)           \
  X(new_fluid_audio_driver) X(delete_fluid_audio_driver) X(fluid_synth_noteon)                      \
  X(fluid_synth_noteoff) X(fluid_synth_cc) X(fluid_synth_program_change) X(fluid_synth_pitch_bend)  \
  X(fluid_synth_write_float)
LATE_LIBRARY(Fluid, fluid_table, "fluidsynth", FLUID_FUNCTIONS)

void quiet_log(int, const char*, void*) {}

class FluidSynth : public SoftSynth {
public:
  static std::unique_ptr<FluidSynth> make(bool with_audio) {
    const std::string sf = soundfont_path();
    if (sf.empty()) return nullptr;
    // Without the library the synthesizer cannot start, as without a soundfont.
    const Fluid* f = fluid_table().get();
    if (!f) return nullptr;
    // Each level gets the silent handler before the first object is created, so messages from
    // settings, synthesizer and soundfont loading are dropped too.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      f->fluid_set_log_function(level, quiet_log, nullptr);
    // Owned from here on, so each early return below frees whatever was already made; the
    // destructor skips the pointers still null.
    auto s = std::unique_ptr<FluidSynth>(new FluidSynth(*f));
    s->m_settings = f->new_fluid_settings();
    if (!s->m_settings) return nullptr;
    // Settings must be in place before new_fluid_synth, which reads them as it builds the
    // synthesizer.
    f->fluid_settings_setnum(s->m_settings, "synth.sample-rate", 44100.0);
    if (!with_audio) {   // rendering into buffers: no effect tails after the notes end
      f->fluid_settings_setint(s->m_settings, "synth.reverb.active", 0);
      f->fluid_settings_setint(s->m_settings, "synth.chorus.active", 0);
    }
    s->m_synth = f->new_fluid_synth(s->m_settings);
    if (!s->m_synth || f->fluid_synth_sfload(s->m_synth, sf.c_str(), 1) == FLUID_FAILED) return nullptr;
    // No sound card is an ordinary answer: the synthesizer then plays to nobody.
    if (with_audio) s->m_audio = f->new_fluid_audio_driver(s->m_settings, s->m_synth);
    return s;
  }
  ~FluidSynth() override {
    // The driver goes first because its thread pulls sound from the synthesizer; the settings go
    // last because both others were created from them.
    if (m_audio) m_f.delete_fluid_audio_driver(m_audio);
    if (m_synth) m_f.delete_fluid_synth(m_synth);
    if (m_settings) m_f.delete_fluid_settings(m_settings);
  }
  void send(std::uint32_t m) override {
    // For example 0x00643C90 gives status 0x90, channel 0, note 60 and velocity 100.
    const int status = int(m & 0xF0), ch = int(m & 0x0F), d1 = int((m >> 8) & 0x7F), d2 = int((m >> 16) & 0x7F);
    switch (status) {
      // By MIDI convention a note-on with velocity 0 ends the note.
      case 0x90: d2 ? m_f.fluid_synth_noteon(m_synth, ch, d1, d2) : m_f.fluid_synth_noteoff(m_synth, ch, d1); break;
      case 0x80: m_f.fluid_synth_noteoff(m_synth, ch, d1); break;
      case 0xB0: m_f.fluid_synth_cc(m_synth, ch, d1, d2); break;
      case 0xC0: m_f.fluid_synth_program_change(m_synth, ch, d1); break;
      // The two 7-bit halves form a 14-bit value, low half first: d1 = 0 and d2 = 64 give 8192,
      // the centre.
      case 0xE0: m_f.fluid_synth_pitch_bend(m_synth, ch, d1 | (d2 << 7)); break;
      default: break;
    }
  }
  std::vector<float> render(int frames) override {
    std::vector<float> out(std::size_t(frames) * 2);
    // Both channels share one buffer: left starts at 0 and right at 1, each stepping by 2. With 3
    // frames, left fills 0, 2, 4 and right fills 1, 3, 5.
    if (frames > 0) m_f.fluid_synth_write_float(m_synth, frames, out.data(), 0, 2, out.data(), 1, 2);
    return out;
  }

private:
  explicit FluidSynth(const Fluid& f) : m_f(f) {}
  const Fluid& m_f;
  fluid_settings_t* m_settings = nullptr;
  fluid_synth_t* m_synth = nullptr;
  fluid_audio_driver_t* m_audio = nullptr;
};

struct AlsaPort {
  int client, port;
  std::string name;
};

// Writable ALSA sequencer ports of other clients; empty when the machine has no sequencer.
std::vector<AlsaPort> alsa_ports(snd_seq_t* seq) {
  std::vector<AlsaPort> out;
  const int self = snd_seq_client_id(seq);
  snd_seq_client_info_t* client;
  snd_seq_port_info_t* port;
  snd_seq_client_info_alloca(&client);
  snd_seq_port_info_alloca(&port);
  // -1 places the query before the first client; each call then moves on to the next one.
  snd_seq_client_info_set_client(client, -1);
  while (snd_seq_query_next_client(seq, client) >= 0) {
    const int id = snd_seq_client_info_get_client(client);
    if (id == self || id == SND_SEQ_CLIENT_SYSTEM) continue;
    snd_seq_port_info_set_client(port, id);
    // The port search starts again for each client.
    snd_seq_port_info_set_port(port, -1);
    while (snd_seq_query_next_port(seq, port) >= 0) {
      const unsigned caps = snd_seq_port_info_get_capability(port);
      // Both capabilities are required, since open() reaches a port by subscribing it to our own
      // rather than by addressing it in each event.
      const unsigned want = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
      if ((caps & want) != want) continue;
      out.push_back({id, snd_seq_port_info_get_port(port), snd_seq_port_info_get_name(port)});
    }
  }
  return out;
}

snd_seq_t* open_sequencer() {
  if (access("/dev/snd/seq", R_OK | W_OK) != 0) return nullptr;   // no sequencer: no ports
  snd_seq_t* seq = nullptr;
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) return nullptr;
  snd_seq_set_client_name(seq, "Morlinta Vestrel");
  return seq;
}

class RealMidiOut : public MidiOut {
public:
  ~RealMidiOut() override { close(); }

  std::vector<std::string> devices() const override {
    std::vector<std::string> names;
    if (!soundfont_path().empty()) names.push_back("FluidSynth GM");
    if (snd_seq_t* seq = open_sequencer()) {
      for (const AlsaPort& p : alsa_ports(seq)) names.push_back(p.name);
      snd_seq_close(seq);
    }
    return names;
  }

  bool open(int index) override {
    // Whatever was open is released first, so a failed open leaves no device open.
    close();
    if (index < 0) return false;
    const bool synth = !soundfont_path().empty();
    if (synth && index == 0) {
      // Success is reported without trying the library; if it later fails to start, send() stays
      // silent.
      m_synth_chosen = true;   // loaded on the first message that can sound
      return true;
    }
    // Numbering must match devices(), where the synthesizer takes 0 only if a soundfont exists.
    // Index 2 is then port 1, but port 2 without a soundfont.
    const int port_index = index - (synth ? 1 : 0);
    snd_seq_t* seq = open_sequencer();
    if (!seq) return false;
    const std::vector<AlsaPort> ports = alsa_ports(seq);
    if (port_index >= int(ports.size())) {
      snd_seq_close(seq);
      return false;
    }
    const int own = snd_seq_create_simple_port(seq, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                               SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    const AlsaPort& target = ports[std::size_t(port_index)];
    if (own < 0 || snd_seq_connect_to(seq, own, target.client, target.port) < 0) {
      snd_seq_close(seq);
      return false;
    }
    // Set only once the connection stands, because send() takes a non-null m_seq to mean an open
    // port.
    m_seq = seq;
    m_port = own;
    return true;
  }

  void send(std::uint32_t m) override {
    if (m_synth_chosen) {
      const int status = int(m & 0xF0), d2 = int((m >> 16) & 0x7F);
      // A program change also starts the synthesizer: it makes no sound itself, but losing it
      // would leave later notes on the wrong instrument.
      const bool can_sound = (status == 0x90 && d2 > 0) || status == 0xC0;
      if (!m_synth && !m_synth_failed && can_sound) {
        m_synth = FluidSynth::make(true);
        // Remembered so that a failed start is not repeated on each note; close() clears it, so
        // reopening tries again.
        m_synth_failed = !m_synth;
      }
      if (m_synth) m_synth->send(m);
      return;
    }
    if (!m_seq) return;
    const unsigned char ch = m & 0x0F, d1 = (m >> 8) & 0x7F, d2 = (m >> 16) & 0x7F;
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    switch (m & 0xF0) {
      case 0x90: snd_seq_ev_set_noteon(&ev, ch, d1, d2); break;
      case 0x80: snd_seq_ev_set_noteoff(&ev, ch, d1, d2); break;
      case 0xB0: snd_seq_ev_set_controller(&ev, ch, d1, d2); break;
      case 0xC0: snd_seq_ev_set_pgmchange(&ev, ch, d1); break;
      // ALSA counts the bend from a centre of 0, so 8192 becomes 0 and the range is -8192 to 8191.
      case 0xE0: snd_seq_ev_set_pitchbend(&ev, ch, int(d1 | (d2 << 7)) - 8192); break;
      default: return;
    }
    snd_seq_ev_set_source(&ev, m_port);
    // The event goes to whoever subscribes to our port, which is the connection made in open().
    // Direct delivery bypasses the queues, and the output call below is unbuffered, so no drain is
    // needed.
    snd_seq_ev_set_subs(&ev);
    snd_seq_ev_set_direct(&ev);
    snd_seq_event_output_direct(m_seq, &ev);
  }

  void close() override {
    m_synth.reset();
    m_synth_chosen = m_synth_failed = false;
    if (m_seq) snd_seq_close(m_seq);
    m_seq = nullptr;
  }

private:
  bool m_synth_chosen = false, m_synth_failed = false;
  std::unique_ptr<FluidSynth> m_synth;
  snd_seq_t* m_seq = nullptr;
  int m_port = -1;
};

std::unique_ptr<MidiOut>& test_instance() {
  static std::unique_ptr<MidiOut> t;
  return t;
}

}  // namespace

std::string soundfont_path() {
  std::error_code ec;
  // The order is the preference: the first path that exists wins. The error code keeps a failed
  // check from throwing.
  for (const char* p : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                        "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf3/default-GM.sf3"})
    if (std::filesystem::exists(p, ec)) return p;
  return {};
}

std::unique_ptr<SoftSynth> SoftSynth::create() { return FluidSynth::make(false); }

void use_fluidsynth_module_for_test(const std::string& module) { fluid_table().use_module_for_test(module); }

MidiOut& midi_out() {
  if (test_instance()) return *test_instance();
  static RealMidiOut real;
  return real;
}

void set_midi_out_for_test(std::unique_ptr<MidiOut> m) { test_instance() = std::move(m); }

}  // namespace platform
