// Font text source to font file, with the file handling around the pure converter.
#include "text/font_source_file.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/base/file_replace.h"
#include "text/mlf_format.h"

namespace text {

// Converts in memory and replaces the target only once the conversion has succeeded, so each
// failure throws before a later step is begun. The source is looked for by its fixed name in the
// target's own folder.
void convert_font_source_file(const AnsiString& target) {
  const std::filesystem::path out_path(target.ToUtf8());
  const std::filesystem::path src_path = out_path.parent_path() / kFontSourceName;

  std::string source;
  if (!platform::read_whole_file(src_path.string(), source))
    throw EInOutError(AnsiString::FromUtf8("cannot read the font source " + src_path.string()));

  const SourceConversion c = font_source_to_mlf(source);
  if (!c.ok) throw EInOutError(AnsiString::FromUtf8("broken font source: " + c.error));

  if (!platform::replace_file(out_path.string(), std::span<const std::uint8_t>(c.mlf)))
    throw EInOutError(AnsiString::FromUtf8("cannot write " + out_path.string()));

  // Removal comes last and its error is dropped, since the font is already written.
  std::error_code ec;
  std::filesystem::remove(src_path, ec);
}

}  // namespace text
