// What the platform layer asks of the X server itself, where Qt leaves it out.
#pragma once

#include <functional>
#include <optional>

#include "platform/base/window_rules.h"

class QObject;
class QWidget;
struct xcb_connection_t;

namespace platform {
// The X server's connection when the program runs on X, else null.
xcb_connection_t* x_connection();
// Waits, at most bound_ms, until the window manager has taken back a top-level window that was
// just hidden (its WM_STATE gone or Withdrawn). A window mapped again before that may be lost by
// a reparenting window manager: never shown, or shown without its frame. Returns at once off X,
// under no window manager and for a window that was never managed.
void await_withdrawal(QWidget* window, int bound_ms = 500);
// Tells the window manager the owner of a window just mapped: its native window's transient
// parent, as WM_TRANSIENT_FOR. Qt writes it for dialogs and tool windows only, and removes it
// from any other window at each show: a normal window shown modally is told so here, after each
// show. Does nothing off X or without a transient parent.
void tell_owner(QWidget* window);
// Tells the window manager that a mapped window shown modally is modal (_NET_WM_STATE_MODAL).
// Qt says so only when it maps the window; a window mapped again while the manager was still
// taking it back may lose it. Does nothing off X or for a window that is not modal.
void tell_modal_state(QWidget* window);
// Calls done once the top-level window is viewable on the X server (mapped, the window
// manager's frame around it too): true then, false when it is still not after bound_ms. The
// server's own map state decides, read at each map or expose it tells of and at the bound; no
// sleep. Off X, and for a window without a native one, done(true) at once. Ends without a call
// when the window goes or the returned object is deleted (its owner is the window).
QObject* when_viewable(QWidget* window, int bound_ms, std::function<void(bool viewable)> done);
// The frame the window manager has put round a top-level window, as it tells it now
// (_NET_FRAME_EXTENTS), ahead of Qt, which reads it only once it has handled the change. None
// off X or while nothing is told.
std::optional<FrameMargins> frame_extents(QWidget* window);
// Whether a window manager runs on the display (it names itself on the root window); false off X.
bool window_manager_running();
// Calls changed with the native window whose frame the window manager has just told anew
// (_NET_FRAME_EXTENTS): Qt sends no event for it when the window itself does not move. Once.
void watch_frame_extents(void (*changed)(unsigned long window));
// Called when a window that waits for the user opens while input is held (a question a job asks
// part-way): the keys and clicks that came before now, held for the job, are dropped rather than
// handed to the window, which takes only what comes once it shows. Off X it does nothing.
// (keyboard.cpp, whose filter drops them.)
void drop_input_typed_before_now();
}  // namespace platform
