// Camera frames: the conversions to 32-bit pixels and the size checks before them; the real
// camera service with no device.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/devices/camera.h"
#include "platform/devices/camera_frames.h"

namespace {

using platform::FrameLayout;
using platform::FramePixels;

std::vector<std::uint32_t> convert(const FrameLayout& l, const std::vector<std::uint8_t>& data, bool* ok = nullptr) {
  std::vector<std::uint32_t> out(std::size_t(std::max(0, l.width * l.height)), 0xDEADBEEF);
  const bool r = platform::convert_frame(l, data.data(), data.size(),
                                         [&](int y) { return out.data() + std::size_t(y) * std::size_t(l.width); });
  if (ok) *ok = r;
  return out;
}

TEST(CameraFrames, YuyvPairsShareTheirColourAndAnOddWidthEndsGrey) {
  // Y U Y V: black and white share neutral colour; then full red (Y 82, U 90, V 240).
  const FrameLayout l{FramePixels::Yuyv, 5, 1, 10};
  const std::vector<std::uint8_t> data = {16, 128, 235, 128, 82, 90, 82, 240, 126, 0};
  bool ok = false;
  const std::vector<std::uint32_t> px = convert(l, data, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(px[0], 0x000000u);
  EXPECT_EQ(px[1], 0xFFFFFFu);
  EXPECT_GE(px[2] >> 16, 0xFDu);            // red
  EXPECT_LE(px[2] & 0xFFFF, 0x0202u);
  EXPECT_EQ(px[3], px[2]);
  EXPECT_EQ(px[4], 0x808080u);              // no partner: grey of its own brightness
}

TEST(CameraFrames, RgbOrdersAndStridePadding) {
  const std::vector<std::uint8_t> data = {1, 2, 3, 4, 5, 6, 99, 99, 7, 8, 9, 10, 11, 12};
  const FrameLayout rgb{FramePixels::Rgb24, 2, 2, 8};
  const std::vector<std::uint32_t> a = convert(rgb, data);
  EXPECT_EQ(a, (std::vector<std::uint32_t>{0x010203, 0x040506, 0x070809, 0x0A0B0C}));
  const FrameLayout bgr{FramePixels::Bgr24, 2, 2, 8};
  const std::vector<std::uint32_t> b = convert(bgr, data);
  EXPECT_EQ(b[0], 0x030201u);
  EXPECT_EQ(b[3], 0x0C0B0Au);
}

// Buffers that do not hold the agreed layout are refused before a byte is read.
TEST(CameraFrames, ShortOrInsaneLayoutsAreRefused) {
  struct Row {
    FrameLayout layout;
    std::size_t size;
    bool fits;
  };
  const Row rows[] = {
      {{FramePixels::Yuyv, 640, 480, 1280}, 640 * 480 * 2, true},
      {{FramePixels::Yuyv, 640, 480, 1280}, 640 * 480 * 2 - 1, false},
      {{FramePixels::Yuyv, 640, 480, 1000}, 640 * 480 * 2, false},     // stride shorter than a row
      {{FramePixels::Rgb24, 4, 2, 16}, 16 + 12, true},                  // last row without padding
      {{FramePixels::Rgb24, 0, 2, 16}, 100, false},
      {{FramePixels::Rgb24, 20000, 2, 60000}, 200000, false},
      {{FramePixels::Bgr24, 4, 3, 12}, 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.layout.width << "x" << r.layout.height << " stride " << r.layout.stride
                                    << " size " << r.size);
    EXPECT_EQ(platform::frame_fits(r.layout, r.size), r.fits);
  }
  bool ok = true;
  const std::vector<std::uint32_t> px = convert({FramePixels::Yuyv, 2, 2, 4}, {1, 2, 3, 4, 5, 6, 7}, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(px[0], 0xDEADBEEFu);
}

TEST(Camera, NoDeviceIsAnOrdinaryAnswer) {
  const std::unique_ptr<platform::Camera> cam = platform::make_camera();
  if (!cam->devices().empty()) GTEST_SKIP() << "a camera is connected to this machine";
  EXPECT_TRUE(cam->sizes(0).empty());
  EXPECT_FALSE(cam->open(0, {640, 480}));
  EXPECT_EQ(cam->sound_device(0), "");
  cam->close();
}

// Without its library a connected camera is not found, as if there were none.
TEST(Camera, WithoutItsLibraryNoCameraIsFound) {
  std::error_code ec;
  bool video = false;
  for (const auto& e : std::filesystem::directory_iterator("/dev", ec))
    video = video || e.path().filename().string().rfind("video", 0) == 0;
  if (!video) GTEST_SKIP() << "this machine has no video device (/dev/video*)";
  struct Restore {
    ~Restore() { platform::use_v4l2_module_for_test("v4l2"); }
  } restore;
  platform::use_v4l2_module_for_test("no_such_v4l2");
  const std::unique_ptr<platform::Camera> cam = platform::make_camera();
  EXPECT_TRUE(cam->devices().empty());
  EXPECT_TRUE(cam->sizes(0).empty());
  EXPECT_FALSE(cam->open(0, {640, 480}));
  cam->close();
}

}  // namespace
