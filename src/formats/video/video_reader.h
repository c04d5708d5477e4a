// src/formats/video/video_reader.h: reading video files through FFmpeg's libraries: frames of the
// first video stream decoded to colour pictures by stream position, and whole streams copied
// between files without decoding. AVI and WAV containers only, local files only. Pure. The
// libraries are loaded on first use; without them every call answers kNoCompressor, as for a
// stream no decoder takes.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/image.h"
#include "formats/video/avi_writer.h"

namespace formats::avi {

// dwRate / dwScale as the program shows it: rounded to two significant digits, one decimal
// place, "." as separator; "0" when either is 0.
std::string rate_text(std::uint32_t rate, std::uint32_t scale);

class VideoReader {
public:
  VideoReader();
  ~VideoReader();
  VideoReader(const VideoReader&) = delete;
  VideoReader& operator=(const VideoReader&) = delete;

  // 0 on success, else a code of avi_codes.h: the file's open error, kNoData when it has no
  // video stream, kNoCompressor when no decoder takes the stream (the "unknown codec" case).
  std::int32_t open(const std::string& path);
  void close();
  bool is_open() const;
  // The open video's frame rate as the file states it (rate / scale), its first stream position
  // and its length in frames.
  std::uint32_t rate() const;
  std::uint32_t scale() const;
  std::int64_t start() const;
  std::int64_t length() const;
  int width() const;
  int height() const;
  // The frame at stream position pos, or nothing when there is none or it cannot be decoded.
  std::optional<core::Image32> frame(std::int64_t pos);

private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

// One stream of a file as an object of its own: its format and (read on demand) its data.
class MediaStream {
public:
  ~MediaStream();
  bool is_video() const;
  bool is_audio() const;
  struct Impl;
  explicit MediaStream(std::unique_ptr<Impl> impl);
  Impl& impl() const { return *m; }
private:
  std::unique_ptr<Impl> m;
};

struct StreamResult {
  std::unique_ptr<MediaStream> stream;   // null when a step failed
  std::int32_t serr1 = 0;   // opening the file
  std::int32_t serr2 = 0;   // finding the stream (kNoData when there is none of the type)
  std::int32_t serr3 = 0;   // making the stream object
};

// The first stream of the type ("vids", "auds", or 0 for the first stream of any type).
StreamResult get_stream(const std::string& path, std::uint32_t fcc_type);

// Writes the streams, in the order given, into a new file whose kind follows the extension of
// path (".avi" or ".wav"; a WAV takes one audio stream). 0 on success, else a code; what a
// failure left of the file stays for the caller to judge.
std::int32_t save_streams(const std::string& path, std::span<const MediaStream* const> streams);

// Tests: the libraries are looked for in the named module from now on ("ffmpeg" is the real
// one); readers and streams made before keep the libraries they were made with.
void use_ffmpeg_module_for_test(const std::string& module);

// Moves from onto to, replacing to only once the whole file is in place (also across file
// systems). False, with to untouched, when it cannot.
bool move_replacing(const std::string& from, const std::string& to);

}  // namespace formats::avi
