// Commands that ask before they change the picture (its size, its colours) take their undo point
// where the change begins, not before their questions: a cancelled question leaves the undo
// point of the edit before it, which Ctrl+Z still gives back.
#pragma once

namespace canvas {
// While one lives, the first change_begins() writes the undo point (TForm1::WriteUndo).
class DueUndo {
public:
  DueUndo();
  ~DueUndo();
  DueUndo(const DueUndo&) = delete;
  DueUndo& operator=(const DueUndo&) = delete;
};
// Called just before a command that may have an undo point due changes the picture.
void change_begins();
}  // namespace canvas
