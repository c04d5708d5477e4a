// Scroll bars and scroll boxes over QScrollBar and QScrollArea.
#include "platform/scrolling.h"

#include <functional>

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

#include "platform/qt_bridge.h"

// ---- TScrollBar

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  Width.set_quietly(121);
  Height.set_quietly(17);
  auto* w = new platform::Host<QScrollBar>(Qt::Horizontal);
  w->pass_mouse_to_qt = true;
  m_bar = w;
  // The handlers run only on later assignments, so the bar is built horizontal to match the start
  // value of Kind.
  Kind.on_set([this] { m_bar->setOrientation(Kind == sbHorizontal ? Qt::Horizontal : Qt::Vertical); });
  Min.on_set([this] { apply_range(); });
  Max.on_set([this] { apply_range(); });
  PageSize.on_set([this] { apply_range(); });
  SmallChange.on_set([this] { m_bar->setSingleStep(SmallChange); });
  LargeChange.on_set([this] { m_bar->setPageStep(LargeChange); });
  Position.on_set([this] { apply_position(); });
  QObject::connect(m_bar, &QScrollBar::actionTriggered, [this](int action) {
    TScrollCode code = scPosition;
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: code = scLineUp; break;
      case QAbstractSlider::SliderSingleStepAdd: code = scLineDown; break;
      case QAbstractSlider::SliderPageStepSub: code = scPageUp; break;
      case QAbstractSlider::SliderPageStepAdd: code = scPageDown; break;
      case QAbstractSlider::SliderToMinimum: code = scTop; break;
      case QAbstractSlider::SliderToMaximum: code = scBottom; break;
      case QAbstractSlider::SliderMove: code = scTrack; break;
      default: break;
    }
    // Qt has already moved sliderPosition for this action but has not yet changed the value.
    // OnScroll gets the proposed position by reference, and what it leaves there is written back
    // before Qt takes it over as the value.
    int pos = m_bar->sliderPosition();
    platform::fire(OnScroll, this, code, pos);
    m_bar->setSliderPosition(pos);
  });
  QObject::connect(m_bar, &QScrollBar::valueChanged, [this](int v) {
    // Position and m_reported are both updated before OnChange fires, so a handler reads the new
    // position, and one that assigns Position again is compared with the latest value.
    Position.set_quietly(v);
    if (v == m_reported) return;
    m_reported = v;
    platform::fire(OnChange, this);
  });
  attach(w);
  // Applies the start values, for which no handler has run. Position 0 equals m_reported, so this
  // fires no OnChange.
  apply_range();
  m_bar->setSingleStep(1);
  // Qt's own page step is 10; this matches the start value of LargeChange.
  m_bar->setPageStep(1);
}

void TScrollBar::apply_range() {
  // The last position still shows a full page: Max 100 with PageSize 10 gives 91, and without a
  // page size it stays 100.
  const int top = PageSize > 0 ? Max - PageSize + 1 : int(Max);
  {
    // setRange may move the value into the new range and signal it. That is kept silent here, so
    // that apply_position reports the change, and only once.
    const QSignalBlocker block(m_bar);
    // A page larger than the range would put the end below Min: Min 0, Max 5 and PageSize 10 give
    // -4, which is raised to 0, so the bar has one position. This also keeps the bounds in order
    // for std::clamp.
    m_bar->setRange(Min, std::max(int(Min), top));
  }
  apply_position();
}

// Clamps Position to the bar's range, mirrors it into the widget and fires OnChange only if the
// result differs from the last reported one. Assigning 150 while already at an end of 100 fires
// nothing.
void TScrollBar::apply_position() {
  const int clamped = std::clamp(int(Position), m_bar->minimum(), m_bar->maximum());
  // Set quietly because this runs from Position's own handler, which would otherwise be entered
  // again.
  Position.set_quietly(clamped);
  {
    const QSignalBlocker block(m_bar);
    m_bar->setValue(clamped);
  }
  if (clamped != m_reported) {
    m_reported = clamped;
    platform::fire(OnChange, this);
  }
}

// Stores all three values before applying any. Going from 0..100 at 50 to 200..300 at 250 by
// single assignments would first clamp Position to 200 and fire OnChange for it; here only 250 is
// reported.
void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  Min.set_quietly(AMin);
  Max.set_quietly(AMax);
  Position.set_quietly(APosition);
  apply_range();
}

// ---- TScrollBox

TControlScrollBar::TControlScrollBar(QScrollBar* bar) : m_bar(bar) {
  Position.on_set([this] {
    m_bar->setValue(Position);
    // The bar limits the value to its range, so the result is read back: assigning 500 where the
    // bar ends at 200 leaves Position at 200. If the bar was already there, no valueChanged comes
    // to correct it.
    Position.set_quietly(m_bar->value());
  });
  // A step of 0 or less would leave the arrows dead or reversed, so it is at least 1.
  Increment.on_set([this] { m_bar->setSingleStep(std::max(1, int(Increment))); });
  m_bar->setSingleStep(8);
}

int TControlScrollBar::ScrollPos() const { return m_bar->value(); }
// Qt also reports false while the box or its window is not shown, even if the content is larger
// than the view.
bool TControlScrollBar::IsScrollBarVisible() const { return m_bar->isVisible(); }
void TControlScrollBar::sync_from_widget() { Position.set_quietly(m_bar->value()); }

namespace {
QScrollArea* make_scroll_area() {
  auto* area = new platform::Host<QScrollArea>();
  area->pass_mouse_to_qt = true;
  // As the class library's scroll box, it takes no focus by a click (Qt's scroll area would).
  area->setFocusPolicy(Qt::NoFocus);
  area->setFrameShape(QFrame::NoFrame);
  // child_bounds_changed alone sizes the content; Qt would otherwise fit it to the viewport.
  area->setWidgetResizable(false);
  return area;
}
}  // namespace

namespace platform {
// Runs a callback whenever the watched widget is resized.
class ResizeWatch : public QObject {
public:
  explicit ResizeWatch(std::function<void()> on_resize) : m_on_resize(std::move(on_resize)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize) m_on_resize();
    // The event is only observed, so the viewport still handles it.
    return false;
  }
private:
  std::function<void()> m_on_resize;
};
}  // namespace platform

TScrollBox::TScrollBox(TComponent* AOwner)
    : TWinControl(AOwner),
      m_area(make_scroll_area()),
      m_content(new QWidget()),
      HorzScrollBar(new TControlScrollBar(m_area->horizontalScrollBar())),
      VertScrollBar(new TControlScrollBar(m_area->verticalScrollBar())) {
  auto* area = m_area;
  m_content->resize(0, 0);
  // The scroll area takes ownership of the content widget, so the destructor does not delete it.
  area->setWidget(m_content);
  BorderStyle.on_set([this] {
    m_area->setFrameStyle(BorderStyle == bsNone ? QFrame::NoFrame : int(QFrame::StyledPanel) | int(QFrame::Sunken));
  });
  HorzScrollBar->Range.on_set([this] { child_bounds_changed(); });
  VertScrollBar->Range.on_set([this] { child_bounds_changed(); });
  HorzScrollBar->Visible.on_set([this] {
    m_area->setHorizontalScrollBarPolicy(HorzScrollBar->Visible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  });
  VertScrollBar->Visible.on_set([this] {
    m_area->setVerticalScrollBarPolicy(VertScrollBar->Visible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  });
  // The content is never smaller than the viewport, so it follows the viewport: a content left at
  // an earlier, larger viewport would show scroll bars over a picture that fits.
  m_viewport_watch = new platform::ResizeWatch([this] { child_bounds_changed(); });
  area->viewport()->installEventFilter(m_viewport_watch);
  QObject::connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, [this] { HorzScrollBar->sync_from_widget(); });
  QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, [this] { VertScrollBar->sync_from_widget(); });
  Width.set_quietly(185);
  Height.set_quietly(41);
  attach(area);
}

TScrollBox::~TScrollBox() {
  // The area outlives this body, so the watch is detached first: a later resize would lead to
  // child_bounds_changed, which reads the bar objects deleted below.
  m_area->viewport()->removeEventFilter(m_viewport_watch);
  delete m_viewport_watch;
  delete HorzScrollBar;
  delete VertScrollBar;
}

QWidget* TScrollBox::client_widget() const { return m_content; }

// Aligned children are laid out in the visible part, not the whole content, so they do not follow
// a content made wide by other children.
TRect TScrollBox::align_area() const {
  const QSize vp = m_area->viewport()->size();
  return TRect(0, 0, vp.width(), vp.height());
}

// Sizes the content per axis: a non-zero Range fixes the extent, while 0 takes the furthest edge
// of the children if AutoScroll is on. With a viewport 185 wide, a child at Left 150 and Width 100
// makes the content 250 wide, so it scrolls by 65.
void TScrollBox::child_bounds_changed() {
  int w = HorzScrollBar->Range, h = VertScrollBar->Range;
  if (AutoScroll) {
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      // Aligned children take their size from the viewport; counting them would keep the content
      // large after the viewport shrinks.
      if (!c->Visible || c->Align != alNone) continue;
      if (HorzScrollBar->Range == 0) w = std::max(w, c->Left + c->Width);
      if (VertScrollBar->Range == 0) h = std::max(h, c->Top + c->Height);
    }
  }
  const QSize vp = m_area->viewport()->size();
  m_content->resize(std::max(w, vp.width()), std::max(h, vp.height()));
}

void TScrollBox::ScrollInView(TControl* c) {
  // ensureVisible takes a point and margins round it, so the centre and half sizes are passed:
  // Left 100 and Width 50 become 125 with margin 25, covering 100 to 150.
  m_area->ensureVisible(c->Left + c->Width / 2, c->Top + c->Height / 2, c->Width / 2, c->Height / 2);
}
