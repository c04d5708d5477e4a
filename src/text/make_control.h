// Creating a control of the text windows at its place in one line.
#pragma once

class TComponent;

namespace text {
template <class T>
T* make_control(TComponent* owner, int left, int top, int width, int height) {
  T* c = new T(owner);
  c->SetBounds(left, top, width, height);
  return c;
}
}  // namespace text
