// src/formats/video/av_capture.h: recording AVI video with sound from a camera and an audio
// input: Motion JPEG frames and PCM on a worker thread, audio as the master clock. After each
// block of sound, the latest camera frame is written as often as the sound's time calls for, so
// a slow camera repeats frames and a fast one drops them. No windows, no globals.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices/audio_in.h"

class TBitmap;
namespace platform {
class Camera;
}

namespace formats {

struct AvCaptureSettings {
  std::string path;                  // the AVI file, replaced
  std::uint32_t usec_per_frame = 41666;
  platform::AudioInFormat audio;     // 16-bit stereo 44100 Hz unless asked otherwise
  std::string audio_device;          // "" the default
  int jpeg_quality = 90;
};

class AvCapture {
public:
  AvCapture(platform::Camera& camera, platform::AudioIn& audio);
  ~AvCapture();   // stops and joins
  AvCapture(const AvCapture&) = delete;
  AvCapture& operator=(const AvCapture&) = delete;

  // Opens the sound input and the file and starts the workers; false (nothing running, error()
  // says why) when either cannot be opened. The camera must be connected.
  bool start(const AvCaptureSettings& settings);
  // Ends the recording: the workers stop and are joined, the file is closed. True when the file
  // was written whole. Harmless twice.
  bool stop();
  // The sound input ended by itself (or failed): the recording waits only for stop().
  bool finished() const { return m_finished.load(); }
  const std::string& error() const { return m_error; }
  // The latest camera frame, for a preview; false before the first one.
  bool latest_frame(TBitmap& out);
  std::uint32_t frames_written() const { return m_frames.load(); }
  std::uint64_t audio_frames() const { return m_audio_frames.load(); }

private:
  void grab_loop();
  void master_loop();

  platform::Camera& m_camera;
  platform::AudioIn& m_audio;
  AvCaptureSettings m_settings;
  struct Writer;
  std::unique_ptr<Writer> m_writer;
  std::thread m_grabber, m_master;
  std::atomic<bool> m_stop{false}, m_finished{false}, m_failed{false}, m_running{false};
  std::atomic<std::uint32_t> m_frames{0};
  std::atomic<std::uint64_t> m_audio_frames{0};
  std::mutex m_mutex;   // guards the latest frame
  std::vector<std::uint8_t> m_jpeg;       // the latest frame, encoded
  std::unique_ptr<TBitmap> m_preview;     // the latest frame, for the preview
  std::uint64_t m_frame_serial = 0;
  std::string m_error;
};

}  // namespace formats
