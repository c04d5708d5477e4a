// Recording AVI video with sound: a grabber thread keeps the latest frame as JPEG; the master
// thread reads the sound and writes both streams.
#include "formats/video/av_capture.h"

#include "formats/bitmap_image.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/video/avi_writer.h"
#include "platform/bitmap.h"
#include "platform/devices/camera.h"

namespace formats {

namespace {
constexpr int kBlocksPerSecond = 20;              // sound is read in 50 ms blocks
constexpr int kGrabFailuresAllowed = 10;          // in a row, before the camera counts as gone
}  // namespace

// The header only declares this type, so users of AvCapture need not include the AVI writer. The
// destructor is defined below, where the type is complete, as unique_ptr requires.
struct AvCapture::Writer {
  avi::AviWriter avi;
};

AvCapture::AvCapture(platform::Camera& camera, platform::AudioIn& audio)
    : m_camera(camera), m_audio(audio), m_preview(std::make_unique<TBitmap>()) {}

// Destroying a std::thread that is still joinable ends the program, so stop() has to join both
// workers first.
AvCapture::~AvCapture() { stop(); }

bool AvCapture::start(const AvCaptureSettings& s) {
  stop();
  m_settings = s;
  m_error.clear();
  m_stop = false;
  m_finished = false;
  m_failed = false;
  m_frames = 0;
  m_audio_frames = 0;
  m_jpeg.clear();
  m_frame_serial = 0;
  if (s.usec_per_frame == 0) {
    m_error = "no frame rate";
    return false;
  }
  if (!m_audio.open(s.audio_device, s.audio)) {
    m_error = "the sound input cannot be opened";
    return false;
  }
  // The first frame gives the picture size of the stream.
  TBitmap first;
  if (!m_camera.grab(first) || first.Empty()) {
    m_audio.close();
    m_error = "the camera gives no frame";
    return false;
  }
  {
    // Encoding one frame before the threads start gives master_loop a picture to write even if the
    // grabber has delivered nothing yet.
    const Encoded e = write_jpeg(image_of(first), s.jpeg_quality);
    if (!e.ok()) {
      m_audio.close();
      m_error = "the frame cannot be encoded";
      return false;
    }
    m_jpeg = e.bytes;
    m_preview->Assign(&first);
    m_frame_serial = 1;
  }
  avi::VideoFormat v;
  v.width = first.Width;
  v.height = first.Height;
  v.bit_count = 24;
  v.compression = avi::kCompressionMjpeg;
  // The frame rate is rate / scale, so the interval is stored unrounded: 1000000 / 41666 is about
  // 24 frames per second.
  v.rate = 1000000;
  v.scale = s.usec_per_frame;
  v.image_size = std::uint32_t(v.width) * std::uint32_t(v.height) * 3;
  avi::AudioFormat a;
  a.channels = std::uint16_t(s.audio.channels);
  a.rate = std::uint32_t(s.audio.rate);
  a.bits = std::uint16_t(s.audio.bits);
  m_writer = std::make_unique<Writer>();
  if (!m_writer->avi.open(s.path, v, &a)) {
    m_audio.close();
    m_writer.reset();
    m_error = "the file cannot be created";
    return false;
  }
  m_running = true;
  m_grabber = std::thread([this] { grab_loop(); });
  m_master = std::thread([this] { master_loop(); });
  return true;
}

// The slow work, grabbing and encoding, is done without the lock; it is held only while the
// finished JPEG and the preview are replaced together.
void AvCapture::grab_loop() {
  int failures = 0;
  while (!m_stop) {
    TBitmap frame;
    if (!m_camera.grab(frame) || frame.Empty()) {
      if (++failures >= kGrabFailuresAllowed) return;   // the last frame keeps being written
      continue;
    }
    failures = 0;
    Encoded e = write_jpeg(image_of(frame), m_settings.jpeg_quality);
    if (!e.ok()) continue;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jpeg = std::move(e.bytes);
    m_preview->Assign(&frame);
    ++m_frame_serial;
  }
}

void AvCapture::master_loop() {
  // 44100 Hz gives blocks of 2205 sample frames; the lower bound of 1 keeps the block from being
  // empty at rates below 20.
  const int block_frames = std::max(1, m_settings.audio.rate / kBlocksPerSecond);
  std::vector<std::uint8_t> block(std::size_t(block_frames) * std::size_t(m_settings.audio.frame_bytes()));
  std::vector<std::uint8_t> jpeg;
  std::uint64_t samples = 0;
  while (!m_stop) {
    const std::size_t got = m_audio.read(block.data(), std::size_t(block_frames));
    if (got == 0) break;   // the input ended or failed
    if (!m_writer->avi.write_audio({block.data(), got * std::size_t(m_settings.audio.frame_bytes())})) {
      m_failed = true;
      break;
    }
    samples += got;
    m_audio_frames = samples;
    // Frames due by the sound's time: floor(time / frame interval).
    const std::uint64_t due = samples * 1000000 / std::uint64_t(m_settings.audio.rate) / m_settings.usec_per_frame;
    // The due count comes from the total since the start, so rounding never adds up. At 44100 Hz
    // and 41666 microseconds, blocks 1 to 5 bring it to 1, 2, 3, 4 and 6: the fifth block writes
    // two frames.
    while (m_frames < due) {
      {
        // Copying under the lock and writing after it keeps a slow disk from holding up the
        // grabber.
        std::lock_guard<std::mutex> lock(m_mutex);
        jpeg = m_jpeg;
      }
      if (!m_writer->avi.write_video(jpeg)) {
        m_failed = true;
        break;
      }
      ++m_frames;
    }
    if (m_failed) break;
  }
  m_finished = true;
}

// Both threads are joined before the sound input and the writer are closed, because master_loop
// uses them until it returns. With nothing running, only the stored result is returned.
bool AvCapture::stop() {
  if (!m_running) return !m_failed;
  m_stop = true;
  if (m_master.joinable()) m_master.join();
  if (m_grabber.joinable()) m_grabber.join();
  m_audio.close();
  const bool closed = m_writer && m_writer->avi.close();
  m_writer.reset();
  m_running = false;
  if (!closed) m_failed = true;
  if (m_failed && m_error.empty()) m_error = "the file could not be written";
  return !m_failed;
}

bool AvCapture::latest_frame(TBitmap& out) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // start() resets the serial to 0, so a preview left from an earlier recording is not handed out
  // as a new one.
  if (m_frame_serial == 0) return false;
  out.Assign(m_preview.get());
  return true;
}

}  // namespace formats
