// TGLView: a view drawn with OpenGL (a compatibility context: double-buffered RGBA, 24-bit
// colour, 32-bit depth; Mesa's software renderer where there is no GPU). It keeps the last
// frame it was given and draws it again whenever the desktop asks. The viewport follows the
// view's size: -1..1 spans the whole view in both directions, as the scene's coordinates are
// device coordinates.
// Where the display gives no OpenGL at all, the view is a black area that keeps the frames.
#pragma once
#include <vector>

#include "platform/controls.h"

class TGLView : public TWinControl {
public:
  explicit TGLView(TComponent* AOwner);

  // One wireframe frame: cleared to black with depth 1.0, projection and model-view identity,
  // both faces as lines, every three corners (x, y, z each) one triangle in colour
  // (0x00BBGGRR). The frame shows at once when the view is on screen.
  void DrawWireframe(std::vector<double> corners, TColor colour);
  const std::vector<double>& FrameCorners() const { return m_corners; }
  TColor FrameColour() const { return m_colour; }
  int FramesDrawn() const { return m_frames; }   // DrawWireframe calls so far

protected:
  void widget_resized(int w, int h) override;

private:
  std::vector<double> m_corners;
  TColor m_colour = 0;
  int m_frames = 0;
  int m_seen_w = -1, m_seen_h = -1;   // size of the last resize reported
};

namespace platform {
// The frame of DrawWireframe into the current OpenGL context of a width x height view (the
// viewport the whole view); leaves the matrix stacks as it found them. Tests call it in an
// offscreen context of their own.
void render_wireframe(const std::vector<double>& corners, TColor colour, int width, int height);
}  // namespace platform
