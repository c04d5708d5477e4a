// src/tools/rondu/scene_kernel.cpp: the scene reset, the line rules of the 3D program and the
// corner list the view draws.
#include "tools/rondu/scene_kernel.h"

#include <charconv>
#include <cmath>

namespace rondu {
namespace {

// Drops every character up to the blank, tabs and line ends included. The cast to unsigned keeps
// bytes from 128 up from counting as negative and being cut off. The result points into the
// caller's text and must not outlive it.
std::string_view trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// Changes a to z only, whatever the locale; other bytes pass through.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Decimal integer with an optional sign, blanks around allowed.
bool parse_int(std::string_view field, std::int64_t& value) {
  field = trim(field);
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty()) return false;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The whole field must be used up, so "12a" and "1 2" fail, and 2147483648 fails as too large
  // for 32 bits. The value may be written even on failure, so callers read it only after true.
  return ec == std::errc() && end == field.data() + field.size() && value >= INT32_MIN && value <= INT32_MAX;
}

// Decimal number with "." as the point and an optional exponent (upper-cased E), blanks around.
bool parse_real(std::string_view field, double& value) {
  field = trim(field);
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  // The shape is checked by hand first because from_chars would also take words such as "inf" and
  // "nan". "5." and "-.5" pass, "." has no digit and fails, and "1E" fails for want of an
  // exponent. Only a capital E is known, which relies on run_line having upper-cased the line.
  std::size_t i = field.empty() || field.front() != '-' ? 0 : 1;
  int digits = 0;
  while (i < field.size() && field[i] >= '0' && field[i] <= '9') ++i, ++digits;
  if (i < field.size() && field[i] == '.') {
    ++i;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < field.size() && field[i] == 'E') {
    ++i;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
    const std::size_t first = i;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') ++i;
    if (i == first) return false;
  }
  if (i != field.size()) return false;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::general);
  // A number beyond the range of double, such as 1E400, fails here.
  return ec == std::errc() && end == field.data() + field.size() && std::isfinite(value);
}

// Gives at least one field, even for an empty text, so callers may read the first unasked. Empty
// fields are kept: "1,,2" gives three, the middle one empty.
std::vector<std::string_view> split(std::string_view text) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t comma = text.find(',');
    out.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return out;
    text.remove_prefix(comma + 1);
  }
}

// The fields of a C, D or T line: exactly `count` of them, or nothing (a missing field or a
// surplus one that makes the last field invalid).
bool fixed_fields(std::string_view args, std::size_t count, std::vector<std::string_view>& fields) {
  fields = split(trim(args));
  return fields.size() == count;
}

// The upper limit has to be checked before grown_entry, which resizes to whatever number it gets.
bool entry_number(std::string_view field, std::int64_t& n) { return parse_int(field, n) && n >= 1 && n <= kMaxEntries; }

// A number of an entry that already exists (1 .. size).
bool existing_number(std::string_view field, std::size_t size, std::int64_t& n) {
  return parse_int(field, n) && n >= 1 && std::uint64_t(n) <= size;
}

template <class T>
T& grown_entry(std::vector<T>& v, std::int64_t n) {
  // Grows but never shrinks. Entries skipped on the way get default values: D 5 in an empty scene
  // also makes dots 1 to 4 at the origin, and T lines may then use them. Call it only once the
  // whole line has been accepted, or a failing line would change the scene.
  if (v.size() < std::size_t(n)) v.resize(std::size_t(n));
  return v[std::size_t(n - 1)];
}

bool run_camera(Scene& scene, std::string_view args) {
  std::vector<std::string_view> f;
  std::int64_t n = 0;
  double r[8];
  // Cameras count from 0, unlike dots, triangles and objects, so the number is the index itself
  // and stops one short of kMaxEntries.
  if (!fixed_fields(args, 9, f) || !parse_int(f[0], n) || n < 0 || n >= kMaxEntries) return false;
  for (int k = 0; k < 8; ++k)
    if (!parse_real(f[std::size_t(k) + 1], r[k])) return false;
  // C 3 with one camera present makes four; cameras 1 and 2 are left at zero until their own lines
  // set them.
  if (scene.cams.size() < std::size_t(n) + 1) scene.cams.resize(std::size_t(n) + 1);
  Camera& cam = scene.cams[std::size_t(n)];
  cam.pos = {r[0], r[1], r[2]};
  cam.tar = {r[3], r[4], r[5]};
  cam.tilt = r[6];
  cam.persp = r[7];
  return true;
}

bool run_dot(Scene& scene, std::string_view args) {
  std::vector<std::string_view> f;
  std::int64_t n = 0;
  Point3D p;
  if (!fixed_fields(args, 4, f) || !entry_number(f[0], n) || !parse_real(f[1], p.x) || !parse_real(f[2], p.y) ||
      !parse_real(f[3], p.z))
    return false;
  copy_point(p, grown_entry(scene.dots, n));
  return true;
}

bool run_triangle(Scene& scene, std::string_view args) {
  std::vector<std::string_view> f;
  std::int64_t n = 0, a = 0, b = 0, c = 0;
  const std::size_t dots = scene.dots.size();
  if (!fixed_fields(args, 4, f) || !entry_number(f[0], n) || !existing_number(f[1], dots, a) ||
      !existing_number(f[2], dots, b) || !existing_number(f[3], dots, c))
    return false;
  Tria t;
  copy_point(scene.dots[std::size_t(a - 1)], t.d1);
  copy_point(scene.dots[std::size_t(b - 1)], t.d2);
  copy_point(scene.dots[std::size_t(c - 1)], t.d3);
  // The triangle is built aside and stored whole, after all three corners were found.
  grown_entry(scene.tris, n) = t;
  return true;
}

// O n,t1,t2,...: one trailing comma is harmless; an empty field between two commas fails. With no
// triangle listed the object keeps its triangles.
bool run_object(Scene& scene, std::string_view args) {
  std::string_view text = trim(args);
  // "1,2," becomes "1,2", and "1," names object 1 with no triangles. Only one comma goes, so "1,,"
  // still ends in an empty field and fails.
  if (!text.empty() && text.back() == ',') text.remove_suffix(1);
  const std::vector<std::string_view> f = split(text);
  std::int64_t n = 0;
  if (!entry_number(f[0], n)) return false;
  std::vector<Tria> listed;
  listed.reserve(f.size() - 1);
  for (std::size_t k = 1; k < f.size(); ++k) {
    std::int64_t t = 0;
    if (!existing_number(f[k], scene.tris.size(), t)) return false;
    listed.push_back(scene.tris[std::size_t(t - 1)]);
  }
  // Reached only when every listed triangle exists. O 5 alone still creates objects up to 5, empty
  // if they are new.
  Object3D& obj = grown_entry(scene.objs, n);
  if (!listed.empty()) obj.t = std::move(listed);
  return true;
}

}  // namespace

void copy_point(const Point3D& source, Point3D& destination) {
  destination.x = source.x;
  destination.y = source.y;
  destination.z = source.z;
}

void new_scene(Scene& scene) {
  scene.objs.clear();
  scene.tris.clear();
  scene.dots.clear();
  // Keeps camera 0 if there is one and creates it otherwise, so the lines below can index it.
  scene.cams.resize(1);
  scene.cams[0].pos = {0, 0, -50};
  scene.cams[0].tar = {0, 0, 0};
  scene.acamera = 0;
}

LineOutcome run_line(Scene& scene, std::string_view raw, int index) {
  // Every view passed on from here points into this string, so it has to live until the command
  // has run.
  const std::string s = upper(trim(raw));
  const std::string_view v = s;
  const auto result = [](bool ok) { return LineOutcome{ok ? LineKind::Next : LineKind::Fail, 0}; };
  if (v.empty()) return {};
  if (starts_with(v, "G ")) {
    std::int64_t k = 0;
    if (!parse_int(v.substr(2), k)) return {LineKind::Fail, 0};
    // On index 4, the fifth line, G 8 jumps to index 7, while G 5 gives 4 > 4, which is false, and
    // counts as looping. Jumps therefore go forward only, and a program that isn't edited
    // meanwhile always ends.
    if (k - 1 > index) return {LineKind::Jump, int(k - 1)};
    return {LineKind::Looping, 0};
  }
  if (v == "X") return {LineKind::End, 0};
  if (starts_with(v, "//")) return {};
  if (v == "N") {
    new_scene(scene);
    return {};
  }
  if (starts_with(v, "C ")) return result(run_camera(scene, v.substr(2)));
  if (starts_with(v, "SC ")) {
    std::int64_t n = 0;
    if (!parse_int(v.substr(3), n)) return {LineKind::Fail, 0};
    // The number is stored without looking at cams, so SC may stand before the C line of its
    // camera.
    scene.acamera = std::int32_t(n);
    return {};
  }
  if (starts_with(v, "D ")) return result(run_dot(scene, v.substr(2)));
  if (starts_with(v, "T ")) return result(run_triangle(scene, v.substr(2)));
  if (starts_with(v, "O ")) return result(run_object(scene, v.substr(2)));
  // Unknown words end up here, and so do commands without arguments: trimming leaves "G", which
  // does not match "G ".
  return {LineKind::Fail, 0};
}

RunOutcome run_program(Scene& scene, const std::function<int()>& line_count,
                       const std::function<std::string(int)>& line_at, const std::function<void(int)>& before_line) {
  int i = 0;
  // A jump past the last line, such as G 100 in a program of ten, ends the run normally here.
  while (i < line_count()) {
    if (before_line) before_line(i);
    // The text is fetched after before_line, so an edit made during that call is what runs. Lines
    // already run keep their effect on the scene if this one fails.
    const LineOutcome o = run_line(scene, line_at(i), i);
    switch (o.kind) {
      case LineKind::Next: ++i; break;
      case LineKind::Jump: i = o.target; break;
      case LineKind::End: return {};
      case LineKind::Fail: return {i, false};
      case LineKind::Looping: return {i, true};
    }
  }
  return {};
}

// Triangles that no object lists are left out. Each triangle gives nine numbers, so three
// triangles give 27.
std::vector<double> scene_vertices(const Scene& scene) {
  std::vector<double> out;
  for (const Object3D& obj : scene.objs)
    for (const Tria& t : obj.t)
      for (const Point3D* p : {&t.d1, &t.d2, &t.d3}) out.insert(out.end(), {p->x, p->y, p->z});
  return out;
}

}  // namespace rondu
