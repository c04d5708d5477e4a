// Cameras (webcams, TV tuners): capture devices connected one object each, so two can run side
// by side. On Linux the real one speaks V4L2 through libv4l2, which turns the pixel formats
// cameras deliver (Motion JPEG, Bayer, ...) into ones we convert.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBitmap;

namespace platform {

struct FrameSize {
  int width = 640;
  int height = 480;
  bool operator==(const FrameSize&) const = default;
};

class Camera {
public:
  virtual ~Camera() = default;
  // Names of the capture devices; empty when there is none, an ordinary answer.
  virtual std::vector<std::string> devices() const = 0;
  // The frame sizes device index offers, largest first; empty when it names none.
  virtual std::vector<FrameSize> sizes(int index) const = 0;
  // Connects device index (of devices()) asking for the size; the device may give another.
  // False when it is missing or will not stream.
  virtual bool open(int index, FrameSize want) = 0;
  // The capture device of the sound card on the same USB device as device index, named for
  // the sound input ("plughw:CARD=..."); "" when it has none.
  virtual std::string sound_device(int index) const = 0;
  // The next frame as a 32-bit picture of the size agreed; false when none came.
  virtual bool grab(TBitmap& frame) = 0;
  virtual void close() = 0;   // harmless when nothing is open
};

// A new, unconnected camera object: the real one, or the test's.
std::unique_ptr<Camera> make_camera();
// Tests put their doubles in; an empty function gives the real one back.
void set_camera_factory_for_test(std::function<std::unique_ptr<Camera>()> factory);
// Tests: libv4l2 is looked for in the named module from now on ("v4l2" is the real one); camera
// objects made afterwards use it, and without it find no camera.
void use_v4l2_module_for_test(const std::string& module);

}  // namespace platform
