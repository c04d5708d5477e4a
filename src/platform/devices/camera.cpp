// The camera service over V4L2 through libv4l2: the device is opened, asked for frames by
// memory-mapped streaming and closed again. Each buffer is checked against the format agreed
// before it is converted. libv4l2 is loaded when a video device is first there to look at.
#include "platform/devices/camera.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/mman.h>
#include <sys/select.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "platform/bitmap.h"
#include "platform/devices/camera_frames.h"
#include "platform/base/late_table.h"
#include "platform/devices/sysfs_text.h"

namespace platform {
namespace {

// Finds V4L2 capture devices, streams from one and hands out its frames as 32-bit pictures. An
// index given to sizes(), sound_device() or open() counts into the sorted list of devices(), which
// is scanned anew on each call and also fetches the library table the rest calls through. open()
// has start() agree a format, map the buffers and start the stream; grab() then takes a filled
// buffer, converts it by the agreed layout and queues it again, until close() undoes it all.
constexpr int kWaitSeconds = 3;
// This is only the number asked for; the driver may grant another, and start() goes by what it
// grants.
constexpr unsigned kBuffers = 3;

#define V4L2_FUNCTIONS(X) X(v4l2_open) X(v4l2_close) X(v4l2_ioctl) X(v4l2_mmap) X(v4l2_munmap)
LATE_LIBRARY(V4l2, v4l2_table, "v4l2", V4L2_FUNCTIONS)

int xioctl(const V4l2& api, int fd, unsigned long request, void* arg) {
  // A call broken off by a signal is repeated, so a caller sees -1 only for a real failure, with
  // errno still set for it; grab() relies on that to tell EAGAIN apart.
  int r;
  do r = api.v4l2_ioctl(fd, request, arg);
  while (r == -1 && errno == EINTR);
  return r;
}

// The capabilities field covers the whole physical device, device_caps just the opened node. One
// camera can have several nodes, and those that capture no video must not pass for cameras.
std::uint32_t device_caps(const v4l2_capability& cap) {
  return (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
}

// The USB device a sysfs device belongs to: the nearest ancestor with an idVendor file.
std::filesystem::path usb_device_of(const std::filesystem::path& sys_device) {
  std::error_code ec;
  // Sysfs entries are symbolic links. They are resolved first so that the climb through
  // parent_path follows the real device tree and not the path of the link.
  std::filesystem::path p = std::filesystem::canonical(sys_device, ec);
  if (ec) return {};
  for (; !p.empty() && p != p.root_path(); p = p.parent_path())
    if (std::filesystem::exists(p / "idVendor", ec)) return p;
  return {};
}

class V4l2Camera : public Camera {
public:
  ~V4l2Camera() override { close(); }

  std::vector<std::string> devices() const override {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev", ec)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("video", 0) != 0) continue;
      // Without the library no camera is found, as without a device.
      if (!m_api && !(m_api = v4l2_table().get())) return {};
      const int fd = m_api->v4l2_open(e.path().c_str(), O_RDWR | O_NONBLOCK);
      if (fd < 0) continue;
      v4l2_capability cap{};
      const bool capture = xioctl(*m_api, fd, VIDIOC_QUERYCAP, &cap) == 0 &&
                           (device_caps(cap) & V4L2_CAP_VIDEO_CAPTURE) && (device_caps(cap) & V4L2_CAP_STREAMING);
      m_api->v4l2_close(fd);
      if (capture) out.push_back(e.path().string());
    }
    // Directory order is unspecified, and an index must mean the same device from one call to the
    // next while the devices stay the same. Names sort as text, so /dev/video10 comes before
    // /dev/video2.
    std::sort(out.begin(), out.end());
    return out;
  }

  std::vector<FrameSize> sizes(int index) const override {
    std::vector<FrameSize> out;
    const std::vector<std::string> list = devices();
    // An empty list ends here for any index, so m_api is set below: devices() lists nothing
    // without it.
    if (index < 0 || index >= int(list.size())) return out;
    const int fd = m_api->v4l2_open(list[std::size_t(index)].c_str(), O_RDWR | O_NONBLOCK);
    if (fd < 0) return out;
    // libv4l2 offers every size of the device also in the formats it converts to.
    for (std::uint32_t format : {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_BGR24}) {
      v4l2_frmsizeenum fs{};
      fs.pixel_format = format;
      for (fs.index = 0; fs.index < 64 && xioctl(*m_api, fd, VIDIOC_ENUM_FRAMESIZES, &fs) == 0; ++fs.index) {
        // A stepwise or continuous range has no separate sizes to list, so it adds none.
        if (fs.type != V4L2_FRMSIZE_TYPE_DISCRETE) break;
        const FrameSize s{int(fs.discrete.width), int(fs.discrete.height)};
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
      }
    }
    m_api->v4l2_close(fd);
    // Sorted by area, in 64 bits so that the product cannot overflow: 1280x720 (921600) comes
    // before 640x480 (307200).
    std::sort(out.begin(), out.end(), [](const FrameSize& a, const FrameSize& b) {
      return std::int64_t(a.width) * a.height > std::int64_t(b.width) * b.height;
    });
    return out;
  }

  std::string sound_device(int index) const override {
    namespace fs = std::filesystem;
    const std::vector<std::string> list = devices();
    if (index < 0 || index >= int(list.size())) return {};
    const fs::path video = fs::path("/sys/class/video4linux") / fs::path(list[std::size_t(index)]).filename() / "device";
    const fs::path usb = usb_device_of(video);
    // A sound card without a USB ancestor also yields an empty path, so going on with an empty one
    // here would match an unrelated card.
    if (usb.empty()) return {};
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator("/sys/class/sound", ec)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("card", 0) != 0) continue;
      if (usb_device_of(e.path() / "device") != usb) continue;
      std::string card = sysfs_line(e.path() / "id");
      // Without a readable id the card's number serves: "card1" gives "1".
      if (card.empty()) card = name.substr(4);
      return "plughw:CARD=" + card;
    }
    return {};
  }

  bool open(int index, FrameSize want) override {
    close();
    const std::vector<std::string> list = devices();
    if (index < 0 || index >= int(list.size())) return false;
    m_fd = m_api->v4l2_open(list[std::size_t(index)].c_str(), O_RDWR | O_NONBLOCK);
    if (m_fd < 0) return false;
    // start() may fail with some buffers already mapped; close() releases those and the
    // descriptor, since both are held in members by then.
    if (!start(want)) {
      close();
      return false;
    }
    return true;
  }

  bool grab(TBitmap& frame) override {
    if (m_fd < 0) return false;
    // An interrupted wait, an empty queue and an unusable frame each use up one try; a timeout
    // gives up at once.
    for (int tries = 0; tries < 4; ++tries) {
      fd_set fds;
      FD_ZERO(&fds);
      FD_SET(m_fd, &fds);
      // select changes the descriptor set and, on Linux, the timeout too, so both are set up again
      // for each try.
      timeval tv{kWaitSeconds, 0};
      const int r = select(m_fd + 1, &fds, nullptr, nullptr, &tv);
      if (r == -1 && errno == EINTR) continue;
      if (r <= 0) return false;
      v4l2_buffer buf{};
      buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buf.memory = V4L2_MEMORY_MMAP;
      if (xioctl(*m_api, m_fd, VIDIOC_DQBUF, &buf) == -1) {
        if (errno == EAGAIN) continue;
        return false;
      }
      bool ok = false;
      if (buf.index < m_buffers.size() && !(buf.flags & V4L2_BUF_FLAG_ERROR)) {
        const Mapped& m = m_buffers[buf.index];
        // The byte count reported is capped at the mapped length, so the conversion cannot read
        // past the mapping.
        const std::size_t used = std::min<std::size_t>(buf.bytesused, m.length);
        const auto* data = static_cast<const std::uint8_t*>(m.start);
        if (frame_fits(m_layout, used)) {
          frame.SetSize(m_layout.width, m_layout.height);
          frame.PixelFormat = pf32bit;
          ok = convert_frame(m_layout, data, used, [&frame](int y) { return frame.row32(y); });
        }
      }
      // The buffer goes back even when its frame was refused, or the driver would soon have none
      // left to fill. This must follow the conversion, because the driver may overwrite the buffer
      // once it is queued.
      xioctl(*m_api, m_fd, VIDIOC_QBUF, &buf);
      if (ok) return true;
    }
    return false;
  }

  void close() override {
    if (m_fd < 0) return;
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Streaming stops before the buffers are unmapped, and the descriptor they came from is closed
    // last. Setting it to -1 makes a second call do nothing.
    xioctl(*m_api, m_fd, VIDIOC_STREAMOFF, &type);
    for (const Mapped& m : m_buffers) m_api->v4l2_munmap(m.start, m.length);
    m_buffers.clear();
    m_api->v4l2_close(m_fd);
    m_fd = -1;
  }

private:
  struct Mapped {
    void* start;
    std::size_t length;
  };

  bool start(FrameSize want) {
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    bool set = false;
    // YUYV straight from the device where it has it; else libv4l2 converts to BGR24.
    for (std::uint32_t format : {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_BGR24, V4L2_PIX_FMT_RGB24}) {
      // The driver writes its own adjusted values into fmt, so the wanted size is put in again for
      // each format tried.
      fmt.fmt.pix.width = std::uint32_t(std::max(1, want.width));
      fmt.fmt.pix.height = std::uint32_t(std::max(1, want.height));
      fmt.fmt.pix.pixelformat = format;
      fmt.fmt.pix.field = V4L2_FIELD_NONE;
      // A driver may accept the call yet substitute another pixel format, so success alone is not
      // enough.
      if (xioctl(*m_api, m_fd, VIDIOC_S_FMT, &fmt) == 0 && fmt.fmt.pix.pixelformat == format) {
        set = true;
        break;
      }
    }
    if (!set) return false;
    const std::uint32_t f = fmt.fmt.pix.pixelformat;
    m_layout.pixels = f == V4L2_PIX_FMT_YUYV ? FramePixels::Yuyv
                      : f == V4L2_PIX_FMT_RGB24 ? FramePixels::Rgb24 : FramePixels::Bgr24;
    m_layout.width = int(fmt.fmt.pix.width);
    m_layout.height = int(fmt.fmt.pix.height);
    m_layout.stride = int(fmt.fmt.pix.bytesperline);
    // A stride reported too small is raised to a full row: 640 pixels of YUYV need at least 1280
    // bytes.
    if (m_layout.stride < m_layout.width * bytes_per_pixel(m_layout.pixels))
      m_layout.stride = m_layout.width * bytes_per_pixel(m_layout.pixels);
    if (!frame_fits(m_layout, std::size_t(m_layout.stride) * std::size_t(std::max(1, m_layout.height))))
      return false;

    v4l2_requestbuffers req{};
    req.count = kBuffers;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    if (xioctl(*m_api, m_fd, VIDIOC_REQBUFS, &req) == -1 || req.count < 1) return false;
    for (std::uint32_t i = 0; i < req.count; ++i) {
      v4l2_buffer buf{};
      buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buf.memory = V4L2_MEMORY_MMAP;
      buf.index = i;
      if (xioctl(*m_api, m_fd, VIDIOC_QUERYBUF, &buf) == -1) return false;
      void* p = m_api->v4l2_mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, buf.m.offset);
      if (p == MAP_FAILED) return false;
      // Recorded before it is queued, so that close() unmaps it even if queueing fails.
      m_buffers.push_back({p, buf.length});
      if (xioctl(*m_api, m_fd, VIDIOC_QBUF, &buf) == -1) return false;
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    return xioctl(*m_api, m_fd, VIDIOC_STREAMON, &type) == 0;
  }

  // The library's functions, got when a device is first there to look at; every device listed,
  // sized or opened here went through them.
  mutable const V4l2* m_api = nullptr;
  // -1 means closed; grab() and close() test it before they touch the device.
  int m_fd = -1;
  FrameLayout m_layout;
  std::vector<Mapped> m_buffers;
};

// A static inside a function is built on first use, so the factory can be set whatever the order
// of static initialisation.
std::function<std::unique_ptr<Camera>()>& test_factory() {
  static std::function<std::unique_ptr<Camera>()> factory;
  return factory;
}

}  // namespace

std::unique_ptr<Camera> make_camera() {
  if (test_factory()) return test_factory()();
  return std::make_unique<V4l2Camera>();
}

void use_v4l2_module_for_test(const std::string& module) { v4l2_table().use_module_for_test(module); }

void set_camera_factory_for_test(std::function<std::unique_ptr<Camera>()> factory) {
  test_factory() = std::move(factory);
}

}  // namespace platform
