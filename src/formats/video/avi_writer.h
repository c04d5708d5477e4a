// src/formats/video/avi_writer.h: our own RIFF AVI writer: one video stream of key frames (DIB or
// Motion JPEG) and optionally one interleaved PCM audio stream, with the idx1 index and, for files
// past one RIFF part, the OpenDML index. Pure: bytes to a file, no windows, no globals.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/base/file_replace.h"

namespace formats::avi {

constexpr std::uint32_t fourcc(const char (&s)[5]) {
  return std::uint32_t(std::uint8_t(s[0])) | std::uint32_t(std::uint8_t(s[1])) << 8 |
         std::uint32_t(std::uint8_t(s[2])) << 16 | std::uint32_t(std::uint8_t(s[3])) << 24;
}

inline constexpr std::uint32_t kCompressionRgb = 0;
inline constexpr std::uint32_t kCompressionMjpeg = fourcc("MJPG");
// A RIFF part is closed before it would grow past this; later parts are "AVIX" parts.
inline constexpr std::uint64_t kRiffLimit = std::uint64_t{1} << 30;

struct VideoFormat {
  int width = 0;
  int height = 0;              // positive: DIB rows bottom-up
  int bit_count = 24;          // 8 (with a colour table) or 24; 24 for Motion JPEG
  std::uint32_t compression = kCompressionRgb;
  std::vector<std::uint8_t> colour_table;   // 4-byte entries (blue, green, red, 0), 8-bit only
  std::uint32_t rate = 10;     // frames per second = rate / scale
  std::uint32_t scale = 1;
  std::uint32_t image_size = 0;   // bytes of one uncompressed frame; the buffer size hint
};

struct AudioFormat {
  std::uint16_t tag = 1;       // PCM
  std::uint16_t channels = 1;
  std::uint32_t rate = 44100;
  std::uint16_t bits = 16;
  std::uint16_t block_align() const { return std::uint16_t(channels * ((bits + 7) / 8)); }
  std::uint32_t byte_rate() const { return rate * block_align(); }
};

// The 40-byte BITMAPINFOHEADER of a format, followed by its colour table.
std::vector<std::uint8_t> bitmap_info(const VideoFormat& f);

class AviWriter {
public:
  AviWriter() = default;
  ~AviWriter();
  AviWriter(const AviWriter&) = delete;
  AviWriter& operator=(const AviWriter&) = delete;

  // Creates the file beside path and writes the headers; false when the file cannot be made
  // or the format is not one we write. It takes path's name in close(), once complete. riff_limit exists for tests of the OpenDML index.
  bool open(const std::string& path, const VideoFormat& video, const AudioFormat* audio = nullptr,
            std::uint64_t riff_limit = kRiffLimit);
  bool is_open() const { return m_file != nullptr; }
  // One frame, marked as a key frame. An uncompressed frame must be exactly image_size bytes.
  bool write_video(std::span<const std::uint8_t> frame);
  // Whole sample blocks of PCM in the audio format.
  bool write_audio(std::span<const std::uint8_t> pcm);
  // Writes the indexes, fixes the headers, closes and puts the file in place; false when any
  // write failed (an older file of the name is then left as it was).
  bool close();
  std::uint32_t frames() const { return m_streams[0].chunks; }

private:
  struct Entry { std::uint64_t offset; std::uint32_t size; };   // offset of the chunk's data
  struct Stream {
    std::uint32_t chunk_id = 0;
    std::uint32_t chunks = 0;          // chunks in the whole file
    std::uint64_t units = 0;           // frames, or audio blocks
    std::uint32_t largest = 0;
    std::uint64_t strh_length_pos = 0, strh_buffer_pos = 0, indx_pos = 0;
    std::vector<Entry> part;           // chunks of the current RIFF part
    struct Super { std::uint64_t offset; std::uint32_t size, duration; };
    std::vector<Super> supers;
  };
  bool write_chunk(int stream, std::span<const std::uint8_t> data);
  bool end_part();
  bool begin_part();
  void put(const void* p, std::size_t n);
  void u16(std::uint32_t v);
  void u32(std::uint32_t v);
  void u64(std::uint64_t v);
  std::uint64_t tell();
  void patch32(std::uint64_t pos, std::uint32_t v);
  void patch64(std::uint64_t pos, std::uint64_t v);

  std::unique_ptr<platform::FileReplacement> m_target;
  std::FILE* m_file = nullptr;
  bool m_failed = false;
  VideoFormat m_video;
  bool m_has_audio = false;
  AudioFormat m_audio;
  std::uint64_t m_limit = kRiffLimit;
  std::vector<Stream> m_streams;
  std::uint64_t m_riff_pos = 0, m_movi_pos = 0;   // of the current part's size fields
  int m_part = 0;
  std::uint32_t m_first_part_frames = 0;
  std::vector<std::uint8_t> m_idx1;
  std::uint64_t m_avih_pos = 0, m_dmlh_pos = 0;
};

}  // namespace formats::avi
