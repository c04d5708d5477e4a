// src/sound/files/sound_formats.h: the sound file and text formats of the editor, as pure code
// over bytes: the WAV chunk walk and the 44-byte PCM header, the INS instrument file, the TXT
// column line and the sound array text ("rate,bits,chans,HEX"). No window, no globals.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/codecs/wave_codecs.h"

namespace sound {

// The data model of the store: 1 or 2 channels, 8 or 16 bits, a rate of at least 1.
constexpr bool format_supported(int chans, int bits, int rate) {
  return (chans == 1 || chans == 2) && (bits == 8 || bits == 16) && rate >= 1;
}

struct WavFormat {
  int tag = 0, channels = 0, rate = 0, byterate = 0, blockalign = 0, bits = 0;
};

struct WavLayout {
  bool has_fmt = false;     // a "fmt " chunk came before the data
  WavFormat fmt;            // also the refused values with BadFormat (all 0 for a short "fmt ")
  bool has_data = false;    // the walk reached "data" (else it ended at a chunk of size <= 0)
  std::uint64_t data_offset = 0;
  std::uint64_t data_size = 0;   // the chunk's size, cut to what the file holds
  std::uint32_t stated_size = 0; // the size as written of "data" (BadDataSize) or of bad_chunk
  char bad_chunk[5] = {};        // the chunk of BadChunkSize and ChunkPastEnd
};

enum class WavStatus {
  Ok,
  NoRiff,      // message 801
  NoWave,      // message 802
  FloatData,   // "fmt " tag 3: message 1023
  Packed,      // another tag: message 842
  BadFormat,   // a short "fmt ", or channels, bits or rate outside the data model: message 842
  Truncated,   // the file ends inside a chunk's header before "data"
  BadDataSize, // the "data" size reads 2^31 or more (0xFFFFFFFF and the like): a damaged header
  BadChunkSize,   // another chunk's size reads 2^31 or more (a "fmt " of about 4 GB)
  ChunkPastEnd,   // a chunk before "data" runs past the end of the file
  NoData,         // the file ends after whole chunks, none of them "data"
};

// Reads n bytes at offset into buf; false when the file holds fewer.
using ReadAt = std::function<bool(std::uint64_t offset, std::uint8_t* buf, std::size_t n)>;

// Walks the chunks of a RIFF WAVE file of file_size bytes up to "data" (pad bytes after odd
// sizes; a size of 0 ends the walk without data). With packed_fmt, any format tag is
// taken: the first bytes of "fmt " (at most packed_fmt_max) go there and out.fmt is unchecked.
WavStatus walk_wav(const ReadAt& read_at, std::uint64_t file_size, WavLayout& out,
                   std::vector<std::uint8_t>* packed_fmt = nullptr, std::size_t packed_fmt_max = 0);
WavStatus walk_wav(std::span<const std::uint8_t> file, WavLayout& out, std::vector<std::uint8_t>* packed_fmt = nullptr,
                   std::size_t packed_fmt_max = 0);

using formats::pcm_wav_header;

// ---- the sound array text
struct SoundArray {
  bool header_ok = false;    // three integer fields and a fourth "," were found
  bool supported = false;    // and they lie inside the data model
  int rate = 0, bits = 0, chans = 0;
  std::vector<std::uint8_t> bytes;
  bool bad_pair = false;     // a pair that is no hexadecimal number ended the bytes
};
// Digits of either case; a single last character is ignored; the bytes before a bad pair stay.
// Bytes are read only when the header is supported.
SoundArray parse_sound_array(std::string_view text);

// ---- the INS instrument file
struct InsFile {
  std::string wav;                  // line 1 as written
  std::int64_t first = 0, last = 0; // lines 2 and 3
  bool ok = false;                  // three lines, the last two integers
};
InsFile parse_ins(std::string_view text);
// The selection Open makes from an INS loop in a sound of frames frames: the loop as read when
// it lies inside the sound, else clamped into it; false (no selection) when the file says there
// is no loop (a line of -1) or the sound is empty.
bool ins_selection(const InsFile& ins, std::int64_t frames, std::int64_t& first, std::int64_t& last);
// The three lines with CR LF: the name, and a, b in ascending order (or "-1", "-1" without one).
std::string write_ins(const std::string& wav_name, bool has_loop, std::int64_t a, std::int64_t b);
// The WAV file an INS line names: a name without folder lies in ins_folder (ending with '/').
std::string resolve_ins_wav(const std::string& line, const std::string& ins_folder);

// A decimal integer with an optional sign, nothing else; false otherwise.
bool parse_int(std::string_view s, std::int64_t& out);

// name with ext (".wav") appended unless it already ends with it in any letter case.
std::string with_extension(const std::string& name, const std::string& ext);

}  // namespace sound
