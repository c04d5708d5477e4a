// A capture window: one camera connected to a host control (or to none, invisible), that grabs
// frames on request and shows the last one scaled into the whole host. Frames are handed
// over directly, not through the clipboard.
#pragma once
#include <memory>

#include "platform/devices/camera.h"

class TBitmap;
class TImage;
class TWinControl;

namespace platform {

class CaptureWindow {
public:
  // parent nullptr (or visible false): nothing is shown.
  CaptureWindow(TWinControl* parent, int x, int y, int width, int height, bool visible);
  ~CaptureWindow();
  CaptureWindow(const CaptureWindow&) = delete;
  CaptureWindow& operator=(const CaptureWindow&) = delete;

  // Connects device `driver` (an index of the camera's devices) at the size asked.
  bool connect(int driver, FrameSize size);
  void disconnect();
  bool connected() const { return m_connected; }
  // Grabs one frame and shows it; false (the last frame kept) when none came.
  bool grab_frame();
  // The last frame grabbed; false when there is none.
  bool copy_frame(TBitmap& out) const;
  // Shows a frame taken elsewhere (the recorder's preview) and keeps it as the last one.
  void show_frame(const TBitmap& frame);
  // The camera itself, for a recorder that takes it over while recording.
  Camera& camera() { return *m_camera; }

private:
  std::unique_ptr<Camera> m_camera;
  std::unique_ptr<TBitmap> m_frame;
  TImage* m_view = nullptr;   // owned by the parent
  bool m_connected = false;
};

}  // namespace platform
