// src/sound/files/bank_kernel.h: the sample tables of SoundFont 2 and DLS banks, as pure code over
// a random-access reader: the two header walks, the WAV file of one sample, and the names, list
// texts, file names and loop ranges of the bank browser. No window, no globals.
//
// The readers take only positions, sizes, names and tuning from the bank; sample bytes are read
// when a WAV file is written, so a bank of any size is listed in little memory. Every read is
// checked against the file and against the chunk that encloses it.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// One sample of an open bank.
struct dlsinst {
  std::string name;               // raw name from the bank; finished (cleaned, trimmed) later
  std::int64_t offs = 0;          // first byte of the bank that the sample's WAV file takes
  std::int64_t length = 0;        // bytes taken from offs on
  std::int64_t loopstart = 0;     // frames from the sample's first frame; -1: no loop
  std::int64_t looplength = 0;    // frames; 0: no loop
  std::int32_t basenote = 0;      // MIDI note of the recorded pitch; -1: none given
  double finetune = 0;            // semitones
  std::int32_t discrfreq = 0;     // Hz (SoundFont 2; a DLS wave carries its own format)
  std::int32_t linktype = 0;      // SoundFont 2 reader: sample type, low byte
  std::int32_t linknum = 0;       // SoundFont 2 reader: index of the other half of a pair
  std::int64_t data_end = INT64_MAX;   // bank bytes from here on are not the sample's: zeros in its WAV file
};

namespace banks {

enum class BankKind { Sf2, Dls };

enum class BankStatus {
  Ok,
  NoRiff,     // the first four bytes are not "RIFF" (or the file is shorter than 12 bytes)
  WrongType,  // a RIFF form of another type
};

// Reads n bytes at offset into buf; false when the file holds fewer.
using ReadAt = std::function<bool(std::uint64_t offset, std::uint8_t* buf, std::size_t n)>;

// The twelve note names by note number modulo 12.
inline constexpr std::array<const char*, 12> kNoteNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                           "F#", "G",  "G#", "A",  "A#", "B"};
// The characters that may not stand in a file name, in the order they are replaced.
inline constexpr std::array<char, 41> kBadFileChars = [] {
  std::array<char, 41> a{};
  for (int i = 0; i < 32; ++i) a[std::size_t(i)] = char(i);
  const char rest[] = "\"*/:<>?\\|";
  for (int i = 0; i < 9; ++i) a[std::size_t(32 + i)] = rest[i];
  return a;
}();

// ---- the readers. Both fill out from an empty table, in bank order, before finishing.

// SoundFont 2: the sample headers of "pdta"/"shdr" with the position of "sdta"/"smpl", the
// terminal "EOS" record dropped, stereo pairs marked "[nnnL]"/"[nnnR]". Headers are listed only
// once the sample position is known, wherever the two lists stand; without one the table stays
// empty. A chunk running past its list ends that walk. A file cut short is read as far as it
// goes. Every header is listed: a sample's WAV file takes the bytes that lie inside the sample
// data ("smpl" as its size gives it, as far as the file holds them) and zeros for the rest.
BankStatus read_sf2(const ReadAt& read_at, std::uint64_t file_size, std::vector<dlsinst>& out);
BankStatus read_sf2(std::span<const std::uint8_t> file, std::vector<dlsinst>& out);

// DLS: one entry per wave of the pool with its INFO name and WSMP tuning and loop, replaced by
// those of a region linking to it; waves of drum instruments marked "[Drum]" once.
BankStatus read_dls(const ReadAt& read_at, std::uint64_t file_size, std::vector<dlsinst>& out);
BankStatus read_dls(std::span<const std::uint8_t> file, std::vector<dlsinst>& out);

// ---- the sample's WAV file

// Bytes before the sample's bank bytes: a 44-byte PCM header (SoundFont 2, 16-bit mono) or
// "RIFF", the wave list's size and "WAVE" (DLS, whose bank bytes then start after the list type).
std::vector<std::uint8_t> wav_prefix(BankKind kind, const dlsinst& s);
// The whole WAV file of a sample, handed to sink in blocks; bank bytes outside the file are
// zero bytes.
using Sink = std::function<void(const std::uint8_t* data, std::size_t n)>;
void write_sample_wav(BankKind kind, const dlsinst& s, const ReadAt& read_at, std::uint64_t file_size,
                      const Sink& sink);
std::uint64_t sample_wav_size(BankKind kind, const dlsinst& s);

// ---- the browser's texts

// A name made safe for a file name: codes 1..31 and the other bad characters as two upper-case
// hexadecimal digits, code 0 dropped.
std::string clean_name(const std::string& s);
// Characters of code 32 and below removed at both ends.
std::string trim_name(const std::string& s);
// Sorts by the raw names, byte-wise (equal names keep their order), then finishes them.
void finish_table(std::vector<dlsinst>& table, bool trim);
// "0001", "0123", "12345": at least digits digits.
std::string zero_padded(std::int64_t n, int digits);
// "C4", "C-1", "D#20"; empty for note -1.
std::string note_text(std::int32_t note);
// "NNNN:" + note + ":" + name, or "NNNN:" + name without a note; index counts from 0.
std::string list_text(std::size_t index, const dlsinst& s);
// Fine tune with two decimals and "x" for the point: 0x00, -0x14, 1x50.
std::string finetune_text(double finetune);
// Base file name (no extension) in one of the seven formats of the format menu.
std::string base_name(int format, std::size_t index, const dlsinst& s);

// The sample's loop as first and last frame, in ascending order, not clamped.
struct LoopRange {
  std::int64_t first = 0, last = 0;
};
LoopRange loop_range(const dlsinst& s);
// The selection that Load makes in a sound of frames frames: the loop range clamped into it;
// false when it leaves no selection (no loop, a one-frame loop, an empty sound).
bool load_selection(const dlsinst& s, std::int64_t frames, LoopRange& sel);

}  // namespace banks
