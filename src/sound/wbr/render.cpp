// src/sound/wbr/render.cpp: P, PL and PR: the note's values, then the echo passes mixed into
// the sound through one template over the sample stores, so memory and file give the same bytes.
#include "sound/wbr/render.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/streams.h"
#include "platform/sysutils.h"
#include "sound/editing/edit_kernels.h"
#include "sound/wbr/fields.h"
#include "sound/wbr/instruments.h"

namespace wbr {

namespace {

[[noreturn]] void fail(Why why, std::string arg = {}) { throw PlacementError{{why, std::move(arg)}}; }

std::int32_t int_arg(const std::string& f) {
  std::int32_t v = 0;
  if (!parse_int(f, v)) fail(Why::BadNumber, f);
  return v;
}

// Start and length of a placement: seconds with "S" are truncated toward zero.
std::int64_t frames_arg(const std::string& f, int rate) {
  if (f.empty() || f.back() != 'S') return int_arg(f);
  double s = 0;
  if (!parse_seconds(f, s)) fail(Why::BadNumber, f);
  const double v = std::trunc(s * rate);
  if (!(std::fabs(v) < 9.0e15)) fail(Why::OutOfRange);
  return std::int64_t(v);
}

double spread() { return 2 * Random() - 1; }

// Frames this far from the sound lie outside every sound; starts and fade lengths are held
// inside it before they become integers.
constexpr double kFar = 9007199254740992.0;   // 2^53
// An echo pass's level in percent is held below this, where a sample of 1 already spans the
// whole 16-bit range; the integer level arithmetic then stays inside 64 bits.
constexpr std::int64_t kMaxEchoLevel = 100 * 65536;

// Trunc of x held inside +-limit first, NaN as 0: past the limit the result is the same where
// it is used (a clipped sample, a frame outside the sound), and the conversion stays defined.
std::int64_t trunc_within(double x, double limit) {
  if (std::isnan(x)) return 0;
  return std::int64_t(std::trunc(std::clamp(x, -limit, limit)));
}

// Trunc(frames x k) of one part of a note; an empty part stays empty whatever k is.
double scaled(double frames, double k) { return frames == 0 ? 0 : std::trunc(frames * k); }

void stopped() { fail(Why::Stopped); }

// Everything the frame loop needs.
struct Note {
  Placement kind = Placement::P;
  int dstchan = 0;
  std::int64_t plstart = 0, pllen = 0, nlength = 0;
  double volamp = 1, mvc = 0;
  double echo_step = 0;   // frames between the starts of two passes (sign only is used)
  std::int64_t lenbef = 0, lenmid = 0, repco = 1;
  std::int64_t hvostlen = 0, golovlen = 0;
  Ear left, right;
  int minc = -127, maxc = 127;
  int rate = 1;
};

// Instrument value at a fractional frame: floor of the line between the frames around it.
template <class I>
int inst_at(const I& in, int ch, double pos) {
  if (!(std::fabs(pos) < kFar)) return 0;   // far outside the instrument's frames
  const double x1 = std::floor(pos), x2 = std::ceil(pos);
  const int y1 = in.get(ch, std::int64_t(x1));
  if (x1 == x2) return y1;
  const int y2 = in.get(ch, std::int64_t(x2));
  return int(std::floor(double(y2 - y1) / (x2 - x1) * (pos - x1) + y1));
}

template <class S, class I>
void render(S& snd, const I& in, const musins& m, Note& n, int sound_chans, std::int64_t frames, Host& host) {
  const std::int64_t plst = n.plstart;
  std::int64_t fadeamp = 100;
  const bool mono_inst = m.numchan == 1;
  const bool left_on = n.dstchan < 2;
  const bool right_on = (n.dstchan == 0 || n.dstchan == 2) && sound_chans == 2;
  if (!left_on && !right_on) return;
  const std::int64_t near_shift = std::min(left_on ? n.left.shift : n.right.shift, right_on ? n.right.shift : n.left.shift);
  const std::int64_t far_shift = std::max(left_on ? n.left.shift : n.right.shift, right_on ? n.right.shift : n.left.shift);
  const double loop_end = double(n.lenbef) + double(n.lenmid) * double(n.repco);
  for (std::int64_t k = 1; k <= m.repeats; ++k) {
    if (host.poll()) stopped();
    if (n.kind == Placement::P) {
      const double steps = double(k - 1) * (double(m.echoanch) * m.mlength + double(m.echooffs));
      n.plstart = plst + trunc_within(steps / m.discrfreq * n.rate, kFar);
    } else {
      n.plstart = plst + trunc_within((double(m.echooffs) / m.discrfreq * n.rate + double(m.echoanch) * double(n.nlength)) *
                                          double(k - 1), kFar);
    }
    // Only the frames that land inside the sound are rendered: the others are never written.
    std::int64_t lo = n.nlength, hi = 0;
    auto inside = [&](std::int64_t shift) {
      const std::int64_t first = n.plstart + shift;
      lo = std::min(lo, std::clamp<std::int64_t>(-first, 0, n.nlength));
      hi = std::max(hi, std::clamp<std::int64_t>(frames - first, 0, n.nlength));
    };
    if (left_on) inside(n.left.shift);
    if (right_on) inside(n.right.shift);
    for (std::int64_t j = lo; j < hi; ++j) {
      if (mono_inst && std::trunc(double(j - 1) / n.nlength * 20) != std::trunc(double(j) / n.nlength * 20)) {
        host.progress(int(std::trunc(double(j) / n.nlength * 1000)));
        host.pump();
        if (host.stop_requested()) stopped();
      } else if (host.poll()) {   // two-channel instruments and long twentieths let events through too
        stopped();
      }
      double pos = double(j) * n.mvc;
      if (n.kind != Placement::P) {
        const double t = std::trunc(pos);
        if (t < double(n.lenbef)) {
        } else if (t < loop_end) {
          const double q = (pos - double(n.lenbef)) / double(n.lenmid);
          pos = (q - std::trunc(q)) * double(n.lenmid) + double(n.lenbef);
        } else {
          pos = pos - double(n.repco - 1) * double(n.lenmid);
        }
      }
      auto level = [&](int ch) {
        // Trunc(a / b * c) in exact integers: in floating point 29 / 100 * 100 truncates to 28.
        const int v = inst_at(in, ch, pos);
        std::int64_t g = std::int64_t(v) * fadeamp / 100;
        if (m.autofade2 > 0) {
          if (n.pllen - n.hvostlen < j && j < n.pllen) g = g * (n.pllen - j) / n.hvostlen;
          else if (j >= n.pllen) g = 0;
        }
        if (m.autofade1 > 0) {
          if (j < n.golovlen && j < n.pllen) g = g * j / n.golovlen;
          else if (j >= n.pllen) g = 0;
        }
        return g;
      };
      auto mix = [&](int ch, std::int64_t t, double pan, double amp, std::int64_t g) {
        // Any sum past +-2^20 clips the same way, so the product is held there before it is converted.
        std::int64_t v = snd.get(ch, t) + trunc_within(m.amplitude * pan * n.volamp * double(g) * amp, 1 << 20);
        if (v > n.maxc) v = n.maxc;
        if (v < n.minc) v = n.minc;
        snd.set(ch, t, int(v));
      };
      const std::int64_t g1 = level(1);
      if (left_on) mix(1, j + n.plstart + n.left.shift, m.panleft, n.left.amp, g1);
      if (right_on) mix(2, j + n.plstart + n.right.shift, m.panright, n.right.amp, mono_inst ? g1 : level(2));
    }
    fadeamp = std::clamp<std::int64_t>(fadeamp - m.fading, 0, kMaxEchoLevel);
    // Passes move one way: once one lies wholly past the sound on that side, so do the rest.
    if (n.echo_step >= 0 && n.plstart + near_shift >= frames) break;
    if (n.echo_step <= 0 && n.plstart + n.nlength + far_shift <= 0) break;
  }
}

// The sound store: the memory copy directly, the file through its cache.
template <class I>
void render_into(SoundTarget& sound, const I& in, const musins& m, Note& n, const SoundFormat& f, Host& host) {
  const int bytes = f.bits / 8;
  const std::int64_t frames = sound.stream()->GetSize() / (f.chans * bytes);
  if (auto* mem = dynamic_cast<TMemoryStream*>(sound.stream())) {
    sound::BufferSamples s(mem->Memory(), mem->GetSize(), f.chans, bytes);
    render(s, in, m, n, f.chans, frames, host);
  } else {
    sound::StreamSamples s(*sound.stream(), f.chans, bytes);
    render(s, in, m, n, f.chans, frames, host);
  }
}

}  // namespace

Ear ear(bool left, std::int32_t x, std::int32_t y, int rate) {
  const std::int64_t dx = std::int64_t(x) + (left ? 90 : -90);
  // Each square fits 63 bits, their sum only 64: signed, the far corners came out negative.
  const std::uint64_t sq = std::uint64_t(dx * dx) + std::uint64_t(std::int64_t(y) * y);
  const double path = std::sqrt(double(sq));
  Ear e;
  e.shift = std::int64_t(std::trunc(double(rate) / 330000 * path));
  if (path == 0) return e;
  const double a = std::asin(double(y) / path);
  const double ug = dx >= 0 ? a : std::numbers::pi - a;
  const double facing = left ? 8 * std::numbers::pi / 9 : std::numbers::pi / 9;
  e.amp = (((std::cos(ug - facing) + 1) / 2 + 0.25) * 4 / 5) / std::pow(2.0, path / 100000);
  return e;
}

void place(Placement kind, const std::string& args, RunState& st, SoundTarget& sound, Host& host) {
  const SoundFormat& f = st.sound;
  Fields fields(args);
  const std::int32_t instnum = int_arg(fields.next());
  Note n;
  n.kind = kind;
  n.rate = f.rate;
  n.dstchan = int_arg(fields.next());
  const std::int64_t start = frames_arg(fields.next(), f.rate);
  std::int64_t length = 0;
  if (kind == Placement::PL) length = frames_arg(fields.next(), f.rate);
  if (kind == Placement::PR) length = int_arg(fields.next());
  double transp = 0;
  const std::string transp_text = fields.rest();
  if (!parse_decimal(transp_text, transp)) fail(Why::BadNumber, transp_text);
  if (instnum < 1 || std::size_t(instnum) > st.insts.size()) fail(Why::NoInstrument, std::to_string(instnum));
  const musins& m = st.insts[std::size_t(instnum - 1)];
  if (m.discrfreq < 1 || (m.numchan != 1 && m.numchan != 2) || (m.bitspersample != 8 && m.bitspersample != 16))
    fail(Why::NoInstrument, std::to_string(instnum));
  if (f.rate < 1 || (f.bits != 8 && f.bits != 16) || (f.chans != 1 && f.chans != 2)) fail(Why::BadFormat);

  // The random draws come in a fixed order: start, (PL) length, pitch, level.
  const double r_start = spread();
  double plstart = double(start + st.globalof) + std::trunc(r_start * m.humtime / m.discrfreq * f.rate);
  n.plstart = trunc_within(plstart / st.globalspd, kFar);
  if (kind == Placement::PL) {
    const double r_len = spread();
    const double len = double(length) + std::trunc(r_len * m.humtime / m.discrfreq * f.rate);
    n.pllen = trunc_within(len / st.globalspd, kFar);
    if (n.pllen > kMaxFrames) fail(Why::TooLong);
  } else if (kind == Placement::PR) {
    n.pllen = length;
  }
  double transpon = transp + m.autotrans + m.autotransint;
  transpon = spread() * m.humtone + transpon;
  n.volamp = spread() * m.humamp + 1;
  if (m.usepos) {
    n.left = ear(true, m.xpos, m.ypos, f.rate);
    n.right = ear(false, m.xpos, m.ypos, f.rate);
  }
  n.minc = f.bits == 8 ? st.min8 : st.min16;
  n.maxc = f.bits == 8 ? st.max8 : st.max16;

  const double k = double(f.rate) / (std::pow(2.0, transpon / 12) * m.discrfreq);
  double length_frames = 0;   // nlength before it becomes an integer
  if (kind == Placement::P) {
    length_frames = scaled(m.mlength, k);
  } else {
    n.lenbef = m.loopstart;
    n.lenmid = std::int64_t(m.loopend) - m.loopstart + 1;
    const std::int64_t lenaft = std::int64_t(m.mlength) - m.loopend - 1;
    double repco = double(n.pllen);
    if (kind == Placement::PL)
      repco = n.lenmid == 0 ? 1 : std::ceil((double(n.pllen) / k - double(n.lenbef) - double(lenaft)) / double(n.lenmid));
    n.repco = std::isnan(repco) ? 1 : std::int64_t(std::clamp(repco, 1.0, kFar));
    length_frames = scaled(double(n.lenbef), k) + scaled(double(n.repco) * double(n.lenmid), k) + scaled(double(lenaft), k);
  }
  // A note longer than any sound (an extreme transposition, a huge repeat count or loop) is
  // refused: the part past the sound would only be counted through.
  if (!(length_frames <= double(kMaxFrames))) fail(Why::TooLong);
  n.nlength = trunc_within(length_frames, kFar);
  if (kind == Placement::P) {
    n.pllen = n.nlength;
    n.mvc = n.nlength > 0 ? double(m.mlength) / double(n.nlength) : 0;
    n.echo_step = double(m.echoanch) * m.mlength + double(m.echooffs);
  } else {
    if (kind == Placement::PR) n.pllen = n.nlength;
    n.mvc = 1 / k;
    n.echo_step = double(m.echooffs) / m.discrfreq * f.rate + double(m.echoanch) * double(n.nlength);
  }
  const auto fade = [&f](double seconds) {
    return seconds > 0 ? std::int64_t(std::clamp(std::floor(f.rate * seconds), 0.0, kFar)) : 0;
  };
  n.hvostlen = fade(m.autofade2);
  n.golovlen = fade(m.autofade1);
  if (n.nlength <= 0 || !std::isfinite(n.mvc)) return;
  // Every pass writes at most the sound's frames; all of them together no more than a sound holds.
  const std::int64_t sound_frames = sound.stream()->GetSize() / (f.chans * (f.bits / 8));
  const double per_pass = double(std::max<std::int64_t>(1, std::min(n.nlength, sound_frames)));
  if (double(m.repeats) * per_pass > double(kMaxFrames)) fail(Why::TooLong);

  std::unique_ptr<TStream> data = st.files->open(instnum - 1, st.usememinst);
  if (!data) fail(Why::NoInstrument, std::to_string(instnum));
  host.progress(0);
  const int ib = m.bitspersample / 8;
  if (auto* mem = dynamic_cast<TMemoryStream*>(data.get())) {
    const sound::BufferSamples in(mem->Memory(), mem->GetSize(), m.numchan, ib);
    render_into(sound, in, m, n, f, host);
  } else {
    const sound::StreamSamples in(*data, m.numchan, ib);
    render_into(sound, in, m, n, f, host);
  }
}

}  // namespace wbr
