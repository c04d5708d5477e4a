// TBitmap::LoadFromFile and SaveToFile: file names in code page 1251, bytes through bmp_file.
#include "platform/bitmap.h"
#include "platform/bmp_file.h"
#include "platform/base/cp1251.h"
#include "platform/base/file_read.h"
#include "platform/base/file_replace.h"

void TBitmap::LoadFromFile(const AnsiString& file_name) {
  // Read as it is decoded: a large file never lies in memory whole beside its picture.
  platform::FileReader file(cp1251::to_utf8(file_name.str()));
  if (!file.ok()) throw EFOpenError("Cannot open file \"" + file_name + "\"", file.error());
  const platform::BmpError e = platform::read_bmp(
      [&file](std::uint8_t* into, std::size_t most) { return file.read(into, most); }, file.size(), *this);
  if (!file.error().empty()) throw EFOpenError("Cannot read file \"" + file_name + "\"", file.error());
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
