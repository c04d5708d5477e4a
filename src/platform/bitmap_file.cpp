// TBitmap::LoadFromFile and SaveToFile: file names in code page 1251, bytes through bmp_file.
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/bitmap.h"
#include "platform/bmp_file.h"
#include "platform/base/cp1251.h"
#include "platform/base/file_replace.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool slurp(const std::string& utf8_path, std::vector<std::uint8_t>& bytes) {
  File f(std::fopen(utf8_path.c_str(), "rb"));
  if (!f) return false;
  // Room for the whole file at once: grown block by block, the buffer would be copied and take
  // fresh memory at each step.
  struct stat st {};
  if (::fstat(::fileno(f.get()), &st) == 0 && st.st_size > 0) bytes.reserve(bytes.size() + std::size_t(st.st_size));
  std::uint8_t chunk[1 << 16];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  return !std::ferror(f.get());
}

}  // namespace

void TBitmap::LoadFromFile(const AnsiString& file_name) {
  std::vector<std::uint8_t> bytes;
  if (!slurp(cp1251::to_utf8(file_name.str()), bytes)) throw EFOpenError("Cannot open file \"" + file_name + "\"");
  const platform::BmpError e = platform::read_bmp(bytes, *this);
  if (e != platform::BmpError::None)
    throw EInvalidGraphic(AnsiString("Bitmap image is not valid: ") + platform::bmp_error_text(e));
}

void TBitmap::SaveToFile(const AnsiString& file_name) const {
  platform::FileReplacement f(cp1251::to_utf8(file_name.str()));
  if (!f.ok()) throw EFCreateError("Cannot create file \"" + file_name + "\"", f.error());
  // A band at a time: a large picture is never copied whole beside itself.
  const bool written = platform::write_bmp_bands(*this, m_format == pf24bit ? 24 : 32,
                                                 [&f](const std::uint8_t* p, std::size_t n) { return f.write(p, n); });
  if (!written || !f.commit())
    throw EFCreateError("Cannot write file \"" + file_name + "\"", f.error());
}
