// src/tools/rondu/unit41.h: the 3D editor's unit globals (unit Unit41). The scene lives for the
// whole process; the window's OpenGL context is its view's own (platform/gl_view.h).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/rondu/scene_kernel.h"

class TForm41;

namespace Unit41 {
extern rondu::Scene scene;                  // the scene the program builds; reset once at start-up
extern std::vector<rondu::Point3D>& dots;   // dot n is entry n - 1
extern std::vector<rondu::Tria>& tris;      // triangle n is entry n - 1
extern std::vector<rondu::Object3D>& objs;  // object n is entry n - 1; the view draws these
extern std::vector<rondu::Camera>& cams;    // camera n is entry n
extern std::int32_t& acamera;               // the active camera, set by SC and the reset
extern const char* const Reswords[8];       // command words of the colouring and the help
extern std::int32_t lastini, lastinp;       // first visible row and cursor row of the template menu
// Tests only: told each line before the window's run runs it, so that a test can end a run that
// loops (by throwing, which ends the run as its other failures do). Empty in the program.
extern std::function<void(int line)> line_starting_for_test;
}  // namespace Unit41
