// Scroll bars and scroll boxes.
#pragma once
#include "platform/controls.h"
#include "platform/forms.h"

class QScrollBar;
class QScrollArea;
namespace platform {
class ResizeWatch;
}

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };

// A scroll bar. Position is clamped to Min..Max - PageSize + 1 (Max when PageSize is 0);
// OnChange fires whenever Position changes, by the user or by code; OnScroll only for the user.
class TScrollBar : public TWinControl {
public:
  explicit TScrollBar(TComponent* AOwner);
  platform::Field<TScrollBarKind> Kind{sbHorizontal};
  platform::Field<int> Min{0}, Max{100}, Position{0}, SmallChange{1}, LargeChange{1}, PageSize{0};
  TNotifyEvent OnChange;
  std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)> OnScroll;
  void SetParams(int APosition, int AMin, int AMax);
private:
  void apply_range();
  void apply_position();
  QScrollBar* m_bar;
  int m_reported = 0;
};

// One scroll bar of a scroll box: Position in pixels of the content, Range its extent
// (0: the content's own extent, from the children's bounds).
class TControlScrollBar {
public:
  explicit TControlScrollBar(QScrollBar* bar);
  platform::Field<int> Position{0}, Range{0}, Increment{8};
  platform::Field<bool> Visible{true};
  int ScrollPos() const;
  // Whether the bar shows: only while the content is larger than the view.
  bool IsScrollBarVisible() const;
  void sync_from_widget();
private:
  QScrollBar* m_bar;
};

// A scrolling area: children lie on its content, which scrolls under the visible part;
// their Left/Top are content coordinates and do not change when it scrolls.
class TScrollBox : public TWinControl {
  QScrollArea* m_area;
  QWidget* m_content;
  platform::ResizeWatch* m_viewport_watch = nullptr;

public:
  explicit TScrollBox(TComponent* AOwner);
  ~TScrollBox() override;
  TControlScrollBar* const HorzScrollBar;
  TControlScrollBar* const VertScrollBar;
  platform::Field<bool> AutoScroll{true};
  // bsSingle draws a sunken frame round the area; bsNone (the start value here) none.
  platform::Field<TFormBorderStyle> BorderStyle{bsNone};
  // Scrolls so that the control is in view.
  void ScrollInView(TControl* c);
  QWidget* client_widget() const override;
  void child_bounds_changed() override;
  TRect align_area() const override;
};
