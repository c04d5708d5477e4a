// The chat settings file "chat.ini": ten lines, CR LF, written from the settings window's boxes
// (or, before the window is made, from the values the start-up holds for it).
// The password never stands in it: line 4 holds a marker and the key of the keyring entry.
#include <string>

#include "canvas/controls/write_failure.h"
#include "net/form30.h"
#include "net/settings_files.h"
#include "platform/edits.h"
#include "platform/base/file_in_stream.h"
#include "platform/base/file_replace.h"
#include "platform/base/program_folder.h"
#include "platform/devices/secret_store.h"
#include "platform/std_controls.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace {
constexpr std::string_view kMarker = "keyring:";

std::string chat_ini_path() { return platform::program_folder() + "chat.ini"; }

// Without a keyring the password is kept for this run only, and the user hears so once a run.
void tell_no_keyring() {
  if (Unit30::keyringtold) return;
  Unit30::keyringtold = true;
  Unit1::MsgBox(Lg::CurLang == 0
                    ? "Хранилище паролей рабочего стола не отвечает: пароль NickServ не записан в chat.ini и "
                      "будет забыт при выходе из программы."_a
                    : AnsiString("The desktop keyring does not answer: the NickServ password is not written to "
                                 "chat.ini and will be forgotten when the program ends."),
                "Tavik IRC");
}

// Line 4: the password goes to the keyring; without a keyring it lives for this session only.
std::string protected_password(const std::string& password) {
  std::string& key = Unit30::passkey;
  if (password.empty()) {
    if (!key.empty()) platform::clear_secret(key);
    key.clear();
    return {};
  }
  if (key.empty()) key = platform::new_secret_key();
  if (!platform::store_secret(key, "Tavik IRC NickServ password", password)) {
    key.clear();
    tell_no_keyring();
    return {};
  }
  return std::string(kMarker) + key;
}
}  // namespace

void net::check_chat_ini() {
  if (!FileExists(AnsiString::FromUtf8(chat_ini_path()))) net::save_chat_ini();
}

void net::save_chat_ini() {
  // The window's boxes once it is made; before, what the start-up held for it.
  const net::ChatValues v = Form30.made() ? Form30.made()->Values() : Unit30::unmade_values();
  const std::string line4 = protected_password(v.password.str());
  std::string out;
  for (const std::string& line : {v.host.str(), v.port.str(), v.nick.str(), line4, v.user.str(), v.real_name.str(),
                                  v.channels.str(), v.font.str(), v.font_size.str(), std::string(v.black ? "1" : "0")})
    out += line + "\r\n";
  std::string why;
  if (!platform::replace_file(chat_ini_path(), out, &why))
    throw EWriteError("Cannot write file \"" + AnsiString::FromUtf8(chat_ini_path()) + "\"", why);
}

void net::save_chat_ini_or_report() {
  try {
    save_chat_ini();
  } catch (const Exception& e) {
    canvas::report_write_failure(AnsiString::FromUtf8(chat_ini_path()), e.Reason);
  }
}

void net::load_chat_ini() {
  platform::FileInStream in(chat_ini_path());   // a pipe under the name is refused, never waited on
  if (!in) throw EFOpenError("Cannot open file \"" + AnsiString::FromUtf8(chat_ini_path()) + "\"", in.error());
  const auto next = [&in] {
    std::string line;
    if (!std::getline(in, line)) return std::string();   // a short file empties the rest
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  };
  net::ChatValues v;
  for (AnsiString* s : {&v.host, &v.port, &v.nick}) *s = AnsiString(next());
  const std::string line4 = next();
  if (line4.rfind(kMarker, 0) == 0) {
    Unit30::passkey = line4.substr(kMarker.size());
    const auto password = platform::lookup_secret(Unit30::passkey);
    v.password = AnsiString(password.value_or(std::string()));
  } else {
    // A password in the clear from an older version: kept, stored protected at the next save.
    Unit30::passkey.clear();
    v.password = AnsiString(line4);
  }
  for (AnsiString* s : {&v.user, &v.real_name, &v.channels, &v.font, &v.font_size}) *s = AnsiString(next());
  v.black = next() == "1";
  if (TForm30* f = Form30.made()) f->SetValues(v);
  else Unit30::unmade_values() = v;
}
