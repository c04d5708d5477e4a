// Stereo pairs in files: MPO (two JPEG streams back to back), JPS (one JPEG, right eye on the
// left half) and the names of an L/R file pair.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "formats/codecs/image.h"

namespace formats {

// The two frames of a pair: left (the picture) and right (the internal clipboard).
struct StereoPair {
  Image32 left;
  Image32 right;
  CodecError error = CodecError::None;
  bool ok() const { return error == CodecError::None; }
};

// Offset of the second image's FF D8 in an MPO file, found by walking the first image's
// segments by their lengths (so a thumbnail inside a header segment is skipped) to the end of
// its scan. Every length is checked against the data. BadSignature without a leading FF D8,
// BadHeader for a segment length of 2 or less, Truncated when the data end first.
struct MpoSplit {
  std::size_t second = 0;
  CodecError error = CodecError::None;
};
MpoSplit locate_mpo_second(std::span<const std::uint8_t> data);

// Both frames, each decoded before anything is returned; the first image's error wins.
StereoPair read_mpo(std::span<const std::uint8_t> data);
// Left then right, each a complete baseline JFIF stream at the same quality; nothing else.
// BadHeader when the frames are empty or differ in size.
Encoded write_mpo(const Image32& left, const Image32& right, int quality);

// One JPEG of 2W x H: columns W..2W-1 are the left frame, 0..W-1 the right; an odd width drops
// its last column. A picture narrower than 2 gives BadHeader.
StereoPair read_jps(std::span<const std::uint8_t> data);
Encoded write_jps(const Image32& left, const Image32& right, int quality);

// The pair's names from a chosen file: the extension (from the last dot of the file name, not of
// a folder) upper-cased, the one character before it replaced by L or R. "a/shotR.png" gives
// "a/shotL.PNG" and "a/shotR.PNG".
struct LrNames {
  std::string left;
  std::string right;
};
LrNames lr_names_to_read(const std::string& chosen);
// The pair's names of a saved path: base + "L"/"R" + the extension as typed.
// "a/x.bmp" gives "a/xL.bmp" and "a/xR.bmp".
LrNames lr_names_to_write(const std::string& saved);

}  // namespace formats
