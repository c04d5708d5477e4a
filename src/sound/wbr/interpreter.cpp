// src/sound/wbr/interpreter.cpp: the two passes of a WBR run and the commands of the language
// itself (flow, globals, instrument parameters, N).
#include "sound/wbr/interpreter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <ostream>

#include "sound/wbr/fields.h"
#include "sound/wbr/instruments.h"

namespace wbr {

namespace {

// The error of the line: ends pass 2 with the reason.
struct LineError {
  Reason reason;
};

// Unwinds to the catch in Runner::run, which adds the line index; commands therefore need no error
// returns of their own.
[[noreturn]] void fail(Why why, std::string arg = {}) { throw LineError{{why, std::move(arg)}}; }

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A field that must be a number; the failure names it as written.
std::int32_t int_field(const std::string& f) {
  std::int32_t v = 0;
  if (!parse_int(f, v)) fail(Why::BadNumber, f);
  return v;
}

double decimal_field(const std::string& f) {
  double v = 0;
  if (!parse_decimal(f, v)) fail(Why::BadNumber, f);
  return v;
}

std::int32_t time_field(const std::string& f, std::int32_t rate) {
  std::int32_t v = 0;
  if (!parse_time(f, rate, v)) fail(Why::BadNumber, f);
  return v;
}

// One run over the host's lines. run() owns the line index and passes it to execute(), which alone
// moves it past a command; failures travel as exceptions back to run(). The state is changed in
// place, so what earlier lines did remains after a failed one.
class Runner {
public:
  Runner(Host& host, SoundTarget& sound, RunState& state) : m_host(host), m_sound(sound), m_st(state) {}

  RunResult run() {
    RunResult result;
    // Declared outside the try so that the handlers can report the line that failed.
    int i = 0;
    try {
      // Must come before the first command, since CALL may name a label further down.
      collect_labels();
      while (i < m_host.line_count()) {
        m_host.line_starting(i);
        if (m_host.stop_requested()) fail(Why::Stopped);
        const std::string t = trim(m_host.line(i));
        // Skipped lines still pass line_starting and the stop check above.
        if (t.empty() || first_colon_is_last(t)) {
          ++i;
          continue;
        }
        if (!execute(t, i)) break;
      }
    } catch (const LineError& e) {
      // LineError has no base class, so it needs its own handler; bad_alloc must be caught before
      // std::exception, from which it derives.
      result = {true, i, e.reason};
    } catch (const Exception& e) {
      // The system's words when the failure has them, else the class library's message.
      result = {true, i, {Why::System, e.Reason.empty() ? e.Message.str() : AnsiString::FromUtf8(e.Reason).str()}};
    } catch (const std::bad_alloc&) {
      result = {true, i, {Why::OutOfMemory, {}}};
    } catch (const std::exception& e) {
      result = {true, i, {Why::System, AnsiString::FromUtf8(e.what()).str()}};
    }
    return result;
  }

private:
  // Fills two parallel lists, name and line index, in program order. Names keep the case they were
  // written in. With duplicates both are stored, and call() finds the first.
  void collect_labels() {
    const int count = m_host.line_count();
    for (int k = 0; k < count; ++k) {
      const std::string t = trim(m_host.line(k));
      if (!is_label_line(t)) continue;
      m_st.labels.push_back(label_name(t));
      m_st.labeladr.push_back(k);
    }
  }

  // Numbers in the program count from 1. Only slots already grown by a loader are accepted. The
  // reference is for the current command only, as a later load may resize the vector and move the
  // slots.
  musins& slot(const std::string& field) {
    const std::int32_t n = int_field(field);
    if (n < 1 || std::size_t(n) > m_st.insts.size()) fail(Why::NoInstrument, std::to_string(n));
    return m_st.insts[std::size_t(n - 1)];
  }

  // Turns the false result of instrument_command back into the exception that run() expects.
  void instrument(InstrumentCommand c, const std::string& u) {
    Reason reason;
    if (!instrument_command(c, u, m_st, m_sound, m_host, reason)) throw LineError{reason};
  }

  // One command; i moves to the next line to run. false: X ended the run.
  bool execute(const std::string& t, int& i) {
    // Commands are matched in upper case, but CALL takes its label from t, because label names are
    // compared with their case kept.
    const std::string u = upper(t);
    // word is the length of the command with its blank. Fields copies the text, so the trimmed
    // temporary may go away.
    auto args = [&u](std::size_t word) { return Fields(trim(std::string_view(u).substr(word))); };
    if (starts_with(u, "CALL ")) {
      call(trim(std::string_view(t).substr(5)), i);
      return true;
    }
    if (u == "RET") {
      if (m_st.stackadr.empty()) fail(Why::RetWithoutCall);
      i = m_st.stackadr.back();
      m_st.stackadr.pop_back();
      m_host.pump();
      return true;
    }
    if (starts_with(u, "G ")) {
      const std::int32_t k = int_field(args(2).rest());
      // k counts lines from 1 and i from 0. On the fifth line (i = 4) "G 5" is refused and "G 6"
      // goes to i = 5. The 64-bit subtraction keeps the lowest k from overflowing. A target past
      // the last line simply ends the loop in run().
      if (std::int64_t(k) - 1 <= i) {
        m_host.warn(844, 845);
        fail(Why::JumpNotForward);
      }
      i = k - 1;
      return true;
    }
    using IC = InstrumentCommand;
    if (starts_with(u, "L ")) {
      instrument(IC::L, u);
    } else if (starts_with(u, "LW ")) {
      instrument(IC::LW, u);
    } else if (starts_with(u, "LS ")) {
      instrument(IC::LS, u);
    } else if (starts_with(u, "LR ")) {
      instrument(IC::LR, u);
    } else if (starts_with(u, "LT ")) {
      instrument(IC::LT, u);
    } else if (starts_with(u, "LN ")) {
      instrument(IC::LN, u);
    } else if (starts_with(u, "SL ")) {
      Fields f = args(3);
      musins& m = slot(f.next());
      // Both ends are read before either is stored, so a bad second field leaves the loop as it
      // was. Times count in frames at the instrument's own rate.
      std::int32_t a = time_field(f.next(), m.discrfreq);
      std::int32_t b = time_field(f.rest(), m.discrfreq);
      m.loopstart = a < 0 ? m.mlength : a;
      m.loopend = b < 0 ? m.mlength : b;
    } else if (starts_with(u, "SP ")) {
      Fields f = args(3);
      musins& m = slot(f.next());
      const double l = decimal_field(f.next());
      const double r = decimal_field(f.rest());
      m.panleft = l;
      m.panright = r;
    } else if (starts_with(u, "SA ")) {
      Fields f = args(3);
      musins& m = slot(f.next());
      m.amplitude = decimal_field(f.rest());
    } else if (starts_with(u, "SO ")) {
      Fields f = args(3);
      // The offset is a position in the sound, so seconds convert at the sound's rate and not an
      // instrument's.
      const std::int32_t v = time_field(f.next(), m_st.sound.rate);
      const std::int32_t rel = int_field(f.rest());
      // A nonzero second field moves the offset instead of setting it: at rate 44100 with the
      // offset at 44100, "SO 1S,1" gives 88200. The sum is 64-bit so that the range test sees the
      // true value.
      const std::int64_t now = rel == 0 ? v : std::int64_t(m_st.globalof) + v;
      if (now < std::numeric_limits<std::int32_t>::min() || now > std::numeric_limits<std::int32_t>::max())
        fail(Why::OutOfRange);
      m_st.globalof = std::int32_t(now);
    } else if (starts_with(u, "SS ")) {
      const double v = decimal_field(args(3).rest());
      if (!(v > 0)) fail(Why::SpeedNotPositive);   // placements divide by it
      m_st.globalspd = v;
    } else if (starts_with(u, "ST ")) {
      Fields f = args(3);
      musins& m = slot(f.next());
      m.autotrans = decimal_field(f.rest());
    } else if (starts_with(u, "SF ")) {
      Fields f = args(3);
      musins& m = slot(f.next());
      double s = 0;
      // Fades are kept in seconds, so a number without the S suffix is refused rather than taken
      // as frames.
      if (!parse_seconds(f.next(), s)) fail(Why::SecondsWanted);
      m.autofade1 = s;
      if (!parse_seconds(f.rest(), s)) fail(Why::SecondsWanted);
      m.autofade2 = s;
    } else if (starts_with(u, "SE ")) {
      Fields f = args(3);
      musins& m = slot(f.next());
      const std::int32_t rep = int_field(f.next());
      const std::int32_t anch = int_field(f.next());
      const std::int32_t offs = time_field(f.next(), m.discrfreq);
      const std::int32_t fad = int_field(f.rest());
      // Counts below 1 become 1, the value reset_slot gives; the anchor is likewise held to 0 or
      // 1, so 5 is stored as 1.
      m.repeats = std::max(rep, 1);
      m.echoanch = std::clamp(anch, 0, 1);
      m.echooffs = offs;
      m.fading = fad;
    } else if (starts_with(u, "SH ")) {
      Fields f = args(3);
      musins& m = slot(f.next());
      const std::int32_t time = time_field(f.next(), m.discrfreq);
      const double tone = decimal_field(f.next());
      const double amp = decimal_field(f.rest());
      m.humtime = time;
      m.humtone = tone;
      m.humamp = amp;
    } else if (starts_with(u, "IP ")) {
      Fields f = args(3);
      musins& m = slot(f.next());
      const std::int32_t x = int_field(f.next());
      const std::int32_t y = int_field(f.rest());
      m.xpos = x;
      m.ypos = y;
      // Loading the slot again sets this back to 0, so IP has to follow the load it is meant for.
      m.usepos = 1;
    } else if (starts_with(u, "C ")) {
      instrument(IC::C, u);
    } else if (starts_with(u, "P ")) {
      instrument(IC::P, u);
    } else if (starts_with(u, "PL ")) {
      instrument(IC::PL, u);
    } else if (starts_with(u, "PR ")) {
      instrument(IC::PR, u);
    } else if (u == "X") {
      return false;
    } else if (starts_with(u, "//")) {
      // a comment
    } else if (starts_with(u, "N ")) {
      new_sound(args(2));
    } else {
      fail(Why::UnknownCommand);
    }
    // CALL, RET and G return earlier because they set i themselves; adding 1 there would skip
    // their target.
    ++i;
    return true;
  }

  void call(const std::string& name, int& i) {
    const auto it = std::find(m_st.labels.begin(), m_st.labels.end(), name);
    if (it == m_st.labels.end()) fail(Why::NoLabel, name);
    // Stops a routine that keeps calling itself with an error instead of letting the stack grow
    // without end.
    if (m_st.stackadr.size() >= kMaxCallDepth) fail(Why::CallTooDeep);
    // The line after the CALL, where RET resumes. It is pushed only once the label and depth are
    // accepted.
    m_st.stackadr.push_back(i + 1);
    m_host.pump();
    i = m_st.labeladr[std::size_t(it - m_st.labels.begin())];
  }

  // N: every value is checked before the sound changes.
  void new_sound(Fields f) {
    const std::int32_t rate = int_field(f.next());
    const std::int32_t bits = int_field(f.next());
    const std::int32_t chans = int_field(f.next());
    const std::string len = f.rest();
    // Also keeps the divisor of the frame count below from being zero.
    if (rate < 1 || (bits != 8 && bits != 16) || (chans != 1 && chans != 2)) fail(Why::BadFormat);
    const std::int64_t bytes_per = bits / 8;
    std::int64_t count = 0;
    if (!len.empty() && len.back() == 'S') {
      double seconds = 0;
      if (!parse_seconds(len, seconds)) fail(Why::BadNumber, len);
      if (seconds < 0) fail(Why::NegativeLength);
      // Counts samples over all channels: 1.5S at 44100 in stereo is 132300 samples, at 16 bits
      // 264600 bytes and 66150 frames. The limit is tested while still a double, since converting
      // an oversized value to an integer is undefined.
      const double samples = std::floor(double(rate) * seconds * double(chans));
      if (samples > double(std::numeric_limits<std::int32_t>::max())) fail(Why::TooLong);
      count = std::int64_t(samples) * bytes_per;
    } else {
      const std::int32_t frames = int_field(len);
      if (frames < 0) fail(Why::NegativeLength);
      // Widened before multiplying, so a large frame count reaches the test below without
      // overflowing.
      count = std::int64_t(chans) * frames * bytes_per;
    }
    if (count > std::numeric_limits<std::int32_t>::max()) fail(Why::TooLong);
    m_host.pump();
    if (m_host.stop_requested()) fail(Why::Stopped);
    // The new sound comes in blocks: the strip moves at each twentieth, and Escape is heard
    // after every block, so a long N stops at once and the old sound stays whole.
    std::int64_t shown = -1;   // the twentieth on the strip
    // Silence is 128 in unsigned 8-bit samples and 0 in 16-bit ones. An exception thrown in the
    // callback is what breaks off the replacement.
    m_sound.replace(count, bits == 8 ? 128 : 0, [this, &shown](std::int64_t done, std::int64_t total) {
      // An empty sound counts as finished, so the strip goes to 20 * 50 = 1000 and nothing is
      // divided by zero.
      const std::int64_t twentieth = total > 0 ? done * 20 / total : 20;
      if (twentieth != shown) m_host.progress(int((shown = twentieth) * 50));
      m_host.pump();
      // After the last block a stop is left to the check in run() before the next line, so the
      // format stored below still gets to match the replaced sound.
      if (done < total && m_host.stop_requested()) fail(Why::Stopped);
    });
    SoundFormat s;
    s.rate = rate;
    s.bits = bits;
    s.chans = chans;
    s.datalen = std::int32_t(count);
    s.datamlen = std::int32_t(count / (bytes_per * chans));
    // Stored only once the samples are in place; later SO lines convert seconds with this rate.
    m_st.sound = s;
    m_host.new_sound(s);
    m_host.progress(1000);
    m_host.pump();
  }

  Host& m_host;
  SoundTarget& m_sound;
  RunState& m_st;
};

}  // namespace

std::ostream& operator<<(std::ostream& out, const Reason& r) {
  return out << "why " << int(r.why) << (r.arg.empty() ? "" : ": ") << r.arg;
}

bool Host::poll() {
  // The counter test keeps the call cheap inside sample loops; a stop can be reported only on a
  // 256th call that also finds poll_ms elapsed since the last pump.
  if ((++m_polls & 255) != 0) return false;   // the clock is read every 256 steps
  const auto now = std::chrono::steady_clock::now();
  if (now - m_last_pump < std::chrono::milliseconds(poll_ms)) return false;
  m_last_pump = now;
  pump();
  return stop_requested();
}

// Clears slots, labels and return addresses left by an earlier run. The sound format, offset and
// speed are not reset here, so the run starts from the values the caller passes in.
RunResult run_program(Host& host, SoundTarget& sound, RunState& state) {
  state.insts.clear();
  state.stackadr.clear();
  state.labels.clear();
  state.labeladr.clear();
  MemoryInstrumentFiles in_memory;
  if (!state.files) state.files = &in_memory;
  const RunResult result = Runner(host, sound, state).run();
  // Takes back the pointer to the local store before it is destroyed; a store supplied by the
  // caller stays set.
  if (state.files == &in_memory) state.files = nullptr;
  return result;
}

}  // namespace wbr
