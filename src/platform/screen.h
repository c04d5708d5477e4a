// The screen, the mouse pointer and synthetic mouse input.
#pragma once
#include "platform/controls.h"

// Screen->Width, Screen->Height: the primary screen in pixels; WorkArea* without panels.
// Cursor other than crDefault overrides every control's cursor (crHourGlass during long work).
class TScreen : public TObject {
  int width() const;
  int height() const;
  int work_left() const;
  int work_top() const;
  int work_width() const;
  int work_height() const;

public:
  TScreen();
  platform::ReadOnlyProperty<TScreen, int, &TScreen::width> Width{this};
  platform::ReadOnlyProperty<TScreen, int, &TScreen::height> Height{this};
  platform::ReadOnlyProperty<TScreen, int, &TScreen::work_left> WorkAreaLeft{this};
  platform::ReadOnlyProperty<TScreen, int, &TScreen::work_top> WorkAreaTop{this};
  platform::ReadOnlyProperty<TScreen, int, &TScreen::work_width> WorkAreaWidth{this};
  platform::ReadOnlyProperty<TScreen, int, &TScreen::work_height> WorkAreaHeight{this};
  platform::Field<TCursor> Cursor{crDefault};
};

// The one screen object, created with the application.
extern TScreen* Screen;

// The pointer position in screen pixels; SetCursorPos moves the pointer, and returns false
// without moving it where the window system does not let a program do that (Wayland).
bool GetCursorPos(TPoint* p);
bool SetCursorPos(int x, int y);
// Hides the pointer over the program's windows while the count is below 0, as the system call
// of that name does; returns the new count.
int ShowCursor(bool show);

namespace platform {
constexpr unsigned kMouseMove = 0x01, kMouseLeftDown = 0x02, kMouseLeftUp = 0x04,
                   kMouseRightDown = 0x08, kMouseRightUp = 0x10, kMouseMiddleDown = 0x20,
                   kMouseMiddleUp = 0x40, kMouseAbsolute = 0x8000;
// Posts mouse input at the pointer as if the user gave it: with kMouseMove the pointer first
// moves by (dx, dy) (to (dx, dy) with kMouseAbsolute, in screen pixels).
void mouse_event(unsigned flags, int dx, int dy);
}  // namespace platform
