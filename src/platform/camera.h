// Cameras (webcams, TV tuners): one frame at a time from a capture device, opened only when a
// photo is asked for. On Linux the real one speaks V4L2.
#pragma once
#include <memory>
#include <string>
#include <vector>

class TBitmap;

namespace platform {

class Camera {
public:
  virtual ~Camera() = default;
  // Names of the capture devices; empty when there is none, an ordinary answer.
  virtual std::vector<std::string> devices() const = 0;
  // Connects device index (of devices()); false when it is missing or will not deliver frames.
  virtual bool open(int index) = 0;
  // The next frame as a 32-bit picture of the device's size; false when none came.
  virtual bool grab(TBitmap& frame) = 0;
  virtual void close() = 0;   // harmless when nothing is open
};

Camera& camera();                                    // the real one
void set_camera_for_test(std::unique_ptr<Camera>);   // nullptr gives the real one back

}  // namespace platform
