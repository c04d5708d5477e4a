// A pointer of the program's own, drawn over one control and driven by code (the browser's
// keyboard mouse): it moves, presses and releases buttons on the widgets under it inside that
// control only. The desktop's pointer and other windows are never touched.
#pragma once
#include "platform/controls.h"

namespace platform {
class PointerOverlay;

class VirtualPointer {
public:
  explicit VirtualPointer(TWinControl* host);   // lives no longer than host
  ~VirtualPointer();
  VirtualPointer(const VirtualPointer&) = delete;
  VirtualPointer& operator=(const VirtualPointer&) = delete;

  void Show();
  void Hide();
  bool Visible() const;
  // In host client coordinates; kept inside the host.
  TPoint Position() const;
  void SetPosition(int x, int y);
  // Moves by (dx, dy) and sends the move (with the buttons held) to the widget under it.
  void MoveBy(int dx, int dy);
  // A button press or release at the pointer, sent to the widget under it.
  void Press(TMouseButton button);
  void Release(TMouseButton button);

private:
  PointerOverlay* m_overlay;   // owned by the host's widget
};
}  // namespace platform
