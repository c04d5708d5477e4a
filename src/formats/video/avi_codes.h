// src/formats/video/avi_codes.h: the result codes of the video file operations, with the values
// and names the program shows in its messages, and the mapping of FFmpeg's errors onto them.
#pragma once
#include <cstdint>
#include <string>

namespace formats::avi {

inline constexpr std::int32_t kUnsupported = std::int32_t(0x80044065u);
inline constexpr std::int32_t kBadFormat = std::int32_t(0x80044066u);
inline constexpr std::int32_t kMemory = std::int32_t(0x80044067u);
inline constexpr std::int32_t kInternal = std::int32_t(0x80044068u);
inline constexpr std::int32_t kBadParam = std::int32_t(0x8004406Au);
inline constexpr std::int32_t kFileRead = std::int32_t(0x8004406Du);
inline constexpr std::int32_t kFileWrite = std::int32_t(0x8004406Eu);
inline constexpr std::int32_t kFileOpen = std::int32_t(0x8004406Fu);
inline constexpr std::int32_t kNoCompressor = std::int32_t(0x80044071u);
inline constexpr std::int32_t kNoData = std::int32_t(0x80044073u);
inline constexpr std::int32_t kBadFile = std::int32_t(0x80040154u);   // no handler for the file type
inline constexpr std::int32_t kUnexpected = 35;                        // an unexpected failure

// The code's name from the program's table ("AVIERR_BADFORMAT"), or "" for a code not in it.
std::string code_name(std::int32_t code);

// An FFmpeg error (negative AVERROR) as one of the codes above; an error with no counterpart
// keeps its own value.
std::int32_t code_of_av_error(int av_error);

}  // namespace formats::avi
