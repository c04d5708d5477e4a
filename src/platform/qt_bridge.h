// Internal to the platform layer (.cpp files only): the one place where our strings, colours,
// fonts and events meet Qt's, and the widget template that mirrors a control.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <functional>

#include "platform/bitmap.h"
#include "platform/controls.h"
#include "platform/graphics.h"

namespace platform {
QString to_qstring(const AnsiString& s);       // code page 1251 -> Unicode
// Text of a control whose font has the character set charset: 866 for OEM_CHARSET, else 1251.
QString to_qstring(const AnsiString& s, int charset);
AnsiString from_qstring(const QString& s);     // Unicode -> code page 1251 ('?' where it has none)
// A file name from Qt, kept whole even where code page 1251 lacks its letters (see cp1251.h).
AnsiString name_from_qstring(const QString& s);
QColor to_qcolor(TColor c);                    // 0x00BBGGRR (or a system colour) -> Qt
TColor from_qcolor(const QColor& c);           // Qt -> 0x00BBGGRR
QFont to_qfont(const TFont& f);
// The installed family that draws a font name: the free stand-in of a name the program uses
// (Tahoma, Arial, Courier New...), the name itself when installed, else Liberation Sans.
QString font_family_of(const AnsiString& name);
// Makes Qt draw those names with their stand-ins everywhere (once per process).
void install_font_substitutions();
// fontconfig reads its configuration and font cache on first use; started before the Qt
// application is made, that reading runs on a thread of its own while Qt connects to the display.
// The wait returns once it is done (at once when it was never started).
void start_reading_font_configuration();
void wait_for_font_configuration();
void font_from_qfont(TControlFont& f, const QFont& q);
Qt::CursorShape to_qcursor(TCursor c);
// A part of a bitmap as a Qt image; with keyed, pixels of the key colour (0x00RRGGBB pixel
// value) come out fully transparent.
QImage image_part(const TBitmap& bmp, const QRect& r, bool keyed = false, std::uint32_t key = 0);
TShiftState shift_of(Qt::KeyboardModifiers m, Qt::MouseButtons b = Qt::NoButton);
// Makes a top-level window belong to the window the user opened it from (the active one, else
// the main window, if shown on a screen): the window manager keeps it over that one. Before a show.
void own_by_opener(QWidget* window);
// Posts a press and a release of Escape to the window, as the user types them (keyboard.cpp).
void post_escape_to(QWindow* window);
// Whether a modal window blocks the window, so that its keys, clicks, wheel and moves act on
// nothing: Qt's rule, from the moment a form's modal run begins, before its window shows
// (forms.cpp).
bool blocked_by_modal(const QWindow* window);
// ---- Work's hold on the user's input (forms/input_hold.cpp)
// Whether a key (its virtual-key code; 0 for a click or a close asked by the window manager)
// that reaches the windows there now must wait while work runs: the work holds them (a Wait or
// EscapeOnly job begun with them, the hold until idle included) and the key is not the Escape
// that stops it.
bool work_holds_input(int vk);
// Runs fn once no work holds the input and the program is back in the loop the work began in:
// a close asked meanwhile, keys sent round the window system's queue meanwhile. In order.
void after_work(std::function<void()> fn);

// Gives the widget template access to a control's protected event entry points.
class HostAccess {
public:
  static bool paints_itself(TControl* c) { return c->paints_itself(); }
  static void paint(TControl* c, QPainter& p) { c->paint(p); }
  static void resized(TControl* c, int w, int h) { c->widget_resized(w, h); }
  static void mouse_event(TControl* c, QMouseEvent* e);
  static void enter_leave(TControl* c, bool enter);
};

class HostBase {
public:
  virtual ~HostBase() = default;
  TControl* control = nullptr;
  bool pass_mouse_to_qt = false;   // native editors keep their own mouse handling
};

// A Qt widget that forwards painting and mouse events to its control.
template <class Base>
class Host : public Base, public HostBase {
public:
  using Base::Base;

protected:
  void paintEvent(QPaintEvent* e) override {
    if (control && HostAccess::paints_itself(control)) {
      QPainter p(this);
      p.setClipRect(e->rect());   // painters draw only what is exposed
      HostAccess::paint(control, p);
    } else {
      Base::paintEvent(e);
    }
  }
  void resizeEvent(QResizeEvent* e) override {
    Base::resizeEvent(e);
    if (control) HostAccess::resized(control, this->width(), this->height());
  }
  void mousePressEvent(QMouseEvent* e) override { mouse(e, [&] { Base::mousePressEvent(e); }); }
  void mouseReleaseEvent(QMouseEvent* e) override { mouse(e, [&] { Base::mouseReleaseEvent(e); }); }
  void mouseMoveEvent(QMouseEvent* e) override { mouse(e, [&] { Base::mouseMoveEvent(e); }); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { mouse(e, [&] { Base::mouseDoubleClickEvent(e); }); }
  void enterEvent(QEnterEvent* e) override {
    Base::enterEvent(e);
    if (control) HostAccess::enter_leave(control, true);
  }
  void leaveEvent(QEvent* e) override {
    Base::leaveEvent(e);
    if (control) HostAccess::enter_leave(control, false);
  }

private:
  template <class F>
  void mouse(QMouseEvent* e, F&& base) {
    if (pass_mouse_to_qt) base();
    if (control) HostAccess::mouse_event(control, e);
    e->accept();   // a control's mouse never reaches its parent
  }
};
}  // namespace platform
