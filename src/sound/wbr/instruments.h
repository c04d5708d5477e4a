// src/sound/wbr/instruments.h: the instruments of a WBR run: slots, their work files, the
// loaders (INS, WAV, generated waves, hexadecimal text) and the placement of notes (P, PL, PR).
// Pure code over streams: the run's Host shows the boxes and pumps messages.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sound/wbr/interpreter.h"

class TStream;

namespace wbr {

// Where the samples of the slots are kept during a run ("wavedata<k>.tmp" for slot k).
class InstrumentFiles {
public:
  virtual ~InstrumentFiles() = default;
  // A new empty file for slot k, replacing an older one; throws when it cannot be made.
  virtual std::unique_ptr<TStream> create(int slot) = 0;
  // The slot's samples for reading, the whole file in memory or the file itself; null when the
  // slot has none.
  virtual std::unique_ptr<TStream> open(int slot, bool in_memory) = 0;
};

// The work files in a folder (ending with '/').
class FolderInstrumentFiles : public InstrumentFiles {
public:
  explicit FolderInstrumentFiles(AnsiString folder) : m_folder(std::move(folder)) {}
  std::unique_ptr<TStream> create(int slot) override;
  std::unique_ptr<TStream> open(int slot, bool in_memory) override;
  AnsiString name(int slot) const;
private:
  AnsiString m_folder;
};

// Slots kept in memory, for tools and tests.
class MemoryInstrumentFiles : public InstrumentFiles {
public:
  std::unique_ptr<TStream> create(int slot) override;
  std::unique_ptr<TStream> open(int slot, bool in_memory) override;
  std::vector<std::uint8_t> bytes(int slot) const;
private:
  class Stream;
  std::vector<std::shared_ptr<std::vector<std::uint8_t>>> m_data;
};

// The playing parameters a loader starts from.
void reset_slot(musins& m);

enum class Wave { Sine = 1, Rectangle = 2, Triangle = 3, Noise = 4 };
// Frame i of P of a generated wave, held inside +-1e9 before the caller clamps it to the sample
// range (random: uniform [0, 1), noise only).
int wave_value(Wave w, std::int64_t i, std::int64_t frames, int full_scale, double amplitude, double duty,
               const std::function<double()>& random);

// The WAV loader of L and LW over a stream: fills slot (which must exist) from a PCM WAV and
// writes its work file; false with the reason when the file cannot be used.
bool load_wav_instrument(TStream& in, RunState& state, int slot, Host& host, Reason& reason);

// Carries out L, LW, LS, LR, LT, LN, C, P, PL and PR; false fails the line with the reason.
bool instrument_command(InstrumentCommand c, const std::string& line, RunState& state, SoundTarget& sound,
                        Host& host, Reason& reason);

}  // namespace wbr
