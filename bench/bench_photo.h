// bench/bench_photo.h: the 4000 x 3000 photo-like picture the benches share, and the same pixels
// as a binary PPM in a temporary folder for the outside tools they are compared with.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/image.h"

namespace bench {

// Smooth ramps with a little deterministic grain, so no kernel or codec sees a trivial picture.
inline const core::Image32& photo() {
  static const core::Image32 img = [] {
    core::Image32 p{4000, 3000, std::vector<std::uint32_t>(std::size_t(4000) * 3000), {}};
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const int grain = int((std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u) & 15u);
        p.at(x, y) = core::rgb(x / 16 + grain, y / 12 + grain, (x + y) / 28 + grain);
      }
    return p;
  }();
  return img;
}

// The picture as a binary PPM in a fresh temporary folder, written once per run.
inline const std::string& photo_ppm() {
  static const std::string path = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "benchphotoXXXXXX").string();
    static const std::string dir = mkdtemp(tmpl.data());
    std::atexit([] { std::filesystem::remove_all(dir); });
    const std::string file = dir + "/photo.ppm";
    const core::Image32& img = photo();
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fprintf(out, "P6\n%d %d\n255\n", img.width, img.height);
    std::string row(std::size_t(img.width) * 3, '\0');
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        const std::uint32_t c = img.at(x, y);
        row[std::size_t(3 * x)] = char(core::red_of(c));
        row[std::size_t(3 * x + 1)] = char(core::green_of(c));
        row[std::size_t(3 * x + 2)] = char(core::blue_of(c));
      }
      std::fwrite(row.data(), 1, row.size(), out);
    }
    std::fclose(out);
    return file;
  }();
  return path;
}

}  // namespace bench
