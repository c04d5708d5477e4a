// Internal to the platform layer (.cpp files only): the keys an edit control acts on itself.
// They are the keys the desktop's own edit controls act on where the program was written: typing,
// the caret and selection keys, deleting, the clipboard's keys and undo. Qt's line and text edits
// know more on X11 (the emacs keys: Ctrl+K deletes to the end of the line into the clipboard,
// Ctrl+U the whole line, Ctrl+E, Ctrl+D; the Sun keyboard's F14..F20; Ctrl+Shift+Insert...);
// those, and every other key, reach only the program's handlers (OnKeyDown, OnKeyPress, OnKeyUp,
// which the window's key dispatch runs first), and the control leaves its text alone.
#pragma once

class QKeyEvent;

namespace platform {
enum class EditKind {
  Line,   // one line: an edit field, the line of a spin field or of a combo box
  Text,   // several lines: the rich edit
};

// Whether the control lets Qt's edit act on this key press.
bool edit_takes_key(EditKind kind, const QKeyEvent* e);
}  // namespace platform
