// The main settings file "mln.ini": 26 lines, one value each, CRLF, "." as decimal separator.
#include <cmath>
#include <charconv>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/form4.h"
#include "music/vrib_settings.h"
#include "net/settings_files.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "imaging/rainbow_tables.h"
#include "net/form28.h"
#include "platform/base/file_in_stream.h"
#include "platform/base/file_replace.h"
#include "platform/menus.h"
#include "platform/base/program_folder.h"
#include "ui/lg.h"

namespace {
std::string settings_path() { return platform::program_folder() + "mln.ini"; }

bool file_exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// Raised when a line cannot be converted: reading stops there without a message.
struct StopReading {};

int to_int(const std::string& line) {
  int v = 0;
  const auto r = std::from_chars(line.data(), line.data() + line.size(), v);
  if (r.ec != std::errc() || r.ptr != line.data() + line.size()) throw StopReading{};
  return v;
}

double to_double(const std::string& line) {
  // Only "." separates decimals here, whatever the locale: "1,5" stops the reading.
  double v = 0;
  const auto r = std::from_chars(line.data(), line.data() + line.size(), v);
  if (line.empty() || r.ec != std::errc() || r.ptr != line.data() + line.size()) throw StopReading{};
  return v;
}

TMenuItem* item(const char* name) { return Form1->FindMenuItem(name); }
bool checked(const char* name) { return item(name)->Checked; }
void set_checked(const char* name, bool on) { item(name)->Checked = on; }
const char* flag(bool on) { return on ? "1" : "0"; }

// Lines 3 to 18 and 22 to 26 that are check marks; index = line number.
struct FlagLine {
  int line;
  const char* item;
  bool on_unless_zero;   // "checked := line is not '0'" instead of "line is '1'"
};
constexpr FlagLine kFlags[] = {
    {3, "N85", false},           {4, "N88", false},          {5, "N3D8", false},
    {6, "N82", false},           {9, "N147", false},         {10, "loginIEOxa1", false},
    {11, "Useragent1", false},   {12, "GIF5", false},        {13, "WubraHDDRAM1", false},
    {14, "HDDRAM1", false},      {15, "WubraAllCodecs1", false}, {16, "WubraComments1", true},
    {17, "Z4", true},            {18, "N160", false},        {22, "N173", false},
    {23, "N176", false},         {25, "ASCIIWin9x1", false}, {26, "OxaTavik1", false}};

constexpr const char* kDepthItems[] = {"N410", "N810", "N161", "N321", "N641", "N1281"};
constexpr const char* kKeypadAnchors[] = {"N166", "N167", "N168"};
constexpr const char* kMiniAnchors[] = {"N177", "N178", "N179", "N180"};
constexpr const char* kUniSizes[] = {"N2562", "N1282", "N642", "N322", "N169", "N811"};

const FlagLine* flag_line(int n) {
  for (const FlagLine& f : kFlags)
    if (f.line == n) return &f;
  return nullptr;
}

void apply_line(int n, const std::string& v) {
  if (const FlagLine* f = flag_line(n)) {
    if (!v.empty()) set_checked(f->item, f->on_unless_zero ? v != "0" : v == "1");
    if (n == 10) {
      // The browser reads the silent switch, not the mark: it takes the new state at its next load.
      Unit28::csilent = checked("loginIEOxa1") ? 1 : 0;
      Form28->Refreshwb();
    }
    if (n == 26) Form28->BorderStyle = checked("OxaTavik1") ? bsNone : bsSizeable;
    return;
  }
  switch (n) {
    case 1: {
      if (v.empty()) return;
      int lang = to_int(v);
      lang = lang < 0 ? 0 : lang > 1 ? 1 : lang;
      Lg::CurLang = lang;
      Lg2::CurLang = lang;
      return;
    }
    case 2:
      if (!v.empty()) Unit1::ninvmark = v == "1";
      set_checked("N113", !Unit1::ninvmark);
      return;
    case 7: {
      int code = v.empty() ? 4 : to_int(v);
      if (code < 0 || code > 5) code = 4;
      for (int i = 0; i < 6; ++i) set_checked(kDepthItems[i], i == code);
      return;
    }
    case 8:
      if (!v.empty()) set_checked("UNI11", v == "0");
      set_checked("UNI21", !checked("UNI11"));
      return;
    case 19:
      if (v.empty()) return;
      // A scale is a finite number not below 0 (0 fits automatically), as typed ones are held.
      Unit1::kforce = to_double(v);
      if (!std::isfinite(Unit1::kforce) || Unit1::kforce < 0) Unit1::kforce = 0;
      Unit1::lastkforce = FloatToStr(Unit1::kforce);
      return;
    case 20:
    case 24: {
      if (v.empty()) return;
      const auto* items = n == 20 ? kKeypadAnchors : kMiniAnchors;
      const int count = n == 20 ? 3 : 4;
      int code = -1;
      std::from_chars(v.data(), v.data() + v.size(), code);
      for (int i = 0; i < count; ++i) set_checked(items[i], i == code);
      return;
    }
    case 21: {
      if (v.empty()) return;
      const int code = to_int(v);
      // The palette model knows only 0..5; another number keeps the current size.
      if (code >= 0 && code <= 5) Unit1::unipalcc = code;
      for (int i = 0; i < 6; ++i) set_checked(kUniSizes[i], i == Unit1::unipalcc);
      // The size label and the palette window's spectrum follow the size read.
      Form1->ShowUniCC();
      Unit1::Recre2();
      return;
    }
    default: return;
  }
}
}  // namespace

void TForm4::CheckMlnIni() {
  if (!file_exists(settings_path())) SaveMlnIni();
}

void TForm4::SaveMlnIni() {
  std::vector<std::string> lines(27);
  lines[1] = std::to_string(Lg::CurLang);
  lines[2] = flag(Unit1::ninvmark);
  for (const FlagLine& fl : kFlags) lines[std::size_t(fl.line)] = flag(checked(fl.item));
  lines[7] = "5";
  for (int i = 0; i < 6; ++i)
    if (checked(kDepthItems[i])) { lines[7] = std::to_string(i); break; }
  lines[8] = flag(checked("UNI21"));
  lines[19] = FloatToStr(Unit1::kforce).str();
  lines[20] = checked("N168") ? "2" : checked("N167") ? "1" : "0";
  lines[21] = std::to_string(Unit1::unipalcc);
  lines[24] = checked("N180") ? "3" : checked("N179") ? "2" : checked("N178") ? "1" : "0";
  std::string text;
  for (int n = 1; n <= 26; ++n) text += lines[std::size_t(n)] + "\r\n";
  // Mended: a failed write left a truncated file; now the old one stays whole and the caller hears.
  std::string why;
  if (!platform::replace_file(settings_path(), text, &why))
    throw EFCreateError("Cannot write file \"" + AnsiString::FromUtf8(settings_path()) + "\"", why);
}

void TForm4::LoadMlnIni() {
  // A pipe or folder under the name is refused before it is opened: a pipe's open froze the start.
  platform::FileInStream f(settings_path());
  if (!f) throw EFOpenError("Cannot open file \"" + AnsiString::FromUtf8(settings_path()) + "\"", f.error());
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < 26 && std::getline(f, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  lines.resize(26);   // past the end of the file every line reads as empty
  try {
    for (int n = 1; n <= 26; ++n) apply_line(n, lines[std::size_t(n - 1)]);
  } catch (const StopReading&) {
    // The lines before the damaged one stay applied; the rest keep their values.
  }
}

// The tools' own settings files, read and written by the tools that own them.
void TForm4::CheckVribIni() { music::check_vrib_ini(); }
void TForm4::SaveVribIni() { music::save_vrib_ini(); }
void TForm4::LoadVribIni() { music::load_vrib_ini(); }
void TForm4::CheckOxaIni() { net::check_oxa_ini(); }
void TForm4::AppendToOxaIni(const AnsiString& nama, const AnsiString& adra) { net::append_to_oxa_ini(nama, adra); }
void TForm4::CheckChatIni() { net::check_chat_ini(); }
void TForm4::SaveChatIni() { net::save_chat_ini(); }
void TForm4::LoadChatIni() { net::load_chat_ini(); }
