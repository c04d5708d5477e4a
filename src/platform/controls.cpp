// Components, controls and windowed controls over Qt widgets; the Qt boundary conversions.
#include "platform/controls.h"

#include <QApplication>
#include <QCursor>
#include <QFontInfo>

#include <cstdio>

#include "platform/base/cp1251.h"
#include "platform/base/cp866.h"
#include "platform/forms.h"
#include "platform/keyboard.h"
#include "platform/qt_bridge.h"

namespace platform {
QString to_qstring(const AnsiString& s) { return QString::fromStdString(cp1251::to_utf8(s.str())); }
QString to_qstring(const AnsiString& s, int charset) {
  // Only the OEM character set is decoded as code page 866, byte by byte; other character sets are
  // taken as code page 1251.
  if (charset != OEM_CHARSET) return to_qstring(s);
  QString out;
  for (unsigned char b : s.str()) {
    const char32_t cp = cp866::to_unicode(b);
    out += QString::fromUcs4(&cp, 1);
  }
  return out;
}
AnsiString from_qstring(const QString& s) { return AnsiString(cp1251::from_utf8(s.toStdString())); }
AnsiString name_from_qstring(const QString& s) { return AnsiString(cp1251::name_from_utf8(s.toStdString())); }

QColor to_qcolor(TColor c) {
  const TColor rgb = ColorToRGB(c);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
TColor from_qcolor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

QFont to_qfont(const TFont& f) {
  QFont q(to_qstring(f.Name));
  // The sign of Height is dropped: -13 and 13 both give 13 pixels. Zero becomes 11, because Qt
  // wants a pixel size above zero.
  q.setPixelSize(f.Height < 0 ? -f.Height : (f.Height > 0 ? f.Height : 11));
  const TFontStyles st = f.Style;
  q.setBold(st.Contains(fsBold));
  q.setItalic(st.Contains(fsItalic));
  q.setUnderline(st.Contains(fsUnderline));
  q.setStrikeOut(st.Contains(fsStrikeOut));
  return q;
}

void font_from_qfont(TControlFont& f, const QFont& q) {
  TFontStyles st;
  if (q.bold()) st << fsBold;
  if (q.italic()) st << fsItalic;
  if (q.underline()) st << fsUnderline;
  if (q.strikeOut()) st << fsStrikeOut;
  f.Name = from_qstring(q.family());
  // Qt reports a pixel size of -1 for a font given in points. The point size is then rounded to
  // the nearest whole: 9.75 gives 10.
  if (q.pixelSize() > 0) f.Height = -q.pixelSize();
  else f.Size = int(q.pointSizeF() + 0.5);
  f.Style = st;
}

Qt::CursorShape to_qcursor(TCursor c) {
  switch (c) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: case crVSplit: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: case crHSplit: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crNoDrop: case crNo: return Qt::ForbiddenCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    // Covers crDefault too, though apply_cursor() handles that one before it gets here.
    default: return Qt::ArrowCursor;
  }
}

// Qt's button set includes the button just pressed on a press but leaves out the one just
// released, so a left release comes without ssLeft.
TShiftState shift_of(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  TShiftState s;
  if (m & Qt::ShiftModifier) s << ssShift;
  if (m & Qt::ControlModifier) s << ssCtrl;
  if (m & Qt::AltModifier) s << ssAlt;
  if (b & Qt::LeftButton) s << ssLeft;
  if (b & Qt::RightButton) s << ssRight;
  if (b & Qt::MiddleButton) s << ssMiddle;
  return s;
}

namespace {
// For other buttons, such as the side ones, the answer is false and out is unchanged;
// mouse_event() then drops the event.
bool button_of(Qt::MouseButton qb, TMouseButton& out) {
  switch (qb) {
    case Qt::LeftButton: out = mbLeft; return true;
    case Qt::RightButton: out = mbRight; return true;
    case Qt::MiddleButton: out = mbMiddle; return true;
    default: return false;
  }
}
}  // namespace

void HostAccess::mouse_event(TControl* c, QMouseEvent* e) {
  const int x = int(e->position().x()), y = int(e->position().y());
  TMouseButton b = mbLeft;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      if (button_of(e->button(), b)) c->mouse_down(b, shift_of(e->modifiers(), e->buttons()), x, y, false);
      break;
    // Qt sends the second press of a double click as this event in place of a press, so it has to
    // count as a mouse down as well.
    case QEvent::MouseButtonDblClick:
      if (button_of(e->button(), b)) c->mouse_down(b, shift_of(e->modifiers(), e->buttons()), x, y, true);
      break;
    case QEvent::MouseButtonRelease:
      if (button_of(e->button(), b)) c->mouse_up(b, shift_of(e->modifiers(), e->buttons()), x, y);
      break;
    case QEvent::MouseMove: c->mouse_move(shift_of(e->modifiers(), e->buttons()), x, y); break;
    default: break;
  }
}

void HostAccess::enter_leave(TControl* c, bool enter) {
  fire(enter ? c->OnMouseEnter : c->OnMouseLeave, c);
}

void guarded(const std::function<void()>& fn, TObject* sender) {
  // Handlers are called from Qt's event delivery, which does not support exceptions passing
  // through it.
  try {
    fn();
  } catch (...) {
    if (Application) {
      // Called inside the catch block, so the exception is still the current one and can be
      // rethrown there to learn its type.
      Application->HandleException(sender);
    } else {
      std::fprintf(stderr, "unhandled exception in an event handler\n");
    }
  }
}
}  // namespace platform

// ---- TComponent

TComponent::TComponent(TComponent* AOwner) : m_owner(AOwner) {
  if (m_owner) m_owner->m_components.push_back(this);
}

TComponent::~TComponent() {
  // TControl and TWinControl destructors do this earlier, while their own parts still exist; for
  // them the list is already empty here.
  DestroyComponents();
  if (m_owner) std::erase(m_owner->m_components, this);
}

void TComponent::DestroyComponents() {
  // Newest first. The list is looked at afresh each round, since deleting one component may take
  // others out of it as well.
  while (!m_components.empty()) {
    TComponent* c = m_components.back();
    delete c;   // its destructor removes it from the list
  }
}

// ---- TControl

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner),
      Parent(nullptr, [this] { apply_parent(); }),
      Left(0, [this] { apply_bounds(); }),
      Top(0, [this] { apply_bounds(); }),
      Width(0, [this] { apply_bounds(); }),
      Height(0, [this] { apply_bounds(); }),
      Color(clBtnFace, [this] {
        // Cleared quietly, or its own handler would apply the colour a second time.
        ParentColor.set_quietly(false);
        apply_color();
      }),
      Font(new TControlFont()),
      Hint(AnsiString(), [this] { apply_hint(); }) {
  Visible.on_set([this] { apply_visible(); });
  Enabled.on_set([this] {
    if (m_widget) m_widget->setEnabled(Enabled);
  });
  ShowHint.on_set([this] { apply_hint(); });
  ParentColor.on_set([this] { apply_color(); });
  Cursor.on_set([this] { apply_cursor(); });
  // The parent does the layout, as one control's alignment moves its neighbours. Without a parent
  // nothing happens until one is set, when apply_parent() leads to Realign() through
  // apply_bounds().
  Align.on_set([this] {
    if (TWinControl* p = Parent) p->Realign();
  });
  Font->OnChange = [this] {
    if (updates_held()) m_font_waits = true;
    else apply_font();
  };
}

void TControl::ReleaseUpdates() {
  // Holds nest: after two holds the first release only counts down and the second applies what
  // waited. A release without a hold is ignored.
  if (m_hold > 0 && --m_hold == 0) apply_held();
}

void TControl::apply_held() {
  if (!m_font_waits) return;
  m_font_waits = false;
  apply_font();
}

TControl::~TControl() {
  DestroyComponents();
  // Leaves the child list first, so that the parent's layout does not meet a control that is half
  // gone.
  if (m_joined) m_joined->remove_child(this);
  if (m_widget) {
    // The host forgets its control before the widget is deleted, so from_widget() no longer finds
    // this control through it.
    if (auto* h = dynamic_cast<platform::HostBase*>(m_widget)) h->control = nullptr;
    delete m_widget;
  }
  delete Font;
}

void TControl::attach(QWidget* w) {
  // Set before all else, since the apply functions return at once without a widget.
  m_widget = w;
  if (auto* h = dynamic_cast<platform::HostBase*>(w)) {
    h->control = this;
    // Move handlers run with no button held too (previews, the status line, hover texts).
    w->setMouseTracking(true);
  }
  // The font and colours reach the widget in one change at the end, not at each step here
  // (the owner's font, the parent, then ours): most of a control's making was palette changes.
  m_attaching = true;
  if (auto* p = dynamic_cast<TWinControl*>(Owner())) {
    Font->Assign(p->Font);
    Parent = p;
  }
  // While m_attaching is set, the base versions only mark the font and colours as due. Calling
  // both here marks them even when no owner gave a font or parent.
  apply_font();
  apply_color();
  m_attaching = false;
  set_font_and_colours(m_font_due, m_colour_due);
  m_font_due = m_colour_due = false;
  // Sizes that derived constructors set quietly reach the widget here.
  apply_bounds();
  apply_visible();
}

TControl* TControl::from_widget(QWidget* w) {
  // The widget may be an inner part that Qt made, so the search climbs until a host with a living
  // control is found.
  for (; w; w = w->parentWidget()) {
    if (auto* h = dynamic_cast<platform::HostBase*>(w); h && h->control) return h->control;
  }
  return nullptr;
}

void TControl::apply_parent() {
  if (!m_widget) return;
  TWinControl* p = Parent;
  // The Parent field already holds the new parent; m_joined remembers the old one, whose list must
  // drop this control.
  if (m_joined) m_joined->remove_child(this);
  m_joined = p;
  m_widget->setParent(p ? p->client_widget() : nullptr);
  if (p) p->add_child(this);
  apply_bounds();
  // Qt hides a widget when its parent changes, so its visibility has to be applied again.
  apply_visible();
}

// The four values are stored quietly and applied once; assigning them one by one would move the
// widget and lay out the parent up to four times.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  Left.set_quietly(ALeft);
  Top.set_quietly(ATop);
  Width.set_quietly(AWidth);
  Height.set_quietly(AHeight);
  apply_bounds();
}

void TControl::apply_bounds() {
  if (!m_widget) return;
  m_widget->setGeometry(Left, Top, std::max(0, int(Width)), std::max(0, int(Height)));
  if (TWinControl* p = Parent) {
    // An aligned control does not keep a place of its own: the parent lays out all its aligned
    // children again. When the call comes from Realign() itself, m_aligning ends it at once.
    if (Align != alNone) p->Realign();
    p->child_bounds_changed();
  }
}

void TControl::apply_visible() {
  if (!m_widget) return;
  m_widget->setVisible(Visible);
  // Realign() passes over hidden controls, so the neighbours take up the room of one that hides
  // and give it back when it shows.
  if (TWinControl* p = Parent; p && Align != alNone) p->Realign();
}

void TControl::apply_font() {
  if (m_attaching) m_font_due = true;
  else set_font_and_colours(true, false);
}

void TControl::apply_color() {
  if (m_attaching) m_colour_due = true;
  else set_font_and_colours(false, true);
}

void TControl::set_font_and_colours(bool font, bool colours) {
  if (!m_widget || (!font && !colours)) return;
  if (font) m_widget->setFont(platform::to_qfont(*Font));
  // Starts from the widget's present palette, so that a change of font leaves the background alone
  // and a change of colour leaves the text colour alone. The text colour belongs to the font,
  // which is why a font change reaches the palette.
  QPalette pal = m_widget->palette();
  if (font) {
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      pal.setColor(r, platform::to_qcolor(Font->Color));
  }
  if (colours) {
    for (QPalette::ColorRole r : {QPalette::Window, QPalette::Base}) pal.setColor(r, platform::to_qcolor(EffectiveColor()));
  }
  m_widget->setPalette(pal);
  m_widget->update();
}

void TControl::apply_cursor() {
  if (!m_widget) return;
  // Unsetting lets the widget show its parent widget's cursor, which setting an arrow would not.
  if (Cursor == crDefault) m_widget->unsetCursor();
  else m_widget->setCursor(platform::to_qcursor(Cursor));
}

void TControl::apply_hint() {
  // Qt shows no tip for an empty text, so this also turns the hint off.
  if (m_widget) m_widget->setToolTip(ShowHint ? platform::to_qstring(Hint) : QString());
}

TColor TControl::EffectiveColor() const {
  // Climbs until a control with its own colour is met. With ParentColor set but no parent, the
  // control's own Color is used.
  if (ParentColor) {
    if (TWinControl* p = Parent) return p->EffectiveColor();
  }
  return Color;
}

bool TControl::Showing() const { return m_widget && m_widget->isVisible(); }
void TControl::Repaint() {
  if (m_widget) m_widget->repaint();
}
void TControl::Invalidate() { update_widget(); }
void TControl::update_widget() {
  // Only asks for a paint event, so several calls before the event loop runs end in one drawing;
  // Repaint() draws before it returns.
  if (m_widget) m_widget->update();
}
void TControl::BringToFront() {
  if (m_widget) m_widget->raise();
}
void TControl::SendToBack() {
  if (m_widget) m_widget->lower();
}

TPoint TControl::ClientToScreen(TPoint p) const {
  if (!m_widget) return p;
  const QPoint q = m_widget->mapToGlobal(QPoint(p.x, p.y));
  return TPoint(q.x(), q.y());
}

TPoint TControl::ScreenToClient(TPoint p) const {
  if (!m_widget) return p;
  const QPoint q = m_widget->mapFromGlobal(QPoint(p.x, p.y));
  return TPoint(q.x(), q.y());
}

void TControl::Click() { platform::fire(OnClick, this); }

TForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c) {
    if (auto* f = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(f);
    c = c->Parent;
  }
  return nullptr;
}

void TControl::widget_resized(int w, int h) {
  // Quietly, because the widget already has this size and must not be given it again.
  Width.set_quietly(w);
  Height.set_quietly(h);
}

void TControl::mouse_down(TMouseButton b, TShiftState s, int x, int y, bool dbl) {
  platform::note_mouse_button(b, true);
  if (dbl) {
    s << ssDouble;
    m_dbl_pending = true;
    platform::fire(OnDblClick, this);
  } else if (b == mbLeft) {
    // A release counts as a click only after a left press on this same control.
    m_click_pending = true;
  }
  platform::fire(OnMouseDown, this, b, s, x, y);
}

void TControl::mouse_up(TMouseButton b, TShiftState s, int x, int y) {
  platform::note_mouse_button(b, false);
  platform::fire(OnMouseUp, this, b, s, x, y);
  if (b != mbLeft || !clicks_on_mouse_up()) return;
  // In a control 75 wide, x from 0 to 74 counts, so dragging off before the release cancels the
  // click. A left double click arrives as press, release, double press, release: the first release
  // clicks and the second does not, as m_dbl_pending is set.
  const bool click = m_click_pending && !m_dbl_pending && x >= 0 && y >= 0 && x < Width && y < Height;
  // Both flags are cleared before Click(), because a handler may run its own event loop and
  // receive further mouse events.
  m_click_pending = false;
  m_dbl_pending = false;
  // Click() is virtual, so an override can throw outside fire(); the guard covers that too.
  if (click) platform::guarded([&] { Click(); }, this);
}

void TControl::mouse_move(TShiftState s, int x, int y) { platform::fire(OnMouseMove, this, s, x, y); }

// ---- TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // Owned children must go while m_children still exists, since their destructors call
  // remove_child() on this control.
  DestroyComponents();
  // Children that outlive us keep their widgets: take them out of ours before it goes.
  for (TControl* c : m_children) {
    // Set quietly, because apply_parent() would call remove_child() and erase from the list being
    // walked.
    c->Parent.set_quietly(nullptr);
    c->m_joined = nullptr;
    if (c->m_widget) c->m_widget->setParent(nullptr);
  }
}

void TWinControl::add_child(TControl* c) {
  // A control is listed once. The list order is also the layout order within one alignment, and a
  // child that gets its parent anew moves to the end, as apply_parent() removes it first.
  if (std::find(m_children.begin(), m_children.end(), c) == m_children.end()) m_children.push_back(c);
}
void TWinControl::remove_child(TControl* c) { std::erase(m_children, c); }

void TWinControl::form_showing() {
  for (TControl* c : m_children)
    if (c->Visible) c->form_showing();
}

void TWinControl::SetFocus() {
  if (!m_widget) return;
  // The form is asked first and may take the request over, in which case there is nothing to do
  // now. A form that focuses itself skips this.
  if (TForm* f = ParentForm(); f && f != this && f->focus_when_shown(this)) return;
  m_widget->setFocus(Qt::OtherFocusReason);
}
void TWinControl::focus_from_keyboard() {
  if (m_widget) m_widget->setFocus(Qt::TabFocusReason);
}
bool TWinControl::Focused() const { return m_widget && m_widget->hasFocus(); }
bool TWinControl::CanFocus() const {
  if (!m_widget || !m_widget->isEnabled()) return false;
  if (m_widget->isVisible()) return true;
  const TForm* f = ParentForm();
  // The form counts as visible but its window is not shown yet: isVisibleTo() tells whether the
  // widget would appear with the window, which fails if a parent in between is hidden.
  return f && f != this && f->Visible && m_widget->isVisibleTo(m_widget->window());
}

void TWinControl::key_down(WORD& key, TShiftState s) { platform::fire(OnKeyDown, this, key, s); }
void TWinControl::key_up(WORD& key, TShiftState s) { platform::fire(OnKeyUp, this, key, s); }
void TWinControl::key_press(char& key) { platform::fire(OnKeyPress, this, key); }

void TWinControl::widget_resized(int w, int h) {
  // Compared before the base version stores the new size, after which no difference could be seen.
  const bool changed = w != Width || h != Height;
  TControl::widget_resized(w, h);
  if (changed) {
    Realign();
    platform::fire(OnResize, this);
  }
}

void TWinControl::follow_anchors(const TRect& area) {
  // The first call has no earlier size (-1), so it only records the area and moves nothing.
  const int dw = m_anchor_w < 0 ? 0 : area.Width() - m_anchor_w;
  const int dh = m_anchor_h < 0 ? 0 : area.Height() - m_anchor_h;
  m_anchor_w = area.Width();
  m_anchor_h = area.Height();
  if (dw == 0 && dh == 0) return;
  for (TControl* c : m_children) {
    const TAnchors a = c->Anchors;
    if (c->Align != alNone || a == (akLeft | akTop)) continue;
    int l = c->Left, t = c->Top, w = c->Width, h = c->Height;
    // If the area grows from 200 to 260, dw is 60. A control at Left 10 with Width 80 moves to 70
    // when anchored right only, and stretches to 140 when anchored left and right.
    if (a & akRight) {
      if (a & akLeft) w = std::max(0, w + dw);
      else l += dw;
    }
    if (a & akBottom) {
      if (a & akTop) h = std::max(0, h + dh);
      else t += dh;
    }
    c->SetBounds(l, t, w, h);
  }
}

void TWinControl::Realign() {
  // SetBounds() below comes back here through apply_bounds(); the flag stops that recursion.
  if (m_aligning) return;
  m_aligning = true;
  TRect area = align_area();
  // Anchored children follow the whole client area, so this comes before the aligned ones take
  // their shares of it.
  follow_anchors(area);
  // Each aligned child cuts its strip from what the earlier ones left. In an area of 300 by 200, a
  // top child 30 high gets the full 300, a left child 50 wide then gets 170 in height, and a
  // client child gets 250 by 170 at (50, 30).
  const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
  for (TAlign a : order) {
    for (TControl* c : m_children) {
      if (c->Align != a || !c->Visible) continue;
      switch (a) {
        case alTop:
          c->SetBounds(area.Left, area.Top, area.Width(), c->Height);
          // Height is read again after SetBounds(), so the strip matches the size the control
          // really has now.
          area.Top += c->Height;
          break;
        case alBottom:
          c->SetBounds(area.Left, area.Bottom - c->Height, area.Width(), c->Height);
          area.Bottom -= c->Height;
          break;
        case alLeft:
          c->SetBounds(area.Left, area.Top, c->Width, area.Height());
          area.Left += c->Width;
          break;
        case alRight:
          c->SetBounds(area.Right - c->Width, area.Top, c->Width, area.Height());
          area.Right -= c->Width;
          break;
        default:
          // The area is not reduced here, so several client children lie on top of each other. It
          // can be negative when the strips need more room than there is, hence the lower limit of
          // 0.
          c->SetBounds(area.Left, area.Top, std::max(0, area.Width()), std::max(0, area.Height()));
          break;
      }
    }
  }
  m_aligning = false;
  // Told once more after the layout is complete, when all the children have their final bounds.
  child_bounds_changed();
}
