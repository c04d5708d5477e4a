// The capture window: a camera and the image that shows its frames.
#include "platform/devices/capture_window.h"

#include "platform/bitmap.h"
#include "platform/controls.h"
#include "platform/image.h"

namespace platform {

// Joins a camera to an optional on-screen image and keeps the latest frame. After connect(), each
// grab_frame() fetches a picture and passes it to show_frame(), which stores it and copies it to
// the view; copy_frame() hands out the stored one. Without a parent, or when not visible, there is
// no view, but frames are still kept.
CaptureWindow::CaptureWindow(TWinControl* parent, int x, int y, int width, int height, bool visible)
    : m_camera(make_camera()), m_frame(std::make_unique<TBitmap>()) {
  if (parent && visible) {
    m_view = new TImage(parent);
    m_view->Parent = parent;
    m_view->SetBounds(x, y, width, height);
    m_view->Stretch = true;
    m_view->Proportional = true;
    m_view->Center = true;
    m_view->Align = alClient;   // the view follows its host's size
  }
}

CaptureWindow::~CaptureWindow() {
  disconnect();
  delete m_view;
}

bool CaptureWindow::connect(int driver, FrameSize size) {
  disconnect();
  m_connected = m_camera && m_camera->open(driver, size);
  return m_connected;
}

void CaptureWindow::disconnect() {
  if (m_camera) m_camera->close();
  m_connected = false;
}

bool CaptureWindow::grab_frame() {
  if (!m_connected) return false;
  // Grabbed into a separate bitmap, so a failed grab leaves the last good frame in place.
  TBitmap fresh;
  if (!m_camera->grab(fresh) || fresh.Empty()) return false;
  show_frame(fresh);
  return true;
}

bool CaptureWindow::copy_frame(TBitmap& out) const {
  // Disconnecting does not clear the stored frame, so the last picture can still be copied
  // afterwards.
  if (m_frame->Empty()) return false;
  out.Assign(m_frame.get());
  out.PixelFormat = pf32bit;
  return true;
}

void CaptureWindow::show_frame(const TBitmap& frame) {
  m_frame->Assign(&frame);
  if (m_view) m_view->Picture->Bitmap->Assign(m_frame.get());
}

}  // namespace platform
