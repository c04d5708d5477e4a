// src/sound/wbr/interpreter.h: the WBR program interpreter without a window: program lines and
// the run's sound in, the changed sound and a result (done, or the failing line) out. The
// window adds the caret, the boxes, the labels and the message pump through a Host.
#pragma once
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/progress.h"
#include "platform/base/ansistring.h"
#include "sound/store/unit31.h"

class TStream;
class TMemoryStream;
class TFileStream;

namespace wbr {

// The command words in the order of their help texts; the colouring uses the same table.
inline constexpr const char* kReswords[25] = {"n",  "c",  "l",  "lw", "ls", "lr", "lt", "ln", "sl",
                                              "p",  "pl", "pr", "x",  "g",  "sa", "so", "ss", "st",
                                              "sf", "se", "sh", "sp", "ip", "call", "ret"};

// A CALL chain deeper than this fails its line instead of eating all memory.
inline constexpr std::size_t kMaxCallDepth = 10000;

// Instrument numbers run from 1 to this, so that the slots of a run stay a few megabytes.
inline constexpr std::int32_t kMaxInstruments = 65536;

// The most frames a sound or an instrument can hold: their byte lengths are 32-bit numbers.
// Longer notes, instruments and echo chains are refused with the line's error.
inline constexpr std::int64_t kMaxFrames = std::numeric_limits<std::int32_t>::max();

// Format and size of the run's sound.
struct SoundFormat {
  std::int32_t rate = 0, bits = 0, chans = 0;
  std::int32_t datalen = 0;    // bytes
  std::int32_t datamlen = 0;   // frames
};

// The sound a run reads and writes: a memory copy or the work file itself.
class SoundTarget {
public:
  virtual ~SoundTarget() = default;
  virtual TStream* stream() = 0;
  // Makes count bytes of value the new sound, reporting progress after every block of bounded
  // size (a progress that throws stops it). On failure it throws and the old sound stays.
  virtual void replace(std::int64_t count, std::uint8_t value, const core::ProgressFn& progress) = 0;
};

class MemorySound : public SoundTarget {
public:
  MemorySound();
  ~MemorySound() override;
  TStream* stream() override;
  TMemoryStream& memory() { return *m_mem; }
  void replace(std::int64_t count, std::uint8_t value, const core::ProgressFn& progress) override;
  // False while the sound is surely as it was loaded (the stream never handed out, nothing
  // replaced): then it need not be written back.
  bool changed() const { return m_changed; }
private:
  std::unique_ptr<TMemoryStream> m_mem;
  bool m_changed = false;
};

// The sound as a file, written in blocks of 131 072 bytes. A new sound is written beside the
// file (side_path) and put in its place when whole, so a full disk keeps the old one.
class FileSound : public SoundTarget {
public:
  // Opens path for reading and writing; EFOpenError when it cannot.
  FileSound(const AnsiString& path, const AnsiString& side_path);
  ~FileSound() override;
  TStream* stream() override;
  void replace(std::int64_t count, std::uint8_t value, const core::ProgressFn& progress) override;
  void close();   // writes back and closes; stream() is null afterwards
private:
  AnsiString m_path, m_side;
  std::unique_ptr<TFileStream> m_file;
};

// Commands carried out by the instrument and placement code (instruments.h).
enum class InstrumentCommand { L, LW, LS, LR, LT, LN, C, P, PL, PR };

class InstrumentFiles;

// The state of one run; nothing of it outlives the run.
struct RunState {
  SoundFormat sound;
  std::int32_t globalof = 0;   // frames added to every placement start
  double globalspd = 1.0;      // placement starts are divided by it
  std::int32_t max8 = 127, min8 = -127, max16 = 32767, min16 = -32767;
  std::vector<musins> insts;   // instrument n lives in insts[n - 1]
  InstrumentFiles* files = nullptr;   // the slots' samples; a run without one keeps them in memory
  bool usememinst = true;             // a note reads its instrument's samples into memory first
  std::string program_folder;         // folder of the program file ('/' at the end), or empty
  std::vector<std::string> labels;
  std::vector<std::int32_t> labeladr;
  std::vector<std::int32_t> stackadr;
};

// What a run asks of its surroundings.
class Host {
public:
  virtual ~Host() = default;
  // The program, read again before every line.
  virtual int line_count() = 0;
  virtual std::string line(int index) = 0;
  // Before each line: progress, the shown line, the message pump.
  virtual void line_starting(int) {}
  // CALL, RET and N let messages run.
  virtual void pump() {}
  // The user asked to stop: the current line fails.
  virtual bool stop_requested() { return false; }
  // Boxes some commands show (text and caption ids): an exclamation before the line fails, a
  // stop box of the loaders.
  virtual void warn(int, int) {}
  virtual void stop_box(int, int) {}
  // N made a new sound of this format.
  virtual void new_sound(const SoundFormat&) {}
  // N's progress while it writes, 0..1000.
  virtual void progress(int) {}

  // Called at every step of a long loop (a note's frames, a loader's frames): lets messages run
  // at least every poll_ms milliseconds; true when the user asked to stop.
  bool poll();
  int poll_ms = 50;

private:
  std::uint32_t m_polls = 0;
  std::chrono::steady_clock::time_point m_last_pump{};
};

// Why a line failed. The window words it in the user's language (one text a value, in this
// order); arg fills the text's %1. Count ends the list.
enum class Why {
  None, Stopped, BadNumber, UnknownCommand, NoLabel, RetWithoutCall, CallTooDeep, JumpNotForward,
  OutOfRange, SpeedNotPositive, SecondsWanted, BadFormat, NegativeLength, TooLong, NoInstrument,
  InstrumentRange, NotPcmWav, DamagedWav, CannotOpen, BadIns, OutOfMemory, System, Count
};
struct Reason {
  Why why = Why::None;
  std::string arg;   // the value written (a number, a label), a file, or the system's words
  bool operator==(const Reason&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Reason& r);   // for logs and test messages

struct RunResult {
  bool failed = false;
  int line = -1;   // 0-based failing line
  Reason reason;
};

// Runs the program from its first line to its last, X, or the first failing line. Every change
// made before a failing line stays in sound and state.
RunResult run_program(Host& host, SoundTarget& sound, RunState& state);

// Host of a program given as lines, with nothing to show: for tools and tests.
class LinesHost : public Host {
public:
  explicit LinesHost(std::vector<std::string> lines) : m_lines(std::move(lines)) {}
  int line_count() override { return int(m_lines.size()); }
  std::string line(int index) override { return m_lines[std::size_t(index)]; }
  void warn(int text, int) override { warnings.push_back(text); }
  std::vector<int> warnings;
private:
  std::vector<std::string> m_lines;
};

}  // namespace wbr
