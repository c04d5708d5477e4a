// Cameras for tests: a rig that the camera service makes its camera objects from. Device i
// gives frames of colours[i] (one colour, the rig's size); the rig counts what was done.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/devices/camera.h"

namespace support {

struct FakeCameraRig {
  std::vector<std::string> names;               // empty: no camera
  std::vector<TColor> colours{clRed, clBlue};   // the frames of device 0, 1, ...
  std::vector<std::string> sound_devices;        // device i's sound card; missing: none
  platform::FrameSize size{640, 480};
  std::vector<platform::FrameSize> offered{{640, 480}, {320, 240}};
  std::atomic<int> opened{0};      // connects that succeeded
  std::atomic<int> open_now{0};    // cameras connected right now
  std::atomic<int> grabs{0};
  bool refuse_open = false;        // devices are listed but will not connect
  platform::FrameSize last_asked;

  FakeCameraRig() {
    platform::set_camera_factory_for_test([this] { return std::unique_ptr<platform::Camera>(new Camera(*this)); });
  }
  ~FakeCameraRig() { platform::set_camera_factory_for_test({}); }
  FakeCameraRig(const FakeCameraRig&) = delete;
  FakeCameraRig& operator=(const FakeCameraRig&) = delete;

  class Camera : public platform::Camera {
  public:
    explicit Camera(FakeCameraRig& rig) : m_rig(rig) {}
    ~Camera() override { close(); }
    std::vector<std::string> devices() const override { return m_rig.names; }
    std::vector<platform::FrameSize> sizes(int index) const override {
      return index >= 0 && index < int(m_rig.names.size()) ? m_rig.offered : std::vector<platform::FrameSize>{};
    }
    std::string sound_device(int index) const override {
      return index >= 0 && index < int(m_rig.sound_devices.size()) ? m_rig.sound_devices[std::size_t(index)]
                                                                     : std::string();
    }
    bool open(int index, platform::FrameSize want) override {
      close();
      m_rig.last_asked = want;
      if (m_rig.refuse_open || index < 0 || index >= int(m_rig.names.size())) return false;
      m_index = index;
      ++m_rig.opened;
      ++m_rig.open_now;
      return true;
    }
    bool grab(TBitmap& frame) override {
      if (m_index < 0) return false;
      ++m_rig.grabs;
      const TColor c = m_rig.colours[std::size_t(m_index) % m_rig.colours.size()];
      frame.SetSize(m_rig.size.width, m_rig.size.height);
      frame.PixelFormat = pf32bit;
      for (int y = 0; y < m_rig.size.height; ++y) {
        std::uint32_t* row = frame.row32(y);
        for (int x = 0; x < m_rig.size.width; ++x) row[x] = platform::pixel_of(c);
      }
      return true;
    }
    void close() override {
      if (m_index >= 0) --m_rig.open_now;
      m_index = -1;
    }

  private:
    FakeCameraRig& m_rig;
    int m_index = -1;
  };
};

}  // namespace support
