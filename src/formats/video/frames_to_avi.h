// src/formats/video/frames_to_avi.h: a video from a frame sequence: frames 1, 2, ... of a folder
// up to the first missing number, each a key frame in frame 1's size and format. Pure: files in,
// a file out, progress through a callback.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "formats/video/avi_writer.h"
#include "formats/video/dibitmap.h"

namespace formats::avi {

// A frame file: ".jpg" through the JPEG reader, anything else as BMP (our own 8-bit BMPs keep
// their indexes and palette). Nothing when the file cannot be read or decoded.
std::optional<DIBitmap::Frame> load_frame(const std::string& path);

struct BuildOptions {
  std::string folder;   // ends with '/'
  std::string ext;      // ".bmp" or ".jpg"
  int fps = 10;
  bool mjpeg = false;   // Motion JPEG instead of full frames
  int quality = 100;    // Motion JPEG quality 0..100
  std::uint64_t riff_limit = kRiffLimit;
};

enum class BuildStatus {
  Ok,
  NoFrames,         // frame 1 is missing: nothing is written
  FrameUnreadable,  // frame `frame` could not be read; before frame 1 nothing is written
  CreateFailed,     // the video file could not be created
  WriteFailed,      // writing frame `frame` failed; no file is made and an older one stays whole
};

struct BuildResult {
  BuildStatus status = BuildStatus::Ok;
  int frames = 0;   // frames written
  int frame = 0;    // the frame number a failure concerns
};

// progress(k) runs before frame k is read.
BuildResult build_avi(const std::string& out_path, const BuildOptions& options,
                      const std::function<void(int)>& progress = {});

}  // namespace formats::avi
