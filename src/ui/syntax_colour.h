// src/ui/syntax_colour.h: the syntax colouring of the program editors (sound editor, scripted
// painting, 3D editor): one scan with each editor's word table and options, applied to a
// rich-text control with its text, caret, selection and scroll position kept.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class TRichEdit;

namespace ui {

struct SyntaxOptions {
  const char* const* words = nullptr;   // lower-case, tested in table order, up to 12 characters
  int word_count = 0;
  bool skip_when_hidden = false;        // do nothing while the control is hidden
  bool script_openers = false;          // single quotes, "/*" and "<!--" open strings and comments
};

// The 28 characters that may stand around a word: blank , ( ) { } [ ] - + * % / = " ' ~ ! & | < > ? : ; . CR LF
bool is_syntax_delimiter(char c);

enum class SyntaxKind { SingleQuoted, DoubleQuoted, Comment, Word };

// A run to colour, in offsets of the text with every line break as CR LF (two characters).
struct SyntaxRun {
  int start = 0;
  int length = 0;
  SyntaxKind kind = SyntaxKind::Word;
  friend bool operator==(const SyntaxRun&, const SyntaxRun&) = default;
};

// The runs of text (lines separated by CR LF), in scan order.
std::vector<SyntaxRun> scan_syntax(std::string_view text, const SyntaxOptions& options);

// Colours the control now: purple single-quoted, navy double-quoted, green comments, bold words,
// the rest black in the control's font. Raises no change event.
void colour_syntax(TRichEdit* edit, const SyntaxOptions& options);

}  // namespace ui
