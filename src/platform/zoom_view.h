// ZoomView: an image control that shows its picture enlarged by whole pixels, painting only
// the part of the control that is exposed, so a view of any size never needs an enlarged copy.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/image.h"

class QImage;
class QRect;
class QPainter;

namespace platform {

// With Stretch the picture fills the control's bounds, each control pixel taking the picture
// pixel under its centre (nearest neighbour: at z times the picture's size every pixel is a z by
// z square); without Stretch the picture is shown 1:1 at the top-left. Center, Proportional and
// Transparent do not apply. The control's colour fills what the picture does not cover.
class ZoomView : public TImage {
public:
  explicit ZoomView(TComponent* AOwner);
  ~ZoomView() override;
  // Colour 0x00BBGGRR that a paint puts at control point (x, y); -1 where the picture is not shown.
  TColor colour_at(int x, int y) const;
  // The part r of the control (control coordinates) as a Qt image of r's size.
  QImage render(const QRect& r) const;
  // Repaints only what shows the picture rectangle r (picture pixels, right and bottom
  // excluded), for callers that changed a small part of the picture through row32.
  void picture_part_changed(const TRect& r);
  // Called with the picture rectangle (picture pixels, right and bottom excluded) before any
  // of it is painted, rendered or read through colour_at, so that an owner that brings its
  // picture up to date only where it is seen can do so first.
  std::function<void(const TRect&)> OnShowPart;
  // Where the shown pixels are read, when given: a bitmap its owner composes, read in place
  // instead of a copy of it in Picture (nullptr from it shows nothing).
  std::function<const TBitmap*()> Source;

protected:
  void paint(QPainter& p) override;

private:
  // Picture pixel under the centre of control pixel pos along one axis; -1 outside.
  int source(int pos, int picture_len, int control_len) const;
  // The picture rectangle that control rectangle r shows, handed to OnShowPart.
  void show_part(const QRect& r) const;
  // The picture shown: Source's, else Picture's; nullptr when there is none or it is empty.
  const TBitmap* shown() const;
  // Writes the part r of the control showing b into rows of dst, stride pixels apart.
  void render_into(const TBitmap& b, const QRect& r, std::uint32_t back, std::uint32_t* dst, std::ptrdiff_t stride) const;
  // Which picture column each control column of a rendering shows, kept while the columns stay.
  struct Columns {
    int left = 0, width = -1, picture_len = -1, control_len = -1;
    bool stretch = false;
    int lead = 0, shown = 0;          // background columns before the picture, picture columns
    int first = 0;                    // unstretched: the picture column of the first shown one
    std::vector<int> source;          // stretched: the picture column of each shown column
    std::vector<std::pair<int, int>> runs;   // the same as runs of (picture column, count)
  };
  const Columns& columns(const QRect& r, int picture_len) const;
  // Where control point r's top-left lies in the image p paints, when the paint may write
  // r there itself; nullptr when p would not write every pixel of r as it is.
  static std::uint32_t* direct_target(QPainter& p, const QRect& r);
  mutable Columns m_columns;
  std::unique_ptr<QImage> m_band;   // the paint's band, kept across paints
};

}  // namespace platform
