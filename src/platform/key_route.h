// Internal to the platform layer (.cpp files only): where a typed key goes.
//
// The keyboard is one queue in the order typed, and each key goes to the window the program has
// in front when the program takes the key from the queue: a window the program shows and
// activates has the keys at once, so keys typed right after its opening key land in it, and keys
// typed right after a window closes land in the window it hands the keys back to. The X server
// instead gives each key to the window that holds its focus when the key is typed, and a window
// manager moves that focus a while after the program asked; Qt then drops a key that comes to a
// window a modal window blocks. So, on X:
// - the program's key window is the one it last showed, activated or handed the keys back to,
//   until the user clicks another, or the window system activates another once the program's
//   request has been met (or has waited past a bound);
// - keys reach the program one at a time: the next is looked at only once the one before has
//   been handled (it may have opened or closed a window). A key that would reach another window
//   than the key window is given again to the key window through the X server, behind a move of
//   the X focus there; while that window is not ready (not on the screen yet, or under a modal
//   window that is closing) the key waits, and every later key behind it;
// - the X focus moves to a window the keys come back to before the window that held it leaves
//   the screen, so that nothing typed meanwhile falls on the bare screen.
// Elsewhere (offscreen, Wayland) keys go where the window system gives them.
#pragma once

class QWidget;

namespace platform {
// The program shows, activates or hands the keys back to this top-level window. A modal window
// about to leave the screen (leaving) hands the X focus back to it before it goes, although it
// blocks it until then.
void keys_to(QWidget* window, const QWidget* leaving = nullptr);
// The top-level window is hidden, or its native window made anew, for a moment and comes back:
// keys typed meanwhile wait for it.
void keys_wait_for(QWidget* window);
// The window manager asked a window of ours to close (Alt+F4 its likely key): the keys typed
// after the key it took go on now, to the window the close opens if any.
void close_requested();
// Installs the route on X (done with the key filter).
void install_key_route();
}  // namespace platform
