// Component, control and windowed control: the state code reads back and the events it handles.
// Every control is mirrored by one Qt widget; our Property values are the truth, Qt only shows
// them. A control created with a windowed owner also takes that owner as its Parent.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/ansistring.h"
#include "platform/graphics.h"
#include "platform/property.h"
#include "platform/types.h"

class QWidget;
class QPainter;
class TWinControl;
class TForm;
namespace platform { class HostAccess; }

using WORD = std::uint16_t;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
// The parent's edges a control keeps its distance to when the parent's client area resizes;
// anchored to both edges of a side, the control stretches. Aligned controls ignore them.
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;

// A read-only indexed list of owned items (Items[i], Count()).
template <class T>
class ItemList {
public:
  T* operator[](int i) const { return m_items.at(std::size_t(i)); }
  int Count() const { return int(m_items.size()); }
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }
  std::vector<T*>& items() { return m_items; }   // for the owner
private:
  std::vector<T*> m_items;
};

// Owns the components created with it as owner and deletes them with itself.
class TComponent : public TObject {
public:
  explicit TComponent(TComponent* AOwner = nullptr);
  TComponent(const TComponent&) = delete;
  ~TComponent() override;
  TComponent* Owner() const { return m_owner; }
  int ComponentCount() const { return int(m_components.size()); }
  TComponent* Components(int i) const { return m_components.at(std::size_t(i)); }
  AnsiString Name;
  platform::Field<int> Tag{0};
protected:
  void DestroyComponents();
private:
  TComponent* m_owner = nullptr;
  std::vector<TComponent*> m_components;
};

// A visible control. Setting a property from code mirrors it at once; none of the assignments
// here fires an event. Click() fires OnClick, as a user's click does.
class TControl : public TComponent {
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  platform::Field<TWinControl*> Parent;
  platform::Field<int> Left, Top, Width, Height;
  platform::Field<bool> Visible{true}, Enabled{true};
  platform::Field<TColor> Color;
  // While set, the control shows its parent's colour; assigning Color clears it.
  platform::Field<bool> ParentColor{false};
  TControlFont* const Font;
  platform::Field<AnsiString> Hint;
  platform::Field<bool> ShowHint{false};
  platform::Field<TCursor> Cursor{crDefault};
  // Aligned controls fill their parent's edge (top, bottom, left, right, then client), in
  // creation order, and follow its size.
  platform::Field<TAlign> Align{alNone};
  platform::Field<TAnchors> Anchors{akLeft | akTop};

  TNotifyEvent OnClick, OnDblClick, OnMouseEnter, OnMouseLeave;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  // The colour the control shows: its own, or its parent's while ParentColor is set.
  TColor EffectiveColor() const;
  TRect BoundsRect() const { return TRect(Left, Top, Left + Width, Top + Height); }
  void Show() { Visible = true; }
  void Hide() { Visible = false; }
  // Visible and every parent visible.
  bool Showing() const;
  void Repaint();
  void Refresh() { Repaint(); }
  void Invalidate();
  void Update() { Repaint(); }
  void BringToFront();
  void SendToBack();
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;
  virtual void Click();
  // The form this control lies on (itself for a form), or nullptr.
  TForm* ParentForm() const;

  // While held, font changes (and a label's fitting to its text) wait and are made once, when
  // the last hold is released: a control whose properties are set one by one is laid out once
  // instead of at each of them.
  void HoldUpdates() { ++m_hold; }
  void ReleaseUpdates();

  // For the platform layer.
  QWidget* widget() const { return m_widget; }
  static TControl* from_widget(QWidget* w);
  // The form's window is about to be shown: a control that changes what kind of native window
  // its form needs (an OpenGL surface) does so now, while the window is not mapped. Changed once
  // mapped, the window is made anew on the screen, which a window manager may never show.
  virtual void form_showing() {}

protected:
  friend class platform::HostAccess;
  friend class TWinControl;
  // Derived constructors create their widget and hand it over here, once.
  void attach(QWidget* w);
  virtual void apply_bounds();
  virtual void apply_visible();
  virtual void apply_font();
  virtual void apply_color();
  virtual void apply_cursor();
  virtual void apply_hint();
  virtual void apply_parent();
  // At the release of the last hold: what waited (the font, by default).
  virtual void apply_held();
  bool updates_held() const { return m_hold > 0; }
  bool m_font_waits = false;
  // Controls that draw themselves paint here (widget coordinates).
  virtual bool paints_itself() const { return false; }
  // Controls whose widget reports clicks itself (buttons) return false.
  virtual bool clicks_on_mouse_up() const { return true; }
  virtual void paint(QPainter& p) {}
  // The user resized the widget (forms, aligned controls).
  virtual void widget_resized(int w, int h);
  // Mouse from the widget; the default fires the events in the order down, up, click.
  virtual void mouse_down(TMouseButton b, TShiftState s, int x, int y, bool dbl);
  virtual void mouse_up(TMouseButton b, TShiftState s, int x, int y);
  virtual void mouse_move(TShiftState s, int x, int y);
  void update_widget();

  QWidget* m_widget = nullptr;
  TWinControl* m_joined = nullptr;   // the parent whose child list holds us
  bool m_click_pending = false;
  bool m_dbl_pending = false;
  int m_hold = 0;

private:
  // The base font and colours onto the widget in one palette change.
  void set_font_and_colours(bool font, bool colours);
  bool m_attaching = false, m_font_due = false, m_colour_due = false;
};

namespace platform {
// Holds a control's updates for a scope (TControl::HoldUpdates).
class HeldUpdates {
public:
  explicit HeldUpdates(TControl* c) : m_control(c) { c->HoldUpdates(); }
  ~HeldUpdates() { m_control->ReleaseUpdates(); }
  HeldUpdates(const HeldUpdates&) = delete;
  HeldUpdates& operator=(const HeldUpdates&) = delete;

private:
  TControl* m_control;
};
}  // namespace platform

// A control that can hold the focus and child controls.
class TWinControl : public TControl {
public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;
  platform::Field<bool> TabStop{false};
  platform::Field<bool> DoubleBuffered{false};
  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter, OnExit, OnResize;

  int ControlCount() const { return int(m_children.size()); }
  TControl* Controls(int i) const { return m_children.at(std::size_t(i)); }
  // Asked while its form is being shown (OnShow), the focus lands once the window shows.
  void SetFocus();
  bool Focused() const;
  // Enabled and shown, or to be shown with its form (from OnShow on).
  bool CanFocus() const;
  // The focus that a form's showing or Tab gives: an edit field selects its whole text then.
  virtual void focus_from_keyboard();

  // Where children's widgets live (a scroll box's inner area, a form's client area).
  virtual QWidget* client_widget() const { return m_widget; }
  // A child's bounds changed (scroll boxes grow their range).
  virtual void child_bounds_changed() {}
  void add_child(TControl* c);
  void remove_child(TControl* c);
  void form_showing() override;   // passed on to the visible children
  // Lays out the aligned children in the client area.
  void Realign();
  // Key events of the platform's dispatch; return false when Key was zeroed.
  virtual void key_down(WORD& key, TShiftState s);
  virtual void key_up(WORD& key, TShiftState s);
  virtual void key_press(char& key);

protected:
  void widget_resized(int w, int h) override;
  virtual TRect align_area() const { return TRect(0, 0, Width, Height); }
private:
  void follow_anchors(const TRect& area);
  std::vector<TControl*> m_children;
  bool m_aligning = false;
  int m_anchor_w = -1, m_anchor_h = -1;   // the client size the anchored children were placed in
};

namespace platform {
// Runs an event handler; an exception that escapes it goes to the application's exception
// handler and never further.
void guarded(const std::function<void()>& fn, TObject* sender = nullptr);
// Fires a handler when set, under guarded().
template <class F, class... A>
void fire(const F& handler, A&&... args) {
  if (handler) guarded([&] { handler(std::forward<A>(args)...); });
}
// A handler bound to a member function: Panel1->OnClick = platform::method(this, &TForm3::Panel1Click).
template <class C, class R, class... A>
std::function<R(A...)> method(C* obj, R (C::*fn)(A...)) {
  return [obj, fn](A... args) -> R { return (obj->*fn)(std::forward<A>(args)...); };
}
}  // namespace platform
