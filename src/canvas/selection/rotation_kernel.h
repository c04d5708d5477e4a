// src/canvas/selection/rotation_kernel.h: the geometry of the selection rotation and its twist laws; no Qt, no
// forms, no UnitN globals.
#pragma once

namespace canvas {

// Size of the output box that a rotation writes, centred on the selection's centre.
struct RotationBox {
  int fw = 0, fh = 0;
};

// The box for a w by h selection turned by a radians with twist 0..8. The looped twists
// (2, 4, 6, 8) reach to the farther picture edge: cx and cy are the selection's centre,
// pic_w and pic_h the picture's size.
RotationBox rotation_box(int w, int h, long double a, int twist, long double cx, long double cy, int pic_w,
                         int pic_h);

// The angles subtracted from the direction of an output offset at distance p from the centre,
// for its x and its y source coordinate; rd is the selection's half diagonal.
struct TwistAngles {
  long double ax = 0, ay = 0;
};
TwistAngles twist_angles(int twist, long double a, long double p, int w, int h, long double rd);

}  // namespace canvas
