// TForm25: the font text source converter used by the font creator and the letter packer.
#include "text/form25.h"
#include "text/font_source_file.h"
#include "text/mlf_format.h"

void TForm25::ReCreator(const AnsiString& stra) { text::convert_font_source_file(stra); }

int TForm25::GetInt(const AnsiString& s) { return text::source_row_word(s.str()); }

AnsiString TForm25::Dup(const AnsiString& s, int inn) {
  std::string out;
  for (int i = 0; i < inn; ++i) out += s.str();
  return AnsiString(std::move(out));
}
