// Rich text files: a reader and a writer between RTF bytes and a small document model of
// paragraphs and formatted runs. No Qt here; the rich-text edit maps the model onto its document.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtf {
enum class Align { left, centre, right };
enum class Script { normal, super, sub };

struct CharFormat {
  std::string font = "Tahoma";   // UTF-8
  int charset = 1;               // the font's character set number (code_pages.h)
  int half_points = 16;          // size in half points
  bool bold = false, italic = false, underline = false, strike = false;
  bool has_colour = false;       // without a colour the text takes the control's
  std::uint32_t colour = 0;      // 0x00BBGGRR
  Script script = Script::normal;
  bool operator==(const CharFormat&) const = default;
};

struct Run {
  std::u32string text;   // tabs as U+0009; no line breaks
  CharFormat format;
};

struct Paragraph {
  Align align = Align::left;
  std::vector<Run> runs;
};

struct Document {
  std::vector<Paragraph> paragraphs;   // at least one after a successful read
};

// True when the bytes begin as an RTF file does ("{\rtf").
bool looks_like_rtf(std::string_view bytes);

// Reads RTF. Unknown control words and destinations are passed over; text that cannot be read
// (a truncated escape at the end, a missing closing brace) ends the document where it stops.
// Returns false with a reason only for input it cannot take at all (not RTF, nesting deeper than
// a real document has); doc is then empty.
bool read(std::string_view bytes, Document& doc, std::string* error = nullptr);

// Writes the document: font and colour tables, paragraphs with their alignment, runs with their
// formats; characters as \'hh where the run's code page holds them, else \uN?; the quotes,
// bullet and dashes as their control words; CR LF line ends.
std::string write(const Document& doc);
}  // namespace rtf
