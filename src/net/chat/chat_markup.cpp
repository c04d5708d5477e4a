// IRC style bytes to spans, the chat log page's head and its entry lines.
#include "net/chat/chat_markup.h"

#include <array>

namespace net {
namespace {
// Turns IRC text with control bytes into an HTML fragment and builds the page head whose style
// classes that fragment names. The converter escapes the text first, then walks it byte by byte,
// closing and reopening spans as styles change. An entry wraps a finished fragment with its class
// and time on one line, and trimming later drops such lines whole. Head and spans share this
// table: a colour's index is the number in its "s" and "b" class names.
constexpr const char* kColours[16] = {"#FFFFFF", "#000000", "#00007F", "#009300", "#FF0000", "#7F0000",
                                      "#9C009C", "#FC7F00", "#FFFF00", "#00FC00", "#009393", "#00FFFF",
                                      "#0000FC", "#FF00FF", "#7F7F7F", "#D2D2D2"};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A colour part: its number in decimal without leading zeros when it is one below 16.
bool colour_number(const std::string& part, std::string& out) {
  if (part.empty()) return false;
  int n = 0;
  for (char c : part) {
    // A second comma kept in the background part fails here; read_colour lets in at most two
    // digits, so n stays below 100.
    if (!is_digit(c)) return false;
    n = n * 10 + (c - '0');
  }
  if (n >= 16) return false;
  // "04" comes out as "4", the form the head's class names use.
  out = std::to_string(n);
  return true;
}

class Converter {
public:
  std::string run(const std::string& text) {
    std::string s;
    for (char c : text) {
      switch (c) {
        case '&': s += "&amp;"; break;
        case '<': s += "&lt;"; break;
        case '>': s += "&gt;"; break;
        default: s += c;
      }
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
      // Unsigned, or code page 1251 letters from 128 up could count as negative and be dropped
      // with the control bytes.
      const auto c = static_cast<unsigned char>(s[i]);
      if (c >= 32) {
        m_out += char(c);
      } else if (c == 15) {
        close_all();
        m_on.fill(false);
      } else if (c == 2 || c == 9 || c == 21 || c == 18) {
        const int k = slot(c);
        if (!m_on[k]) {
          m_out += opening(k);
          m_on[k] = true;
        } else {
          // A closing tag ends the innermost span, so one style cannot end alone: all close and
          // the others reopen. Bytes 2, 9, 2 close bold and italic, then open italic again.
          close_all();
          m_on[k] = false;
          reopen();
        }
      } else if (c == 3) {
        i = read_colour(s, i + 1) - 1;
        // Runs before m_background changes: the old flag tells how many spans the old colour had
        // open.
        close_all();
        if (!m_f.empty()) {
          m_on[kColour] = true;
          // m_b outlives a colour given without a background: "4,2" and later "5" gives colour 5
          // still on background 2.
          m_background = !m_b.empty();
        } else {
          m_b.clear();
          m_on[kColour] = false;
          m_background = false;
        }
        reopen();
      }
    }
    close_all();
    return m_out;
  }

private:
  // Flags in the order spans reopen: 2, 3, 9, 18, 21.
  static constexpr int kColour = 1;
  static int slot(unsigned char c) { return c == 2 ? 0 : c == 3 ? 1 : c == 9 ? 2 : c == 18 ? 3 : 4; }

  std::string opening(int k) const {
    switch (k) {
      case 0: return "<span class=\"bld\">";
      case 1: return "<span class=\"s" + m_f + "\">" + (m_background ? "<span class=\"b" + m_b + "\">" : "");
      case 2: return "<span class=\"ita\">";
      case 3: return "<span class=\"s1\"><span class=\"b0\">";
      default: return "<span class=\"und\">";
    }
  }

  void close_all() {
    for (int k = 0; k < 5; ++k) {
      if (!m_on[k]) continue;
      m_out += "</span>";
      // Must match opening(): inverted, and a colour with a background, are two spans each.
      if ((k == kColour && m_background) || k == 3) m_out += "</span>";
    }
  }

  void reopen() {
    for (int k = 0; k < 5; ++k)
      if (m_on[k]) m_out += opening(k);
  }

  // Reads the colour digits from i on; returns the index after them. F is emptied first, then
  // set from a text colour part below 16; only then B from a background part below 16.
  std::size_t read_colour(const std::string& s, std::size_t i) {
    std::string front, back;
    bool comma = false;
    for (; i < s.size(); ++i) {
      const char c = s[i];
      if (c == ',') {
        if (comma) back += c;
        comma = true;
        continue;
      }
      if (!is_digit(c)) break;
      std::string& part = comma ? back : front;
      int digits = 0;
      // Counts digits, not length, since the background part may hold commas.
      for (char d : part) digits += is_digit(d);
      if (digits >= 2) break;   // a third digit stays in the text
      part += c;
    }
    m_f.clear();
    std::string n;
    if (colour_number(front, n)) {
      m_f = n;
      if (comma && colour_number(back, n)) m_b = n;
    }
    return i;
  }

  std::array<bool, 5> m_on{};
  bool m_background = false;
  std::string m_f, m_b;
  std::string m_out;
};
}  // namespace

std::string chat_markup(const std::string& text) { return Converter().run(text); }

std::vector<std::string> chat_log_head(const std::string& font, const std::string& size, bool black) {
  std::vector<std::string> l = {
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD html 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">",
      "<html>",
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
      "<style type=\"text/css\">",
      "<!--",
      "A IMG {",
      " border: none;",
      "}"};
  struct Class {
    const char* name;
    const char* on_black;
    const char* on_white;
  };
  for (const Class& c : {Class{"Normal", "#BBBBBB", "#111111"}, Class{"Status", "#A0A0A0", "#202020"},
                         Class{"System", "#A0A0A0", "#202020"}, Class{"Tavik", "#FFFF00", "#009999"}}) {
    l.push_back(std::string(".") + c.name + " {");
    l.push_back("font-family: " + font + ";");
    l.push_back("font-size: " + size + "px;");
    l.push_back(std::string("color: ") + (black ? c.on_black : c.on_white) + ";");
    l.push_back("white-space: pre-wrap;");
    l.push_back("}");
  }
  for (int n = 0; n < 16; ++n) {
    l.push_back(".s" + std::to_string(n) + " {");
    l.push_back(std::string("color: ") + kColours[n] + ";");
    l.push_back("}");
  }
  for (int n = 0; n < 16; ++n) {
    l.push_back(".b" + std::to_string(n) + " {");
    l.push_back(std::string("background-color: ") + kColours[n] + ";");
    l.push_back("}");
  }
  for (const char* s : {".bld {", "font-weight: bold;", "}", ".ita {", "font-style: italic;", "}", ".und {",
                        "text-decoration: underline;", "}", "-->", "</style>"})
    l.push_back(s);
  // Stays the last line, with body and html left open, so entries can simply be appended;
  // trim_chat_log finds the head's end by it.
  l.push_back(black ? "<body bgcolor=\"#000000\">" : "<body bgcolor=\"#FFFFFF\">");
  return l;
}

std::string chat_entry(const std::string& markup, int kind, const std::string& time) {
  const char* cls = kind == 0 ? "Normal" : kind == -1 ? "Status" : kind == -2 ? "System" : kind == -3 ? "Tavik" : nullptr;
  if (!cls) return "";
  return std::string("<br/><span class=\"") + cls + "\">(" + time + ") " + markup + "</span>";
}
std::string trim_chat_log(std::string_view page, std::size_t keep) {
  std::size_t head = 0;
  // The leading CR LF ties the match to a line start, and + 2 skips it to find the end of the body
  // line itself. Without such a line, as in the chat log's held entries, head stays 0.
  if (const std::size_t body = page.find("\r\n<body"); body != std::string_view::npos) {
    const std::size_t end = page.find("\r\n", body + 2);
    head = end == std::string_view::npos ? page.size() : end + 2;
  }
  std::size_t from = head;
  // The left side is the size of the result. With a head of 100, three entries of 50 and keep 180
  // it goes 250, 200, 150, so two entries are dropped. A head above keep still comes back whole,
  // without entries.
  while (page.size() - from + head > keep && from < page.size()) {
    const std::size_t end = page.find("\r\n", from);
    from = end == std::string_view::npos ? page.size() : end + 2;
  }
  return std::string(page.substr(0, head)).append(page.substr(from));
}

}  // namespace net
