// Forms: the top-level window around the client area, shown, hidden, closed, painted, with its
// caption, icon and menu bar. Its other topics have files of their own here: frames.cpp,
// stacking.cpp, modal_run.cpp.
#include "platform/forms.h"
#include "platform/icon.h"

#include <QApplication>
#include <QBackingStore>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/forms/form_window.h"
#include "platform/key_route.h"
#include "platform/menus.h"
#include "platform/x11_window.h"

// ---- TForm

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner), Icon(new TIcon()) {
  auto* window = new platform::FormWindow(this);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* client = new platform::Host<QWidget>(window);
  client->setFocusPolicy(Qt::StrongFocus);
  client->setAutoFillBackground(false);
  layout->addWidget(client);
  m_window = window;
  // The starting values go in quietly, ahead of the handlers below, so no show or resize is set
  // off while the form is half built.
  Visible.set_quietly(false);
  Width.set_quietly(320);
  Height.set_quietly(240);
  Caption.on_set([this] { apply_caption(); });
  ModalResult.on_set([this] { end_modal_if_done(); });
  BorderStyle.on_set([this] { apply_flags(); });
  BorderIcons.on_set([this] { apply_flags(); });
  FormStyle.on_set([this] { apply_flags(); });
  // The outer size follows the client size. With the fallback margins of a bordered window that is
  // no tool window (8 left, 31 top, 8 right, 8 bottom), a client area of 400 by 300 gives Width
  // 416 and Height 339.
  ClientWidth.on_set([this] { Width = ClientWidth + frame_width(); });
  ClientHeight.on_set([this] { Height = ClientHeight + frame_height(); });
  Menu.on_set([this] { apply_menu(); });
  Icon->OnChange = [this] { apply_icon(); };
  // On a hidden form the new state is only kept; apply_visible() reads it at the next show.
  WindowState.on_set([this] {
    if (!m_window->isVisible()) return;
    if (WindowState == wsMaximized) m_window->showMaximized();
    else if (WindowState == wsMinimized) m_window->showMinimized();
    else m_window->showNormal();
  });
  ActiveControl.on_set([this] {
    if (TWinControl* c = ActiveControl) c->SetFocus();
  });
  attach(client);
  // Last, because it ends in apply_bounds(), which lays out the client widget as well as the
  // window.
  apply_flags();
}

TForm::~TForm() {
  if (Application) Application->form_destroyed(this);
  DestroyComponents();
  // Deleting the window can still send it events; FormWindow's handlers test control before they
  // use the form, so it is cleared first.
  if (auto* h = dynamic_cast<platform::HostBase*>(m_window)) h->control = nullptr;
  if (auto* h = dynamic_cast<platform::HostBase*>(m_widget)) h->control = nullptr;
  m_widget = nullptr;   // owned by the window
  delete m_window;
  delete m_surface;
  delete Icon;
}

QWidget* TForm::client_widget() const { return m_widget; }


void TForm::apply_caption() { m_window->setWindowTitle(platform::to_qstring(Caption)); }

namespace {
std::function<void(TForm*)> g_made_on_first_use;
}  // namespace

void platform::set_made_on_first_use(std::function<void(TForm*)> hook) { g_made_on_first_use = std::move(hook); }

void platform::made_on_first_use(TForm* form) {
  if (g_made_on_first_use) g_made_on_first_use(form);
}

void platform::prepare_first_show(TForm* form) {
  QWidget* window = form && form->widget() ? form->widget()->window() : nullptr;
  if (!window || window->isVisible()) return;
  // Asking for the id forces the native window into being before its backing store is looked up.
  window->winId();
  QBackingStore* store = window->backingStore();
  if (!store) return;
  // The size it is shown at: the first paint then keeps this buffer.
  store->resize(window->size());
  // Only a store that paints into an image can be filled here; the type check is what makes the
  // cast valid.
  QPaintDevice* device = store->paintDevice();
  if (device && device->devType() == QInternal::Image)
    static_cast<QImage*>(device)->fill(window->palette().color(window->backgroundRole()));
}


void TForm::apply_color() { update_widget(); }

// The surface is made on first use and kept at the client size, at least 1 by 1 so that an empty
// client area still has a canvas. Drawing on it outside paint() sets m_blit_only and asks for a
// repaint, which then shows those pixels instead of clearing them.
TCanvas* TForm::get_canvas() const {
  const int w = std::max(1, int(ClientWidth)), h = std::max(1, int(ClientHeight));
  if (!m_surface) {
    m_surface = new TBitmap();
    auto* self = const_cast<TForm*>(this);
    m_surface->OnChange = [self](TObject*) {
      if (self->m_in_paint) return;
      self->m_blit_only = true;
      self->update_widget();
    };
  }
  if (m_surface->Width != w || m_surface->Height != h) m_surface->SetSize(w, h);
  return m_surface->Canvas;
}

void TForm::paint(QPainter& p) {
  // Without a canvas in use or an OnPaint handler a plain fill is enough, and no surface is
  // allocated.
  if (!m_surface && !OnPaint) {
    p.fillRect(m_widget->rect(), platform::to_qcolor(Color));
    return;
  }
  m_in_paint = true;   // changes of the surface from here on are shown by this paint
  get_canvas();        // sizes the surface to the client area
  // A full paint starts from the form's colour and lets OnPaint draw over it. After direct drawing
  // this is skipped once, since it would wipe what was just drawn.
  if (!m_blit_only) {
    const std::uint32_t bg = platform::pixel_of_colour(Color);
    for (int y = 0; y < m_surface->Height; ++y) std::fill_n(m_surface->row32(y), int(m_surface->Width), bg);
    platform::fire(OnPaint, this);
  }
  m_in_paint = false;
  m_blit_only = false;
  const QRect all(0, 0, m_surface->Width, m_surface->Height);
  // Only the clipped part is copied. The clip is rounded outwards to whole pixels: one from x 10.5
  // to 20.5 takes columns 10 to 20.
  const QRect shown = p.hasClipping() ? all.intersected(p.clipBoundingRect().toAlignedRect()) : all;
  if (!shown.isEmpty()) p.drawImage(shown.topLeft(), platform::image_part(*m_surface, shown));
}

void TForm::apply_icon() {
  if (Icon->Empty()) {
    m_window->setWindowIcon(QIcon());
    return;
  }
  QImage img(Icon->Width(), Icon->Height(), QImage::Format_ARGB32);
  // The icon's pixels lie row after row without gaps: in an icon 16 wide, row 2 starts at pixel
  // 32.
  for (int y = 0; y < img.height(); ++y)
    std::copy_n(Icon->pixels().data() + std::size_t(y) * std::size_t(img.width()), img.width(),
                reinterpret_cast<std::uint32_t*>(img.scanLine(y)));
  m_window->setWindowIcon(QIcon(QPixmap::fromImage(img)));
}

void TForm::apply_menu() {
  QLayout* layout = m_window->layout();
  TMainMenu* menu = Menu;
  if (!menu) {
    if (QWidget* old = layout->menuBar()) {
      // Taken out of the layout before it is deleted, so the layout never holds a dead bar.
      layout->setMenuBar(nullptr);
      delete old;
    }
    return;
  }
  auto* bar = qobject_cast<QMenuBar*>(layout->menuBar());
  // An existing bar is reused when one menu replaces another.
  if (!bar) {
    bar = new QMenuBar(m_window);
    layout->setMenuBar(bar);
  }
  menu->attach_bar(bar);
  menu->Rebuild();
}

void TForm::apply_visible() {
  if (!m_window) return;
  if (Visible) {
    if (m_window->isVisible()) {
      m_window->raise();
      return;
    }
    place_on_show();
    // From here until the window is up, focus_when_shown() stores the requested control instead of
    // letting it take the focus now; the last request wins.
    m_showing = true;
    m_focus_on_show = nullptr;
    platform::fire(OnShow, this);
    if (!Visible) {   // OnShow may hide it again
      m_showing = false;
      return;
    }
    form_showing();
    watch_frames();
    own_by_opener();
    m_window->setAttribute(Qt::WA_DontShowOnScreen, wholly_off_screen());
    platform::await_withdrawal(m_window);   // hidden a moment ago
    if (WindowState == wsMaximized) m_window->showMaximized();
    else if (WindowState == wsMinimized) m_window->showMinimized();
    else m_window->show();
    tell_window_owner();
    m_window->raise();
    m_window->activateWindow();
    platform::keys_to(m_window);
    m_showing = false;
    // A control asked for during the show goes before ActiveControl; if neither can take the
    // focus, the client area does.
    TWinControl* first = std::exchange(m_focus_on_show, nullptr);
    if (!first) first = ActiveControl;
    if (first && first != this && first->CanFocus()) first->focus_from_keyboard();
    else m_widget->setFocus(Qt::ActiveWindowFocusReason);
  } else {
    // A form hidden again by its own OnShow was never on screen, so it gets no OnHide.
    if (!m_window->isVisible()) return;
    m_window->hide();
    platform::fire(OnHide, this);
  }
}

bool TForm::focus_when_shown(TWinControl* c) {
  if (!m_showing) return false;
  m_focus_on_show = c;
  return true;
}

void TForm::Show() {
  Visible = true;
  BringToFront();
}

void TForm::Hide() {
  // A modal form hidden without an answer counts as cancelled; a result already chosen, such as
  // mrOk, is kept.
  if (m_modal && ModalResult == mrNone) ModalResult = mrCancel;
  Visible = false;
}

void TForm::BringToFront() {
  if (m_window->isVisible()) {
    m_window->raise();
    m_window->activateWindow();
    platform::keys_to(m_window);
  }
}

bool TForm::Active() const { return m_window->isActiveWindow(); }

void TForm::host_activated(bool active) { platform::fire(active ? OnActivate : OnDeactivate, this); }

// The window manager's close (Alt+F4, the title bar's button) is the user's input like a key:
// asked while work holds the window, it waits for the work's end.
void TForm::host_close_request() {
  platform::close_requested();
  if (!platform::work_holds_input(0)) return Close();
  // The form may be destroyed during the wait. Its destructor deletes the window, so a null
  // pointer here means that this is gone too. The repeated request checks again for work that
  // holds the input.
  platform::after_work([window = QPointer<QWidget>(m_window), this] {
    if (window) host_close_request();
  });
}

// Mended: a window whose title bar has no minimise button (a dialog with the system menu only)
// was minimised by a window manager that shows the button whatever the window asks (openbox):
// a modal one then hid itself while it held every other window of the program. It comes back.
void TForm::host_minimised() {
  const bool can_minimise = BorderStyle == bsNone ||
                            (!is_dialog() && BorderStyle != bsToolWindow && BorderStyle != bsSizeToolWin &&
                             BorderIcons->Contains(biSystemMenu) && BorderIcons->Contains(biMinimize));
  if (can_minimise || WindowState == wsMinimized) return;
  // Checked again once the event is over, as the state may have changed; with the window as
  // context, the call is dropped if the window is deleted.
  QTimer::singleShot(0, m_window, [this] {
    if (!m_window->isVisible() || !m_window->isMinimized() || WindowState == wsMinimized) return;
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
  });
}

bool TForm::CloseQuery() {
  bool can_close = true;
  platform::fire(OnCloseQuery, this, can_close);
  return can_close;
}

void TForm::Close() {
  // A modal form only gets its result here; OnCloseQuery and OnClose are not fired by this call.
  if (m_modal) {
    ModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  // Hiding is the default when OnClose leaves the action alone. caNone and caMinimize return
  // early, so a main form ends the program only when it is really hidden.
  TCloseAction action = caHide;
  platform::fire(OnClose, this, action);
  if (action == caNone) return;
  if (action == caMinimize) {
    m_window->showMinimized();
    return;
  }
  Visible = false;
  if (Application && Application->MainForm() == this) Application->Terminate();
}

void TForm::Release() { Visible = false; }

void TForm::DoCreate() { platform::fire(OnCreate, this); }
