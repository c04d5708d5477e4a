// Shared by the codec tests: a fresh temporary folder and ImageMagick as an independent decoder.
#pragma once
#include "formats/codecs/image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace codec_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mv-codec-XXXXXX").string();
    if (mkdtemp(tmpl.data())) m_path = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
  std::string m_path;
};

inline bool have_tool(const char* name) {
  const std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Output of a shell command (paths in it are our own temporary names, quoted by the caller).
inline std::string run(const std::string& cmd, int* status = nullptr) {
  std::string out;
  if (std::FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = pclose(p);
    if (status) *status = rc;
  }
  return out;
}

// The picture as ImageMagick decodes it, as 8-bit RGBA bytes; empty when it fails.
inline std::vector<std::uint8_t> magick_rgba(const std::string& path) {
  const std::string s = run("convert '" + path + "' -depth 8 rgba:- 2>/dev/null");
  return std::vector<std::uint8_t>(s.begin(), s.end());
}

// Our picture in the same RGBA layout (alpha 255 where the picture has no plane).
inline std::vector<std::uint8_t> to_rgba(const formats::Image32& img) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < img.pixels.size(); ++i) {
    out.push_back(formats::red_of(img.pixels[i]));
    out.push_back(formats::green_of(img.pixels[i]));
    out.push_back(formats::blue_of(img.pixels[i]));
    out.push_back(img.alpha.empty() ? 255 : img.alpha[i]);
  }
  return out;
}

inline formats::Image32 make_image(int w, int h, std::uint32_t (*colour)(int x, int y)) {
  formats::Image32 img;
  EXPECT_EQ(formats::allocate(img, w, h), formats::CodecError::None);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y) = colour(x, y);
  return img;
}

inline void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  ASSERT_TRUE(formats::write_file(path, bytes)) << path;
}

inline std::vector<std::uint8_t> read_bytes(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(formats::read_file(path, bytes)) << path;
  return bytes;
}

// A row of a table of refused files.
struct BadFile {
  const char* what;
  std::vector<std::uint8_t> file;
  formats::CodecError error;
};

// A copy of file with bytes written over it from offset at.
inline std::vector<std::uint8_t> patched(std::vector<std::uint8_t> file, std::size_t at,
                                         const std::vector<std::uint8_t>& bytes) {
  std::copy(bytes.begin(), bytes.end(), file.begin() + std::ptrdiff_t(at));
  return file;
}

inline std::uint32_t u32_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

inline bool have_convert() { return have_tool("convert"); }
inline constexpr const char* kNoConvert = "ImageMagick's convert is not installed";

}  // namespace codec_test
