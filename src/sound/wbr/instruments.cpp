// src/sound/wbr/instruments.cpp: the instrument commands of a WBR run: the slots and their work
// files, the loaders L, LW, LS, LR, LT, LN and C.
#include "sound/wbr/instruments.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/streams.h"
#include "platform/sysutils.h"
#include "sound/files/sound_formats.h"
#include "sound/store/work_files.h"
#include "sound/wbr/fields.h"
#include "sound/wbr/render.h"

namespace wbr {

// ---- work files

// The clean-up of work files left behind knows these names.
static_assert(kMaxInstruments <= sound::kInstrumentFileSlots);

AnsiString FolderInstrumentFiles::name(int slot) const { return m_folder + "wavedata" + IntToStr(slot) + ".tmp"; }

std::unique_ptr<TStream> FolderInstrumentFiles::create(int slot) {
  return std::make_unique<TFileStream>(name(slot), fmCreate);
}

std::unique_ptr<TStream> FolderInstrumentFiles::open(int slot, bool in_memory) {
  if (!FileExists(name(slot))) return nullptr;
  if (in_memory) {
    auto m = std::make_unique<TMemoryStream>();
    m->LoadFromFile(name(slot));
    return m;
  }
  return std::make_unique<TFileStream>(name(slot), fmOpenRead);
}

// A memory stream whose bytes outlive it in the slot table.
class MemoryInstrumentFiles::Stream : public TMemoryStream {
public:
  explicit Stream(std::shared_ptr<std::vector<std::uint8_t>> to) : m_to(std::move(to)) {}
  ~Stream() override { m_to->assign(Memory(), Memory() + GetSize()); }
private:
  std::shared_ptr<std::vector<std::uint8_t>> m_to;
};

std::unique_ptr<TStream> MemoryInstrumentFiles::create(int slot) {
  if (m_data.size() <= std::size_t(slot)) m_data.resize(std::size_t(slot) + 1);
  m_data[std::size_t(slot)] = std::make_shared<std::vector<std::uint8_t>>();
  return std::make_unique<Stream>(m_data[std::size_t(slot)]);
}

std::unique_ptr<TStream> MemoryInstrumentFiles::open(int slot, bool) {
  if (std::size_t(slot) >= m_data.size() || !m_data[std::size_t(slot)]) return nullptr;
  auto m = std::make_unique<TMemoryStream>();
  const auto& d = *m_data[std::size_t(slot)];
  if (!d.empty()) m->WriteBuffer(d.data(), int(d.size()));
  m->Position = 0;
  return m;
}

std::vector<std::uint8_t> MemoryInstrumentFiles::bytes(int slot) const {
  if (std::size_t(slot) >= m_data.size() || !m_data[std::size_t(slot)]) return {};
  return *m_data[std::size_t(slot)];
}

// ---- slots

void reset_slot(musins& m) {
  m.amplitude = 1.0;
  m.panleft = 1.0;
  m.panright = 1.0;
  m.humtime = 0;
  m.humtone = 0;
  m.humamp = 0;
  m.autotrans = 0;
  m.autotransint = 0;
  m.autofade1 = 0;
  m.autofade2 = 0;
  m.xpos = 0;
  m.ypos = 0;
  m.usepos = 0;
  m.repeats = 1;
  m.fading = 0;
  m.echooffs = 0;
  m.echoanch = 0;
}

namespace {
// Trunc of a generated value, held first where the caller's clamp to the sample range gives the
// same result (an amplitude of 1E300 reaches infinity; 0 times that is no number, read as 0).
int held(double v) { return std::isnan(v) ? 0 : int(std::trunc(std::clamp(v, -1e9, 1e9))); }
}  // namespace

int wave_value(Wave w, std::int64_t i, std::int64_t frames, int full_scale, double amplitude, double duty,
               const std::function<double()>& random) {
  const double ma = full_scale * amplitude;
  const double p = double(frames);
  switch (w) {
    case Wave::Noise: return held((2 * random() - 1) * ma);
    case Wave::Sine: return held(std::sin(2 * std::numbers::pi * double(i) / p) * ma);
    case Wave::Rectangle: return double(i) < std::floor(p * duty) ? held(ma) : held(-ma);
    case Wave::Triangle: {
      const double l1 = std::floor(duty * p / 2), l2 = std::floor((1 - duty) * p), l3 = p - l1 - l2;
      const double x = double(i);
      if (x < l1) return held(ma * x / l1);
      if (x < l1 + l2) return held(ma * (1 - 2 * (x - l1) / l2));
      return held(ma * ((x - l1 - l2) / l3 - 1));
    }
  }
  return 0;
}

namespace {

struct LineError {
  Reason reason;
};
[[noreturn]] void fail(Why why, std::string arg = {}) { throw LineError{{why, std::move(arg)}}; }

bool supported(int rate, int bits, int chans) { return rate >= 1 && (bits == 8 || bits == 16) && (chans == 1 || chans == 2); }

// Instrument number: the text before the first comma; the rest after it.
struct Numbered {
  std::int32_t n = 0;
  std::string rest;
  bool has_comma = false;
};
Numbered numbered(const std::string& args) {
  Numbered out;
  const std::size_t comma = args.find(',');
  if (!parse_int(args.substr(0, comma), out.n)) fail(Why::BadNumber, args.substr(0, comma));
  if (comma != std::string::npos) {
    out.rest = args.substr(comma + 1);
    out.has_comma = true;
  }
  return out;
}

musins& grow(RunState& st, std::int32_t n) {
  if (n > kMaxInstruments) fail(Why::InstrumentRange, std::to_string(kMaxInstruments));
  if (st.insts.size() < std::size_t(n)) st.insts.resize(std::size_t(n));
  return st.insts[std::size_t(n - 1)];
}

void stop_if_asked(Host& host) {
  if (host.stop_requested()) fail(Why::Stopped);
}

// A slot's work file written whole: its last blocks reach the disk here, so that a full disk
// fails the line with its cause instead of being lost as the stream closes.
void finish_writing(TStream& out) {
  if (auto* file = dynamic_cast<TFileStream*>(&out)) file->FlushBuffers();
}

// Progress of a loop: the host's strip and message pump when the twentieth part changes; Escape
// is heard there and, for long loops, between those pumps too.
void twentieth(Host& host, std::int64_t done, std::int64_t total) {
  if (total <= 0) return;
  if (std::floor(double(done - 1) / double(total) * 20) != std::floor(double(done) / double(total) * 20)) {
    host.progress(int(std::floor(double(done) / double(total) * 1000)));
    host.pump();
    stop_if_asked(host);
  } else if (host.poll()) {
    fail(Why::Stopped);
  }
}

// File names of L and LW: quotes become blanks, then trimmed; the file is found whatever the
// case of its letters (the program line was upper-cased).
std::string file_name(const std::string& rest) {
  std::string s = rest;
  std::replace(s.begin(), s.end(), '"', ' ');
  return trim(s);
}

AnsiString existing(const AnsiString& path) { return platform::resolve_case(path); }

// The WAV loader: the format from "fmt ", the data copied in blocks of 102 400 bytes.
void load_pcm_stream(TStream& in, RunState& st, Host& host, int slot) {
  musins& m = st.insts[std::size_t(slot)];
  const std::uint64_t size = std::uint64_t(in.GetSize());
  sound::WavLayout lay;
  const sound::WavStatus status = sound::walk_wav(
      [&in](std::uint64_t offset, std::uint8_t* buf, std::size_t n) {
        in.Seek(std::int64_t(offset), soBeginning);
        return in.Read(buf, int(n)) == int(n);
      },
      size, lay);
  switch (status) {
    case sound::WavStatus::Ok: break;
    case sound::WavStatus::NoRiff: host.stop_box(801, 800); fail(Why::NotPcmWav);
    case sound::WavStatus::NoWave: host.stop_box(802, 800); fail(Why::NotPcmWav);
    case sound::WavStatus::FloatData:
    case sound::WavStatus::Packed: host.stop_box(847, 800); fail(Why::NotPcmWav);
    case sound::WavStatus::BadFormat: fail(Why::BadFormat);
    case sound::WavStatus::Truncated:
    case sound::WavStatus::BadDataSize:
    case sound::WavStatus::BadChunkSize:
    case sound::WavStatus::ChunkPastEnd:
    case sound::WavStatus::NoData: fail(Why::DamagedWav);
  }
  if (lay.has_fmt) {
    m.numchan = lay.fmt.channels;
    m.bitspersample = lay.fmt.bits;
    m.discrfreq = lay.fmt.rate;
  }
  if (!lay.has_data) return;   // a chunk of size 0 before "data": nothing loaded
  if (!lay.has_fmt) fail(Why::DamagedWav);
  const std::int64_t frame_bytes = std::int64_t(m.numchan) * (m.bitspersample / 8);
  const std::int64_t length = std::int64_t(std::min<std::uint64_t>(lay.data_size, 0x7FFFFFFF));
  host.progress(0);
  host.pump();
  auto out = st.files->create(slot);
  in.Seek(std::int64_t(lay.data_offset), soBeginning);
  std::vector<std::uint8_t> block(102400);
  std::int64_t copied = 0;
  while (copied < length) {
    const int want = int(std::min<std::int64_t>(102400, length - copied));
    const int got = in.Read(block.data(), want);
    if (got <= 0) break;
    out->WriteBuffer(block.data(), got);
    copied += got;
    host.progress(int(std::floor(double(copied) / double(length) * 1000)));
    host.pump();
    stop_if_asked(host);
  }
  finish_writing(*out);
  m.length = std::int32_t(copied);
  m.mlength = std::int32_t(copied / frame_bytes);
  m.loopstart = 0;
  m.loopend = m.mlength - 1;
  m.xpos = m.ypos = m.usepos = 0;
}

void load_pcm(RunState& st, Host& host, int slot, const AnsiString& path) {
  std::unique_ptr<TFileStream> in;
  try {
    in = std::make_unique<TFileStream>(existing(path), fmOpenRead);
  } catch (const Exception& e) {
    fail(Why::CannotOpen, path.str() + (e.Reason.empty() ? "" : ": " + AnsiString::FromUtf8(e.Reason).str()));
  }
  load_pcm_stream(*in, st, host, slot);
}

void load_ins(RunState& st, Host& host, const std::string& args) {
  const Numbered a = numbered(args);
  if (a.n < 1) {
    host.warn(846, 828);
    fail(Why::InstrumentRange, std::to_string(kMaxInstruments));
  }
  const AnsiString ins = existing(AnsiString(st.program_folder) + AnsiString(file_name(a.rest)));
  grow(st, a.n);
  std::string text;
  try {
    TFileStream f(ins, fmOpenRead);
    if (f.GetSize() > (1 << 20)) fail(Why::BadIns);
    text.resize(std::size_t(f.GetSize()));
    if (!text.empty()) f.ReadBuffer(text.data(), int(text.size()));
  } catch (const Exception& e) {
    fail(Why::CannotOpen, ins.str() + (e.Reason.empty() ? "" : ": " + AnsiString::FromUtf8(e.Reason).str()));
  }
  const sound::InsFile parsed = sound::parse_ins(text);
  if (!parsed.ok) fail(Why::BadIns);
  musins& m = st.insts[std::size_t(a.n - 1)];
  reset_slot(m);
  load_pcm(st, host, a.n - 1, ExtractFilePath(ins) + AnsiString(trim(parsed.wav)));
  // The slot's loop is 32-bit: a loop line beyond that is a bad INS file, not a wrapped number.
  const auto fits = [](std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
  if (!fits(parsed.first) || !fits(parsed.last)) fail(Why::BadIns);
  if (parsed.first == -1 || parsed.last == -1) {
    m.loopstart = m.loopend = m.mlength - 1;
  } else {
    m.loopstart = std::int32_t(parsed.first);
    m.loopend = std::int32_t(parsed.last);
  }
}

void load_wav(RunState& st, Host& host, const std::string& args) {
  const Numbered a = numbered(args);
  if (a.n < 1) {
    host.warn(846, 828);
    fail(Why::InstrumentRange, std::to_string(kMaxInstruments));
  }
  AnsiString name(file_name(a.rest));
  if (name.Pos("/") == 0) name = AnsiString(st.program_folder) + name;
  grow(st, a.n);
  reset_slot(st.insts[std::size_t(a.n - 1)]);
  load_pcm(st, host, a.n - 1, name);
}

// The slot a generator or C fills, grown and reset; null after the box when the text after the
// instrument number holds no comma: then nothing is loaded and the run goes on.
musins* slot_to_fill(RunState& st, Host& host, const Numbered& a, int box) {
  if (a.n < 1) fail(Why::InstrumentRange, std::to_string(kMaxInstruments));
  musins& m = grow(st, a.n);
  reset_slot(m);
  // The text after the instrument number is the format list: without a comma in it ("LS 1" or
  // "LS 1,44100") it is no format at all.
  if (!a.has_comma || a.rest.find(',') == std::string::npos) {
    host.stop_box(box, 828);
    return nullptr;
  }
  return &m;
}

void load_wave(RunState& st, Host& host, const std::string& args, Wave w) {
  const Numbered a = numbered(args);
  musins* slot = slot_to_fill(st, host, a, 982);
  if (!slot) return;
  musins& m = *slot;
  Fields f(a.rest);
  // Each field must be a number of its kind; the failure names the field as written.
  const auto whole = [](const std::string& t, std::int32_t& v) { if (!parse_int(t, v)) fail(Why::BadNumber, t); };
  const auto decimal = [](const std::string& t, double& v) { if (!parse_decimal(t, v)) fail(Why::BadNumber, t); };
  std::int32_t rate = 0, bits = 0, chans = 0;
  whole(f.next(), rate);
  whole(f.next(), bits);
  whole(f.next(), chans);
  m.discrfreq = rate;
  m.bitspersample = bits;
  m.numchan = chans;
  if (!supported(rate, bits, chans)) fail(Why::BadFormat);
  double amp = 0, duty = 0;
  std::int32_t frames = 0;
  if (w == Wave::Sine) {
    decimal(f.rest(), amp);
  } else {
    decimal(f.next(), amp);
    if (w == Wave::Noise) {
      const std::string length = f.rest();
      if (!parse_time(length, rate, frames)) fail(Why::BadNumber, length);
      frames = std::max(frames, 1);
      if (frames > kMaxFrames / (chans * (bits / 8))) fail(Why::TooLong);
    } else {
      decimal(f.rest(), duty);
      duty = duty >= 0 ? std::min(duty, 1.0) : 0;
    }
  }
  if (w == Wave::Noise) m.autofade1 = m.autofade2 = 1.0 / rate;
  const std::int64_t p = w == Wave::Noise ? frames : rate / 110;
  const int full = bits == 8 ? 127 : 32767;
  const int lo = bits == 8 ? -128 : -32768, hi = bits == 8 ? 127 : 32767;
  host.progress(0);
  // A work file that cannot be written (a full disk) fails the line with the system's words.
  auto out = st.files->create(a.n - 1);
  const auto random = [] { return Random(); };
  std::vector<std::uint8_t> frame;
  for (std::int64_t i = 0; i < p; ++i) {
    const int v = std::clamp(wave_value(w, i, p, full, amp, duty, random), lo, hi);
    frame.clear();
    for (int c = 0; c < chans; ++c) {
      if (bits == 8) {
        frame.push_back(std::uint8_t(v + 128));
      } else {
        frame.push_back(std::uint8_t(v & 0xFF));
        frame.push_back(std::uint8_t((v >> 8) & 0xFF));
      }
    }
    out->WriteBuffer(frame.data(), int(frame.size()));
    twentieth(host, i, p);
  }
  finish_writing(*out);
  m.mlength = std::int32_t(p);
  m.length = std::int32_t(p * chans * (bits / 8));
  m.loopstart = 0;
  m.loopend = m.mlength - 1;
  m.autotransint = w == Wave::Noise ? 0 : 15.0;
  m.xpos = m.ypos = m.usepos = 0;
}

void load_text(RunState& st, Host& host, const std::string& args) {
  const Numbered a = numbered(args);
  musins* slot = slot_to_fill(st, host, a, 848);
  if (!slot) return;
  musins& m = *slot;
  const sound::SoundArray arr = sound::parse_sound_array(a.rest);
  if (!arr.header_ok) fail(Why::BadFormat);
  m.discrfreq = arr.rate;
  m.bitspersample = arr.bits;
  m.numchan = arr.chans;
  if (!arr.supported) fail(Why::BadFormat);
  host.progress(0);
  auto out = st.files->create(a.n - 1);
  if (!arr.bytes.empty()) out->WriteBuffer(arr.bytes.data(), int(arr.bytes.size()));
  finish_writing(*out);
  host.progress(1000);
  host.pump();
  if (arr.bad_pair) host.stop_box(829, 828);
  m.length = std::int32_t(arr.bytes.size());
  m.mlength = m.length / (m.numchan * (m.bitspersample / 8));
  m.loopstart = 0;
  m.loopend = m.mlength - 1;
  m.xpos = m.ypos = m.usepos = 0;
}

}  // namespace

bool load_wav_instrument(TStream& in, RunState& st, int slot, Host& host, Reason& reason) {
  try {
    load_pcm_stream(in, st, host, slot);
  } catch (const LineError& e) {
    reason = e.reason;
    return false;
  }
  return true;
}

bool instrument_command(InstrumentCommand c, const std::string& line, RunState& st, SoundTarget& sound, Host& host,
                        Reason& reason) {
  const std::size_t word = line.find(' ');
  const std::string args = trim(std::string_view(line).substr(word == std::string::npos ? line.size() : word));
  try {
    switch (c) {
      case InstrumentCommand::L: load_ins(st, host, args); break;
      case InstrumentCommand::LW: load_wav(st, host, args); break;
      case InstrumentCommand::LS: load_wave(st, host, args, Wave::Sine); break;
      case InstrumentCommand::LR: load_wave(st, host, args, Wave::Rectangle); break;
      case InstrumentCommand::LT: load_wave(st, host, args, Wave::Triangle); break;
      case InstrumentCommand::LN: load_wave(st, host, args, Wave::Noise); break;
      case InstrumentCommand::C: load_text(st, host, args); break;
      case InstrumentCommand::P: place(Placement::P, args, st, sound, host); break;
      case InstrumentCommand::PL: place(Placement::PL, args, st, sound, host); break;
      case InstrumentCommand::PR: place(Placement::PR, args, st, sound, host); break;
    }
  } catch (const LineError& e) {
    reason = e.reason;
    return false;
  } catch (const PlacementError& e) {
    reason = e.reason;
    return false;
  }
  return true;
}

}  // namespace wbr
