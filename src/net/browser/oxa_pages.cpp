// The browser's bookmark file "oxa.ini" and the two pages made from files: the bookmarks page
// "oxasites.htm" and the error page "error.htm". All three are in code page 1251 with CRLF.
#include <cctype>
#include <istream>
#include <initializer_list>
#include <string>
#include <utility>

#include "canvas/controls/write_failure.h"
#include "net/addresses.h"
#include "net/form28.h"
#include "net/settings_files.h"
#include "ui/program_state.h"
#include "platform/edits.h"
#include "platform/base/file_in_stream.h"
#include "platform/base/file_replace.h"
#include "platform/base/program_folder.h"
#include "platform/sysutils.h"
#include "platform/net/web_view.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
std::string in_folder(const char* name) { return platform::program_folder() + name; }

// Lines of 1251 text, each ended by CR LF, saved as a whole file (an old one stays whole when
// the save fails).
class PageWriter {
public:
  explicit PageWriter(std::string path) : m_path(std::move(path)) {}
  void line(const std::string& s) { m_text += s + "\r\n"; }
  void lines(std::initializer_list<const char*> ls) {
    for (const char* s : ls) line(s);
  }
  // A page already as it would be written is left alone: the bookmarks page is made anew at every
  // start, and a whole-file save waits for the disk.
  bool save(std::string* why = nullptr) const { return holds_text() || platform::replace_file(m_path, m_text, why); }

private:
  bool holds_text() const {
    std::string old;
    return platform::read_whole_file(m_path, old) && old == m_text;
  }
  std::string m_path;
  std::string m_text;
};

// A page title, an address or a message cannot change the page's markup.
std::string escaped(const AnsiString& text) {
  std::string out;
  for (char ch : text.str()) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}

std::string gr(int id) { return ui::gr_text(id).str(); }

// An address as a link when it opens a page (http, https, ftp or file); any other scheme, such
// as a script address, is shown as text and never becomes live.
std::string address_line(const AnsiString& address) {
  const std::string a = escaped(address);
  std::string lower = address.str();
  for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  const bool page = address.IsEmpty() || lower.starts_with("http://") || lower.starts_with("https://") ||
                    lower.starts_with("ftp://") || lower.starts_with("file:");
  if (page) return "<a href=\"" + a + "\">" + a + "</a>";
  return "<span class=\"Normal\">" + a + "</span>";
}

void head_top(PageWriter& w) {
  w.lines({"<!DOCTYPE html>", "<html>", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
           "<style type=\"text/css\">", "<!--", "A IMG {", " border: none;", "}", "A {", "font-family: Verdana;",
           "font-size: 14px;", "font-weight: bold;", "color:#55AAFF;", "}"});
}

void head_bottom(PageWriter& w) {
  w.lines({".Hdr {", "font-family: Verdana;", "font-size: 24px;", "font-weight: bold;", "color: #33FFAA;", "}", "-->",
           "</style>", "<body bgcolor=\"#000000\">"});
}

bool read_line(std::istream& in, std::string& s) {
  if (!std::getline(in, s)) return false;
  if (!s.empty() && s.back() == '\r') s.pop_back();
  return true;
}
}  // namespace

void net::check_oxa_ini() {
  const std::string path = in_folder("oxa.ini");
  if (FileExists(AnsiString::FromUtf8(path))) return;
  PageWriter w(path);
  w.line("Druvelmont Studios");
  w.line(std::string(net::kMakerPage) + (Lg::CurLang != 0 ? "?lang=en" : ""));
  w.line("Druvelmont Forum");
  w.line(net::kMakerForum);
  std::string why;
  if (!w.save(&why)) throw EFCreateError("Cannot create file \"" + AnsiString::FromUtf8(path) + "\"", why);
}

void net::append_to_oxa_ini(const AnsiString& nama, const AnsiString& adra) {
  const std::string path = in_folder("oxa.ini");
  if (!FileExists(AnsiString::FromUtf8(path))) check_oxa_ini();
  // The file grows as a whole: a failed save never leaves half a bookmark behind.
  std::string text, why;
  if (!platform::read_whole_file(path, text, &why))
    throw EFOpenError("Cannot open file \"" + AnsiString::FromUtf8(path) + "\"", why);
  if (!text.empty() && text.back() != '\n') text += "\r\n";
  text += nama.str() + "\r\n" + adra.str() + "\r\n";
  if (!platform::replace_file(path, text, &why))
    throw EFCreateError("Cannot write file \"" + AnsiString::FromUtf8(path) + "\"", why);
}

void TForm28::ShowBookmarks() {
  try {
    ConvertToHtm();
  } catch (...) {
  }
  const std::string page = in_folder("oxasites.htm");
  try {
    if (FileExists(AnsiString::FromUtf8(page))) Unit28::wb->NavigateFile(page);
  } catch (...) {
  }
}

void TForm28::AddBookmark() {
  // A bookmark file that cannot be read or written is the user's folder, not the browser's fault.
  try {
    net::check_oxa_ini();
    net::append_to_oxa_ini(Unit28::wb->LocationName(), Unit28::wb->LocationURL());
  } catch (const EFOpenError& e) {
    canvas::report_read_failure(AnsiString::FromUtf8(in_folder("oxa.ini")), e.Reason);
    return;
  } catch (const Exception& e) {
    canvas::report_write_failure(AnsiString::FromUtf8(in_folder("oxa.ini")), e.Reason);
    return;
  }
  ShowBookmarks();
}

bool TForm28::IsNumeric(const AnsiString& s) {
  for (char ch : s.str()) {
    if (ch < '0' || ch > '9') return false;
  }
  return true;
}

void TForm28::ConvertToHtm() {
  const std::string folder = platform::program_folder();
  platform::FileInStream in(folder + "oxa.ini");   // a pipe under the name is refused, never waited on
  if (!in) return;
  PageWriter w(folder + "oxasites.htm");
  head_top(w);
  w.lines({".Normal {", "font-family: Verdana;", "font-size: 18px;", "font-weight: bold;", "color: #FFCC55;", "}"});
  head_bottom(w);
  // The edit link is the file's URL built from the path, so that no letter of the folder's
  // name can end the link or change the page.
  w.line("<span class=\"Normal\">" + gr(480) + "</span><br/><a href=\"" +
         escaped(AnsiString(platform::file_url(folder + "oxa.ini"))) + "\">" + gr(481) + "</a><br/><br/>");
  w.line("<span class=\"Hdr\">" + gr(483) + "</span><br/><br/>");
  std::string name, address;
  for (int n = 1; read_line(in, name); ++n) {
    if (!read_line(in, address)) address.clear();
    w.line("<span class=\"Normal\">" + std::to_string(n) + ". " + escaped(AnsiString(name)) + "</span><br/>" +
           address_line(AnsiString(address)) + "<br/><br/>");
  }
  w.lines({"</body>", "</html>"});
  w.save();
}

void TForm28::ConvertToError() {
  PageWriter w(in_folder("error.htm"));
  head_top(w);
  w.lines({".Normal {", "font-family: Verdana;", "font-size: 14px;", "color: #FFCC55;", "}", ".Normalr {",
           "font-family: Verdana;", "font-size: 14px;", "font-weight: bold;", "color: #FF5555;", "}"});
  head_bottom(w);
  w.line("<span class=\"Hdr\">" + gr(484) + "</span><br/><br/>");
  w.line("<span class=\"Normalr\">" + escaped(Unit4::lastm) + "</span><br/><br/>");
  std::string tail = gr(485);
  if (Unit4::lastm.UpperCase().Pos("FLASH") > 0) tail += "<br/><br/>" + gr(498);
  w.line(address_line(AnsiString(Edit1->Text)) + "<br/><br/><span class=\"Normal\">" + tail +
         "</span>");
  w.lines({"</body>", "</html>"});
  w.save();
}
