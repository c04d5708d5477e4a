// src/tools/rondu/scene_kernel.h: the 3D editor's scene (dots, triangles, objects, cameras) and
// its line program, pure: no Qt, no forms. The window reads the lines and shows the outcome.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rondu {

struct Point3D {
  double x = 0, y = 0, z = 0;
  friend bool operator==(const Point3D&, const Point3D&) = default;
};

// A triangle holds copies of its corners: redefining a dot later leaves it as it was.
struct Tria {
  Point3D d1, d2, d3;
  friend bool operator==(const Tria&, const Tria&) = default;
};

// An object holds copies of its triangles; c is never set nor read.
struct Object3D {
  std::vector<Tria> t;
  Point3D c;
};

struct Camera {
  Point3D pos, tar;
  double tilt = 0, persp = 0;
};

// Dot, triangle and object n are entry n - 1; camera n is entry n.
struct Scene {
  std::vector<Point3D> dots;
  std::vector<Tria> tris;
  std::vector<Object3D> objs;
  std::vector<Camera> cams;
  std::int32_t acamera = 0;
};

// The highest number a command may name: an array never grows past this many entries, so a
// mistyped number fails its line instead of asking for gigabytes.
constexpr std::int64_t kMaxEntries = 1000000;

void copy_point(const Point3D& source, Point3D& destination);

// Empties dots, triangles and objects; one camera at (0, 0, -50) aiming at the origin (its tilt
// and perspective kept); camera 0 active.
void new_scene(Scene& scene);

enum class LineKind {
  Next,      // go on with the following line
  Jump,      // go on at line `target` (0-based)
  End,       // X: the run ends
  Fail,      // the line is wrong: the run ends with an error at this line
  Looping,   // G to this line or an earlier one: "Looping" box, then the error
};

struct LineOutcome {
  LineKind kind = LineKind::Next;
  int target = 0;
};

// Runs line `index` (0-based) of a program: the raw text is trimmed and upper-cased first.
// A line that fails or loops leaves the scene exactly as it was.
LineOutcome run_line(Scene& scene, std::string_view raw, int index);

struct RunOutcome {
  int failed_line = -1;   // 0-based line of the error, -1 when the run ended normally
  bool looping = false;   // the error was a backward jump
};

// The line loop: line_count and line_at are asked afresh before each line (the program may be
// edited while a run pumps messages); before_line(i) is told each line before it runs.
RunOutcome run_program(Scene& scene, const std::function<int()>& line_count,
                       const std::function<std::string(int)>& line_at, const std::function<void(int)>& before_line = {});

// The corners the view draws: for every object in order and every triangle of it in order,
// d1, d2, d3 as x, y, z.
std::vector<double> scene_vertices(const Scene& scene);

}  // namespace rondu
