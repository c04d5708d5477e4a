// src/ui/syntax_colour.cpp: the program editors' syntax colouring: the scan over the text with
// CR LF line breaks, and its runs applied to the control.
#include "ui/syntax_colour.h"

#include <algorithm>
#include <cstring>

#include "platform/rich_edit.h"

namespace ui {

bool is_syntax_delimiter(char c) {
  return c == ' ' || c == '\r' || c == '\n' || (c != 0 && std::strchr(",(){}[]-+*%/=\"'~!&|<>?:;.", c) != nullptr);
}

std::vector<SyntaxRun> scan_syntax(std::string_view text, const SyntaxOptions& o) {
  std::string work(text);
  work += "\r\n";
  const int wl = int(work.size());
  // 1-based, as the scan is defined; past the end a zero character.
  auto ch = [&](int i) -> char { return i >= 1 && i <= wl ? work[std::size_t(i - 1)] : '\0'; };
  std::vector<SyntaxRun> runs;
  auto add = [&runs](int start, int length, SyntaxKind kind) {
    if (length > 0) runs.push_back({start, length, kind});
  };
  bool in_s = false, in_d = false, in_b = false, in_m = false;
  int s_s = 0, s_d = 0, s_b = 0, s_m = 0;
  int i = 0;
  while (i <= wl) {
    ++i;
    const char c = ch(i);
    if (in_s && c == '\'') {
      add(s_s, i - s_s, SyntaxKind::SingleQuoted);
      in_s = false;
    } else if (in_d && c == '"') {
      add(s_d, i - s_d, SyntaxKind::DoubleQuoted);
      in_d = false;
    } else if (i < wl && in_b && c == '*' && ch(i + 1) == '/') {
      add(s_b, i - s_b + 1, SyntaxKind::Comment);
      ++i;
      in_b = false;
    } else if (i < wl - 1 && in_m && c == '-' && ch(i + 1) == '-' && ch(i + 2) == '>') {
      add(s_m, i + 2 - s_m, SyntaxKind::Comment);
      i += 2;
      in_m = false;
    } else if (in_s || in_d || in_b || in_m) {
      // part of the string or comment
    } else if (o.script_openers && c == '\'') {
      in_s = true;
      s_s = i - 1;
    } else if (c == '"') {
      in_d = true;
      s_d = i - 1;
    } else if (o.script_openers && i < wl && c == '/' && ch(i + 1) == '*') {
      in_b = true;
      s_b = i - 1;
      ++i;
    } else if (o.script_openers && i < wl - 2 && c == '<' && ch(i + 1) == '!' && ch(i + 2) == '-' && ch(i + 3) == '-') {
      in_m = true;
      s_m = i - 1;
      i += 3;
    } else if (i < wl && c == '/' && ch(i + 1) == '/') {
      const int p = int(work.find('\n', std::size_t(i - 1))) + 1;   // the text ends in LF
      add(i - 1, p - i, SyntaxKind::Comment);
      i = p;
    } else if (i == 1 || is_syntax_delimiter(ch(i - 1))) {
      // A window of 13 characters, a blank added when the text ends sooner.
      char window[14];
      std::size_t n = 0;
      for (; n < 13 && i + int(n) <= wl; ++n) {
        const char x = work[std::size_t(i - 1) + n];
        window[n] = x >= 'A' && x <= 'Z' ? char(x + 32) : x;
      }
      if (n < 13) window[n++] = ' ';
      const std::string_view cw(window, n);
      for (int k = 0; k < o.word_count; ++k) {
        const std::string_view w = o.words[k];
        if (cw.size() > w.size() && cw.substr(0, w.size()) == w && is_syntax_delimiter(cw[w.size()])) {
          add(i - 1, int(w.size()), SyntaxKind::Word);
          i += int(w.size());   // the delimiter after the word goes with it
          break;
        }
      }
    }
  }
  i = wl - 1;
  if (in_s) add(s_s, i - s_s, SyntaxKind::SingleQuoted);
  if (in_d) add(s_d, i - s_d, SyntaxKind::DoubleQuoted);
  if (in_b) add(s_b, i - s_b, SyntaxKind::Comment);
  if (in_m) add(s_m, i - s_m, SyntaxKind::Comment);
  return runs;
}

void colour_syntax(TRichEdit* edit, const SyntaxOptions& options) {
  if (options.skip_when_hidden && !edit->Visible) return;
  const AnsiString text = edit->Text;
  const std::string& t = text.str();
  // The control counts a line break as one position: offsets past a CR move back by one.
  std::vector<int> crs_before(t.size() + 1, 0);
  for (std::size_t k = 0; k < t.size(); ++k) crs_before[k + 1] = crs_before[k] + (t[k] == '\r' ? 1 : 0);
  auto pos = [&](int offset) {
    const std::size_t o = std::size_t(std::min<int>(offset, int(t.size())));
    return int(o) - crs_before[o];
  };
  std::vector<TTextRun> runs;
  for (const SyntaxRun& r : scan_syntax(t, options)) {
    TTextRun run;
    run.start = pos(r.start);
    run.length = pos(r.start + r.length) - run.start;
    switch (r.kind) {
      case SyntaxKind::SingleQuoted: run.color = TColor(RGB(128, 0, 128)); break;
      case SyntaxKind::DoubleQuoted: run.color = TColor(RGB(0, 0, 128)); break;
      case SyntaxKind::Comment: run.color = TColor(RGB(0, 128, 0)); break;
      case SyntaxKind::Word: run.bold = true; break;
    }
    if (run.length > 0) runs.push_back(run);
  }
  edit->FormatRuns(runs);
}

}  // namespace ui
