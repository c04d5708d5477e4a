// The camera service over V4L2: the device is opened, asked for frames by memory-mapped
// streaming and closed again; YUYV, MJPEG and 24-bit RGB frames become 32-bit pictures.
#include "platform/camera.h"

#include <QImage>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/bitmap.h"

namespace platform {
namespace {

// Largest side accepted from a driver; at 3 bytes a pixel a row is then at most 49152 bytes, so
// the size arithmetic stays within int.
constexpr int kMaxSide = 16384;
// Limit for each wait in grab, not for the whole call.
constexpr int kWaitSeconds = 3;

// Repeats a call that a signal interrupted; other errors go back to the caller with errno intact.
int xioctl(int fd, unsigned long request, void* arg) {
  int r;
  do r = ioctl(fd, request, arg);
  while (r == -1 && errno == EINTR);
  return r;
}

// The conversion can overshoot: luma 255 with neutral chroma gives 278, luma 0 gives -19.
std::uint8_t clamp_byte(int v) { return std::uint8_t(std::clamp(v, 0, 255)); }

// One pair of YUYV pixels' worth of conversion (BT.601, studio range).
std::uint32_t yuv_pixel(int y, int u, int v) {
  // The factors are scaled by 256 and the 128 rounds. With u and v at 128, y 16 gives 0 and y 235
  // gives (298 * 219 + 128) >> 8 = 255.
  const int c = y - 16, d = u - 128, e = v - 128;
  const int r = (298 * c + 409 * e + 128) >> 8, g = (298 * c - 100 * d - 208 * e + 128) >> 8,
            b = (298 * c + 516 * d + 128) >> 8;
  return (std::uint32_t(clamp_byte(r)) << 16) | (std::uint32_t(clamp_byte(g)) << 8) | clamp_byte(b);
}

// m_fd is -1 while closed. open() calls start(), which agrees a format, maps the buffers and
// starts the stream; grab() borrows one buffer at a time; close() undoes it all.
class V4l2Camera : public Camera {
public:
  ~V4l2Camera() override { close(); }

  std::vector<std::string> devices() const override {
    std::vector<std::string> out;
    std::error_code ec;
    // With an error code, a /dev that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator("/dev", ec)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("video", 0) != 0) continue;
      const int fd = ::open(e.path().c_str(), O_RDWR | O_NONBLOCK);
      if (fd < 0) continue;
      v4l2_capability cap{};
      // device_caps describes this node and capabilities the whole device; the latter serves when
      // the driver leaves the former at zero.
      const bool capture = xioctl(fd, VIDIOC_QUERYCAP, &cap) == 0 &&
                           ((cap.device_caps ? cap.device_caps : cap.capabilities) & V4L2_CAP_VIDEO_CAPTURE) &&
                           ((cap.device_caps ? cap.device_caps : cap.capabilities) & V4L2_CAP_STREAMING);
      ::close(fd);
      if (capture) out.push_back(e.path().string());
    }
    // Directory order is not defined, and open() counts in this list. The order is by text, so
    // video10 comes before video2.
    std::sort(out.begin(), out.end());
    return out;
  }

  bool open(int index) override {
    close();
    const std::vector<std::string> list = devices();
    if (index < 0 || index >= int(list.size())) return false;
    m_fd = ::open(list[std::size_t(index)].c_str(), O_RDWR | O_NONBLOCK);
    if (m_fd < 0) return false;
    if (!start()) {
      // start() may fail with some buffers already mapped; close() releases those too.
      close();
      return false;
    }
    return true;
  }

  bool grab(TBitmap& frame) override {
    if (m_fd < 0) return false;
    // An interrupted wait, a buffer not ready and a frame that cannot be converted each use up one
    // try; a timeout ends the call at once.
    for (int tries = 0; tries < 4; ++tries) {
      fd_set fds;
      FD_ZERO(&fds);
      FD_SET(m_fd, &fds);
      timeval tv{kWaitSeconds, 0};
      const int r = select(m_fd + 1, &fds, nullptr, nullptr, &tv);
      if (r == -1 && errno == EINTR) continue;
      if (r <= 0) return false;
      v4l2_buffer buf{};
      buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buf.memory = V4L2_MEMORY_MMAP;
      if (xioctl(m_fd, VIDIOC_DQBUF, &buf) == -1) {
        if (errno == EAGAIN) continue;
        return false;
      }
      bool ok = false;
      if (buf.index < m_buffers.size()) {
        const Mapped& m = m_buffers[buf.index];
        // Reading stops at the end of the mapping, whatever byte count the driver reports.
        ok = convert(static_cast<const std::uint8_t*>(m.start), std::min<std::size_t>(buf.bytesused, m.length), frame);
      }
      // Given back after the conversion, because the driver may then overwrite it. A bad frame's
      // buffer goes back too, or the queue would soon run dry.
      xioctl(m_fd, VIDIOC_QBUF, &buf);
      if (ok) return true;
    }
    return false;
  }

  void close() override {
    if (m_fd < 0) return;
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Streaming stops before the buffers are unmapped, and the descriptor closes last.
    xioctl(m_fd, VIDIOC_STREAMOFF, &type);
    for (const Mapped& m : m_buffers) munmap(m.start, m.length);
    m_buffers.clear();
    ::close(m_fd);
    m_fd = -1;
  }

private:
  struct Mapped {
    void* start;
    std::size_t length;
  };

  bool start() {
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    bool set = false;
    // Tried in order of preference. The driver writes its own choice into fmt, so the size is
    // asked for afresh each round and the format compared afterwards.
    for (std::uint32_t want : {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG, V4L2_PIX_FMT_RGB24, V4L2_PIX_FMT_BGR24}) {
      fmt.fmt.pix.width = 640;
      fmt.fmt.pix.height = 480;
      fmt.fmt.pix.pixelformat = want;
      fmt.fmt.pix.field = V4L2_FIELD_NONE;
      if (xioctl(m_fd, VIDIOC_S_FMT, &fmt) == 0 && fmt.fmt.pix.pixelformat == want) {
        set = true;
        break;
      }
    }
    if (!set) return false;
    // The driver may have changed the size, so its answer is used, not 640 by 480.
    m_width = int(fmt.fmt.pix.width);
    m_height = int(fmt.fmt.pix.height);
    m_format = fmt.fmt.pix.pixelformat;
    m_stride = int(fmt.fmt.pix.bytesperline);
    if (m_width < 1 || m_height < 1 || m_width > kMaxSide || m_height > kMaxSide) return false;
    const int bytes_per_pixel = m_format == V4L2_PIX_FMT_YUYV ? 2 : 3;
    // A stride too short for a row is raised: 640 YUYV pixels need 1280 bytes. Longer, padded rows
    // keep theirs.
    if (m_format != V4L2_PIX_FMT_MJPEG && m_stride < m_width * bytes_per_pixel) m_stride = m_width * bytes_per_pixel;

    v4l2_requestbuffers req{};
    req.count = 2;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    // The driver may grant another number of buffers; the loop follows the count it wrote back.
    if (xioctl(m_fd, VIDIOC_REQBUFS, &req) == -1 || req.count < 1) return false;
    for (std::uint32_t i = 0; i < req.count; ++i) {
      v4l2_buffer buf{};
      buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buf.memory = V4L2_MEMORY_MMAP;
      buf.index = i;
      if (xioctl(m_fd, VIDIOC_QUERYBUF, &buf) == -1) return false;
      void* p = mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, buf.m.offset);
      if (p == MAP_FAILED) return false;
      // Recorded before queueing, so close() unmaps it if that fails. The position in m_buffers
      // equals the driver's buffer index, which grab() relies on.
      m_buffers.push_back({p, buf.length});
      if (xioctl(m_fd, VIDIOC_QBUF, &buf) == -1) return false;
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    return xioctl(m_fd, VIDIOC_STREAMON, &type) == 0;
  }

  // The frame's bytes as a picture; false when they are too few for the size agreed.
  bool convert(const std::uint8_t* data, std::size_t size, TBitmap& frame) const {
    if (m_format == V4L2_PIX_FMT_MJPEG) {
      // Compressed frames carry their own size, so m_width and m_height are not used.
      const QImage img = QImage::fromData(data, int(std::min<std::size_t>(size, 0x7FFFFFFF)), "JPEG");
      if (img.isNull()) return false;
      assign_qimage(frame, img);
      frame.PixelFormat = pf32bit;
      return true;
    }
    if (std::size_t(m_stride) * std::size_t(m_height) > size) return false;
    frame.SetSize(m_width, m_height);
    frame.PixelFormat = pf32bit;
    for (int y = 0; y < m_height; ++y) {
      const std::uint8_t* row = data + std::size_t(y) * std::size_t(m_stride);
      std::uint32_t* out = frame.row32(y);
      if (m_format == V4L2_PIX_FMT_YUYV) {
        // Four bytes, Y0 U Y1 V, make two pixels that share their chroma.
        for (int x = 0; x + 1 < m_width; x += 2) {
          const std::uint8_t* q = row + 2 * x;
          out[x] = yuv_pixel(q[0], q[1], q[3]);
          out[x + 1] = yuv_pixel(q[2], q[1], q[3]);
        }
        // An odd last column has no full group of four bytes, so it is drawn grey from its luma.
        if (m_width % 2) {
          const std::uint8_t* q = row + 2 * (m_width - 1);
          out[m_width - 1] = yuv_pixel(q[0], 128, 128);
        }
      } else {
        const bool rgb = m_format == V4L2_PIX_FMT_RGB24;
        for (int x = 0; x < m_width; ++x) {
          const std::uint8_t* q = row + 3 * x;
          const std::uint8_t r = rgb ? q[0] : q[2], b = rgb ? q[2] : q[0];
          out[x] = (std::uint32_t(r) << 16) | (std::uint32_t(q[1]) << 8) | b;
        }
      }
    }
    return true;
  }

  int m_fd = -1;
  int m_width = 0, m_height = 0, m_stride = 0;
  std::uint32_t m_format = 0;
  std::vector<Mapped> m_buffers;
};

std::unique_ptr<Camera>& test_camera() {
  static std::unique_ptr<Camera> fake;
  return fake;
}

}  // namespace

Camera& camera() {
  // The real camera is constructed on the first call that finds no test camera.
  if (test_camera()) return *test_camera();
  static V4l2Camera real;
  return real;
}

// The previous test camera is destroyed here, so a reference to it from camera() must not be kept.
void set_camera_for_test(std::unique_ptr<Camera> c) { test_camera() = std::move(c); }

}  // namespace platform
