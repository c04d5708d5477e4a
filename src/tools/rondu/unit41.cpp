// src/tools/rondu/unit41.cpp: the one definition of each 3D editor global.
#include "tools/rondu/unit41.h"

#include "platform/late_form.h"

namespace Unit41 {
platform::LateForm<TForm41> Form41;
rondu::Scene scene;
// These five are other names for the members of scene, not copies, so whatever run_line changes
// shows through them at once.
std::vector<rondu::Point3D>& dots = scene.dots;
std::vector<rondu::Tria>& tris = scene.tris;
std::vector<rondu::Object3D>& objs = scene.objs;
std::vector<rondu::Camera>& cams = scene.cams;
std::int32_t& acamera = scene.acamera;
// Lower case, as RichEdit1SelectionChange compares them with the lower-cased line.
const char* const Reswords[8] = {"n", "c", "sc", "d", "t", "o", "g", "x"};
std::int32_t lastini = 0, lastinp = 0;
std::function<void(int line)> line_starting_for_test;
}  // namespace Unit41
