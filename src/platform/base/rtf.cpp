// RTF reader and writer over the document model.
#include "platform/base/rtf.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "platform/base/code_pages.h"
#include "platform/base/cp1251.h"

namespace rtf {
namespace {

// Turns RTF bytes into paragraphs of formatted runs and back. The reader walks the input once: an
// opening brace saves the current State, a closing one restores it, and the state's destination
// decides whether a byte becomes text, part of a font name, the end of a colour or nothing. Fonts
// and colours are looked up when a character is stored, so the tables must come before the text
// that uses them. UTF-16 halves are joined after the walk. The writer builds the body first,
// collecting fonts and colours on the way, and then puts the tables in front.
constexpr int kMaxDepth = 512;

std::string utf8_of(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) cp1251::append_utf8(out, c);
  return out;
}

// The lead byte gives the number of continuation bytes, each adding six bits: D0 91 starts as 0x10
// and becomes 0x411. The input is expected to be well-formed UTF-8; a sequence cut off by the end
// of the string yields the bits read so far.
std::u32string u32_of(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    int n = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
    ++i;
    for (int k = 0; k < n && i < utf8.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    out += cp;
  }
  return out;
}

// Names stay raw bytes here because \fcharset decides how they are decoded; format_of does that
// once the entry is complete.
struct FontEntry {
  std::string name;        // as bytes of the font's code page
  std::string fname;       // the untagged name of \*\fname
  int charset = -1;        // -1: none given
};

// What a brace group saves and restores as a whole. A field added here becomes local to its group
// and is also reset by \plain, unless word_ puts it back as it does for uc and dest.
struct State {
  int font = -1;           // -1: the default font
  int half_points = 24;
  bool bold = false, italic = false, underline = false, strike = false;
  int colour = 0;
  Script script = Script::normal;
  int uc = 1;
  enum Dest { text, skip, fonttbl, font_entry, fname, colortbl } dest = text;
};

// Serves one document: run does not reset the tables and counters. It holds a view of the bytes
// and a reference to the document, so both must outlive it.
class Reader {
public:
  Reader(std::string_view in, Document& doc) : m_in(in), m_doc(doc) {}

  bool run(std::string* error) {
    // emit and set_align use paragraphs.back() unchecked, so one paragraph has to exist before the
    // first byte is read.
    m_doc.paragraphs.assign(1, Paragraph{});
    std::vector<State> stack;
    State st;
    while (m_pos < m_in.size()) {
      const char c = m_in[m_pos];
      if (c == '{') {
        ++m_pos;
        // The 512th open group is still taken, the 513th ends the read. The paragraphs are cleared
        // so that the caller does not get half a document.
        if (stack.size() >= kMaxDepth) {
          if (error) *error = "groups nested too deeply";
          m_doc.paragraphs.clear();
          return false;
        }
        stack.push_back(st);
        if (st.dest == State::fonttbl) {   // a braced entry of the font table
          st.dest = State::font_entry;
          m_fonts_pending = FontEntry{};
          m_entry_index = -1;
        }
        continue;
      }
      if (c == '}') {
        ++m_pos;
        // Finishes an entry that has no closing ';'. A group nested inside an entry must not
        // finish it, hence the look at the state about to be restored.
        if (st.dest == State::font_entry && (stack.empty() || stack.back().dest != State::font_entry)) finish_font_entry();
        if (stack.empty()) break;   // the document's closing brace; anything after it is not ours
        st = stack.back();
        stack.pop_back();
        // A fallback does not run past the end of its group; a count left over here would eat real
        // text after the brace.
        m_skip_chars = 0;
        continue;
      }
      if (c == '\\') {
        ++m_pos;
        control(st);
        continue;
      }
      ++m_pos;
      // Raw line breaks are only layout in RTF. They are dropped before the skip count is looked
      // at, so they do not use up a fallback character.
      if (c == '\r' || c == '\n') continue;
      if (m_skip_chars > 0) {
        --m_skip_chars;
        continue;
      }
      plain_byte(st, static_cast<unsigned char>(c));
    }
    finish_font_entry();
    join_surrogates();
    // The writer ends the last paragraph with \par: a trailing empty paragraph is not text.
    if (m_doc.paragraphs.size() > 1 && m_doc.paragraphs.back().runs.empty() && m_last_was_par)
      m_doc.paragraphs.pop_back();
    return true;
  }

private:
  // The current font's character set wins, then the document's \ansicpg. It is asked for each byte
  // from 0x80 up, so the same byte may give different letters after a change of \f.
  int code_page_for(const State& st) const {
    const int f = st.font >= 0 ? st.font : m_deff;
    auto it = m_fonts.find(f);
    if (it != m_fonts.end() && it->second.charset >= 0) return code_pages::code_page_of_charset(it->second.charset);
    return m_ansicpg;
  }

  void plain_byte(State& st, unsigned char b) {
    switch (st.dest) {
      case State::skip: return;
      case State::fonttbl:
      case State::font_entry:
        // In the font table ';' ends an entry. Inside braces the later '}' then finds no open
        // entry and changes nothing.
        if (b == ';') finish_font_entry();
        else if (m_entry_index >= 0 || st.dest == State::font_entry) m_fonts_pending.name += char(b);
        return;
      case State::fname:
        if (b != ';') m_fonts_pending.fname += char(b);
        return;
      case State::colortbl:
        // An entry without components is stored as -1, the automatic colour. It still takes a
        // place in the list, because \cf counts entries by position.
        if (b == ';') {
          m_colours.push_back(m_colour_pending);
          m_colour_pending = -1;
        }
        return;
      case State::text: break;
    }
    if (b < 0x80) emit(st, b);
    else emit(st, code_pages::to_unicode(code_page_for(st), b));
  }

  void finish_font_entry() {
    // With no entry open this does nothing, so callers may call it freely, even twice for the same
    // entry.
    if (m_entry_index < 0) return;
    FontEntry e = m_fonts_pending;
    auto trim = [](std::string& s) {
      while (!s.empty() && (s.back() == ' ' || s.back() == ';')) s.pop_back();
      while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    };
    trim(e.name);
    trim(e.fname);
    m_fonts[m_entry_index] = e;
    m_entry_index = -1;
    m_fonts_pending = FontEntry{};
  }

  // Neighbouring characters of equal format share one run. Formats are compared by value, so
  // repeated \plain\f0\fs24 words do not split the text.
  void emit(State& st, char32_t ch) {
    if (st.dest != State::text) return;
    m_last_was_par = false;
    const CharFormat f = format_of(st);
    Paragraph& p = m_doc.paragraphs.back();
    if (p.runs.empty() || !(p.runs.back().format == f)) p.runs.push_back(Run{{}, f});
    p.runs.back().text += ch;
  }

  // \u pairs of UTF-16 halves become one character; a lone half stays as it was.
  void join_surrogates() {
    // Pairs are looked for inside a run only. Example: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600.
    for (Paragraph& p : m_doc.paragraphs)
      for (Run& r : p.runs) {
        std::u32string out;
        for (std::size_t i = 0; i < r.text.size(); ++i) {
          const char32_t c = r.text[i];
          if (c >= 0xD800 && c <= 0xDBFF && i + 1 < r.text.size() && r.text[i + 1] >= 0xDC00 && r.text[i + 1] <= 0xDFFF) {
            out += char32_t(0x10000 + ((c - 0xD800) << 10) + (r.text[i + 1] - 0xDC00));
            ++i;
          } else {
            out += c;
          }
        }
        r.text = std::move(out);
      }
  }

  // Resolves the state's font and colour numbers into values, so the finished document does not
  // depend on the tables. A font number missing from the table leaves the CharFormat defaults for
  // name and charset.
  CharFormat format_of(const State& st) const {
    CharFormat f;
    const int fi = st.font >= 0 ? st.font : m_deff;
    auto it = m_fonts.find(fi);
    if (it != m_fonts.end()) {
      const FontEntry& e = it->second;
      const int cp = e.charset >= 0 ? code_pages::code_page_of_charset(e.charset) : m_ansicpg;
      std::u32string name;
      // The untagged name from \*\fname is preferred when there is one. Either name is decoded
      // with the font's own code page.
      for (unsigned char b : (e.fname.empty() ? e.name : e.fname)) name += code_pages::to_unicode(cp, b);
      f.font = utf8_of(name);
      f.charset = e.charset >= 0 ? e.charset : std::max(0, code_pages::charset_of_code_page(m_ansicpg));
    }
    f.half_points = st.half_points;
    f.bold = st.bold;
    f.italic = st.italic;
    f.underline = st.underline;
    f.strike = st.strike;
    // Entry 0, a number beyond the table and an automatic entry all leave has_colour false.
    if (st.colour > 0 && st.colour < int(m_colours.size()) && m_colours[std::size_t(st.colour)] >= 0) {
      f.has_colour = true;
      f.colour = std::uint32_t(m_colours[std::size_t(st.colour)]);
    }
    f.script = st.script;
    return f;
  }

  // The new paragraph takes over the alignment in force. The flag lets run tell a paragraph opened
  // by a closing \par from one that received text.
  void new_paragraph() {
    m_doc.paragraphs.push_back(Paragraph{m_align, {}});
    m_last_was_par = true;
  }

  static bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

  int hex_digit(char c) const {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Called with the position just after the backslash. A non-letter is a one-character control
  // symbol; letters form a word with an optional number, which goes to word_.
  void control(State& st) {
    if (m_pos >= m_in.size()) return;
    const char c = m_in[m_pos];
    if (!is_letter(c)) {
      ++m_pos;
      switch (c) {
        case '\'': {
          // Fewer than two characters are left for the hex digits: the position moves to the end,
          // which stops the loop in run.
          if (m_pos + 2 > m_in.size()) {
            m_pos = m_in.size();
            return;
          }
          const int h = hex_digit(m_in[m_pos]), l = hex_digit(m_in[m_pos + 1]);
          m_pos += 2;
          if (h < 0 || l < 0) return;
          // A whole \'hh counts as one fallback character, so the digits are consumed first and
          // the count is lowered once.
          if (m_skip_chars > 0) {
            --m_skip_chars;
            return;
          }
          plain_byte_escaped(st, static_cast<unsigned char>(h * 16 + l));
          return;
        }
        case '\\': case '{': case '}':
          if (m_skip_chars > 0) { --m_skip_chars; return; }
          // Goes through plain_byte rather than emit so that an escaped brace or backslash also
          // reaches a font name.
          plain_byte(st, static_cast<unsigned char>(c));
          return;
        case '~': symbol(st, 0x00A0); return;
        case '_': symbol(st, 0x2011); return;
        case '-': return;
        case '*':
          // The mark is kept for the next control word, which takes it and clears it.
          m_star = true;
          return;
        case '\r': case '\n':
          if (st.dest == State::text) new_paragraph();
          return;
        case '\t': symbol(st, U'\t'); return;
        default: return;
      }
    }
    std::string word;
    while (m_pos < m_in.size() && is_letter(m_in[m_pos]) && word.size() < 32) word += m_in[m_pos++];
    while (m_pos < m_in.size() && is_letter(m_in[m_pos])) ++m_pos;   // an overlong word: the rest is dropped
    bool has_param = false, negative = false;
    long long value = 0;
    // A '-' belongs to the word only when a digit follows; otherwise it stays in the input as
    // text.
    if (m_pos < m_in.size() && m_in[m_pos] == '-' && m_pos + 1 < m_in.size() && m_in[m_pos + 1] >= '0' &&
        m_in[m_pos + 1] <= '9') {
      negative = true;
      ++m_pos;
    }
    while (m_pos < m_in.size() && m_in[m_pos] >= '0' && m_in[m_pos] <= '9') {
      has_param = true;
      // Digits past the limit are read but not added, so the value cannot overflow however long
      // the number is. The clamp below then brings it into int range.
      if (value < 100000000000LL) value = value * 10 + (m_in[m_pos] - '0');
      ++m_pos;
    }
    // Exactly one space ends a control word and is swallowed; a second one is text.
    if (m_pos < m_in.size() && m_in[m_pos] == ' ') ++m_pos;
    value = std::clamp(negative ? -value : value, -2147483647LL, 2147483647LL);
    const int n = int(value);
    const bool star = m_star;
    m_star = false;
    word_(st, word, has_param, n, star);
  }

  void plain_byte_escaped(State& st, unsigned char b) {
    if (st.dest == State::text) {
      emit(st, b < 0x80 ? char32_t(b) : code_pages::to_unicode(code_page_for(st), b));
      return;
    }
    plain_byte(st, b);
  }

  // For symbols that stand for one character: inside a fallback they are counted off instead of
  // being stored.
  void symbol(State& st, char32_t ch) {
    if (m_skip_chars > 0) {
      --m_skip_chars;
      return;
    }
    emit(st, ch);
  }

  // Destinations whose whole group is dropped even without a \* before them. Taking a word off
  // this list lets its group's contents into the text.
  static bool skipped_destination(const std::string& w) {
    static const char* const kSkip[] = {
        "stylesheet", "info", "pict", "object", "header", "footer", "headerl", "headerr", "headerf", "footerl",
        "footerr", "footerf", "footnote", "fldinst", "listtable", "listoverridetable", "revtbl", "rsidtbl",
        "generator", "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "pntext",
        "pntxta", "pntxtb", "filetbl", "author", "operator", "title", "subject", "comment", "keywords",
        "doccomm", "company", "annotation", "atnid", "atnauthor", "bkmkstart", "bkmkend", "shppict",
        "nonshppict", "shp", "template", "userprops", "xe", "tc", "txe", "private", "mmathPr", "pgdsctbl",
        "listtext", "wgrffmtfilter", "background", "docvar", "ftnsep", "ftnsepc", "aftnsep", "aftnsepc"};
    for (const char* s : kSkip)
      if (w == s) return true;
    return false;
  }

  // The order of the tests matters: the destination is looked at first, then the starred and
  // listed words, then the formatting words, which are thus reached in text only.
  void word_(State& st, const std::string& w, bool has_param, int n, bool star) {
    // A toggle is on when bare or non-zero: \b and \b1 switch bold on, \b0 switches it off.
    const bool on = !has_param || n != 0;
    if (st.dest == State::skip) {
      // Binary data must be stepped over even in a dropped group, since its bytes may hold braces
      // that would upset the nesting. The length is cut to what is left of the input.
      if (w == "bin" && has_param && n > 0) m_pos += std::min<std::size_t>(std::size_t(n), m_in.size() - m_pos);
      return;
    }
    if (w == "fonttbl") { st.dest = State::fonttbl; return; }
    if (w == "colortbl") { st.dest = State::colortbl; m_colours.clear(); m_colour_pending = -1; return; }
    if (st.dest == State::fonttbl || st.dest == State::font_entry) {
      if (w == "f" && has_param) {
        // In a table without inner braces the next \f is what separates the entries, so the
        // previous one is stored first.
        if (st.dest == State::fonttbl) finish_font_entry();
        m_entry_index = std::max(0, n);
        m_fonts_pending.charset = -1;
      } else if (w == "fcharset" && has_param) {
        m_fonts_pending.charset = n & 0xFF;
      } else if (w == "fname" && star) {
        st.dest = State::fname;
      } else if (star || skipped_destination(w) || w == "panose" || w == "falt") {
        st.dest = State::skip;
      }
      return;
    }
    if (st.dest == State::fname) return;
    if (st.dest == State::colortbl) {
      // Each component replaces its own byte, so their order does not matter. Example:
      // \red255\green128\blue0 gives 0x0080FF.
      std::uint32_t cur = m_colour_pending < 0 ? 0u : std::uint32_t(m_colour_pending);
      const std::uint32_t v = std::uint32_t(std::clamp(n, 0, 255));
      if (w == "red") m_colour_pending = int((cur & 0xFFFF00u) | v);
      else if (w == "green") m_colour_pending = int((cur & 0xFF00FFu) | (v << 8));
      else if (w == "blue") m_colour_pending = int((cur & 0x00FFFFu) | (v << 16));
      return;
    }
    // Comes after the font table branch, because \*\fname is starred too and must not be dropped.
    if (star || skipped_destination(w)) {
      st.dest = State::skip;
      return;
    }
    if (w == "bin" && has_param && n > 0) {
      m_pos += std::min<std::size_t>(std::size_t(n), m_in.size() - m_pos);
      return;
    }
    if (w == "u" && has_param) {
      // The parameter is a signed 16-bit number: -10179 + 65536 = 55357, which is 0xD83D.
      const char32_t ch = n < 0 ? char32_t(n + 65536) : char32_t(n);
      if (m_skip_chars > 0) m_skip_chars = 0;
      emit(st, ch);
      m_skip_chars = st.uc;
      return;
    }
    if (m_skip_chars > 0) {   // a control word stands for one character of a fallback
      --m_skip_chars;
      return;
    }
    if (w == "uc" && has_param) st.uc = std::clamp(n, 0, 16);
    else if (w == "ansicpg" && has_param) m_ansicpg = n;
    else if (w == "deff" && has_param) m_deff = n;
    else if (w == "plain") {
      const int uc = st.uc;
      const State::Dest d = st.dest;
      st = State{};
      st.uc = uc;
      st.dest = d;
    } else if (w == "pard") set_align(Align::left);
    else if (w == "par" || w == "line") new_paragraph();
    else if (w == "tab") symbol(st, U'\t');
    else if (w == "b") st.bold = on;
    else if (w == "i") st.italic = on;
    else if (w == "ul") st.underline = on;
    else if (w == "ulnone") st.underline = false;
    else if (w == "strike") st.strike = on;
    else if (w == "fs" && has_param) st.half_points = std::clamp(n, 1, 3276);
    else if (w == "f" && has_param) st.font = n;
    else if (w == "cf" && has_param) st.colour = n;
    else if (w == "ql" || w == "qj") set_align(Align::left);
    else if (w == "qc") set_align(Align::centre);
    else if (w == "qr") set_align(Align::right);
    else if (w == "super") st.script = on ? Script::super : Script::normal;
    else if (w == "sub") st.script = on ? Script::sub : Script::normal;
    else if (w == "nosupersub") st.script = Script::normal;
    else if (w == "lquote") emit(st, 0x2018);
    else if (w == "rquote") emit(st, 0x2019);
    else if (w == "ldblquote") emit(st, 0x201C);
    else if (w == "rdblquote") emit(st, 0x201D);
    else if (w == "bullet") emit(st, 0x2022);
    else if (w == "endash") emit(st, 0x2013);
    else if (w == "emdash") emit(st, 0x2014);
  }

  // Changes the current paragraph even when it already has text, and is remembered for the
  // paragraphs that follow.
  void set_align(Align a) {
    m_align = a;
    m_doc.paragraphs.back().align = a;
  }

  std::string_view m_in;
  Document& m_doc;
  std::size_t m_pos = 0;
  std::map<int, FontEntry> m_fonts;
  FontEntry m_fonts_pending;
  // Number of the font entry being read; -1 means none is open.
  int m_entry_index = -1;
  std::vector<int> m_colours;   // -1: the automatic colour
  int m_colour_pending = -1;
  int m_deff = 0;
  int m_ansicpg = 1251;
  int m_skip_chars = 0;
  bool m_star = false;
  Align m_align = Align::left;
  bool m_last_was_par = false;
};

// ---- writing

void append_byte_escape(std::string& out, int b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\'%02x", b & 0xFF);
  out += buf;
}

void append_unicode(std::string& out, char32_t c) {
  const auto one = [&](int unit) {
    out += "\\u" + std::to_string(unit > 32767 ? unit - 65536 : unit) + "?";
  };
  if (c >= 0x10000) {
    const char32_t v = c - 0x10000;
    one(int(0xD800 + (v >> 10)));
    one(int(0xDC00 + (v & 0x3FF)));
  } else {
    one(int(c));
  }
}

// Text in a code page: ASCII as itself (with the three escapes), the seven typographic
// characters as their words, the rest as \'hh or \uN?.
void append_text(std::string& out, const std::u32string& text, int code_page) {
  for (char32_t c : text) {
    switch (c) {
      case U'\\': out += "\\\\"; continue;
      case U'{': out += "\\{"; continue;
      case U'}': out += "\\}"; continue;
      case U'\t': out += "\\tab "; continue;
      case 0x00A0: out += "\\~"; continue;
      case 0x2011: out += "\\_"; continue;
      case 0x2018: out += "\\lquote "; continue;
      case 0x2019: out += "\\rquote "; continue;
      case 0x201C: out += "\\ldblquote "; continue;
      case 0x201D: out += "\\rdblquote "; continue;
      case 0x2022: out += "\\bullet "; continue;
      case 0x2013: out += "\\endash "; continue;
      case 0x2014: out += "\\emdash "; continue;
      default: break;
    }
    if (c >= 0x20 && c < 0x80) {
      out += char(c);
      continue;
    }
    const int b = c < 0x20 ? -1 : code_pages::from_unicode(code_page, c);
    if (b >= 0x80) append_byte_escape(out, b);
    else append_unicode(out, c);
  }
}
}  // namespace

// Input shorter than five bytes gives a shorter piece, which does not match.
bool looks_like_rtf(std::string_view bytes) { return bytes.substr(0, 5) == "{\\rtf"; }

bool read(std::string_view bytes, Document& doc, std::string* error) {
  doc.paragraphs.clear();
  if (!looks_like_rtf(bytes)) {
    if (error) *error = "not an RTF file";
    return false;
  }
  Reader r(bytes, doc);
  return r.run(error);
}

std::string write(const Document& doc) {
  // Fonts by name and character set; colours in order of first use.
  std::vector<std::pair<std::string, int>> fonts;
  std::vector<std::uint32_t> colours;
  // Gives the font's place in the table, adding it on first use. The same name with another
  // charset is a separate entry, as its text is written in another code page.
  const auto font_index = [&](const CharFormat& f) {
    const auto key = std::make_pair(f.font, f.charset);
    auto it = std::find(fonts.begin(), fonts.end(), key);
    if (it != fonts.end()) return int(it - fonts.begin());
    fonts.push_back(key);
    return int(fonts.size() - 1);
  };
  const auto colour_index = [&](const CharFormat& f) {
    // 0 stands for no colour, so real colours count from 1, matching the empty first entry of the
    // colour table.
    if (!f.has_colour) return 0;
    auto it = std::find(colours.begin(), colours.end(), f.colour);
    if (it != colours.end()) return int(it - colours.begin()) + 1;
    colours.push_back(f.colour);
    return int(colours.size());
  };
  // The body is built before the header because the tables are known only after all runs have been
  // visited.
  std::string body;
  for (const Paragraph& p : doc.paragraphs) {
    body += "\\pard";
    body += p.align == Align::centre ? "\\qc" : p.align == Align::right ? "\\qr" : "\\ql";
    for (const Run& r : p.runs) {
      const CharFormat& f = r.format;
      // \plain clears what the previous run set, so below only the attributes that are on need
      // writing.
      body += "\\plain\\f" + std::to_string(font_index(f)) + "\\fs" + std::to_string(f.half_points);
      if (f.bold) body += "\\b";
      if (f.italic) body += "\\i";
      if (f.underline) body += "\\ul";
      if (f.strike) body += "\\strike";
      if (const int ci = colour_index(f)) body += "\\cf" + std::to_string(ci);
      if (f.script == Script::super) body += "\\super";
      if (f.script == Script::sub) body += "\\sub";
      // Ends the last control word. Without it a run starting with a digit would be read as part
      // of the number, and one starting with a space would lose it.
      body += ' ';
      append_text(body, r.text, code_pages::code_page_of_charset(f.charset));
    }
    // The last paragraph gets a \par too; the empty paragraph this opens on reading is taken off
    // again at the end of run.
    body += "\\par\r\n";
  }
  // The header names \deff0, so the table needs an entry 0 even when the document has no runs.
  if (fonts.empty()) fonts.emplace_back("Tahoma", 1);
  std::string out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1{\\fonttbl";
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(fonts[i].second) + ' ';
    append_text(out, u32_of(fonts[i].first), code_pages::code_page_of_charset(fonts[i].second));
    out += ";}";
  }
  out += "}\r\n{\\colortbl ;";
  // Red is the low byte: 0x0080FF is written as \red255\green128\blue0.
  for (std::uint32_t c : colours)
    out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
           std::to_string((c >> 16) & 0xFF) + ";";
  out += "}\r\n";
  out += body;
  out += "}\r\n";
  return out;
}
}  // namespace rtf
