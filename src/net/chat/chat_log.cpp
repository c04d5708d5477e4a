// The chat log page "chat.htm": entries appended as they come, the view reloaded once per
// burst of lines.
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "net/chat/chat_markup.h"
#include "net/form28.h"
#include "net/form30.h"
#include "platform/base/file_replace.h"
#include "platform/base/program_folder.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "platform/net/web_view.h"

namespace {
std::string log_path() { return platform::program_folder() + "chat.htm"; }

std::string local_time() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &t);
  return text;
}
}  // namespace

void TForm28::ChatLog(const AnsiString& text, int kind) {
  const std::string line = net::chat_entry(net::chat_markup(text.str()), kind, local_time());
  if (!line.empty()) {
    try {
      ChatWrite(AnsiString(line));
    } catch (...) {   // the entry is lost; the chat goes on
    }
  }
  if (!SendTim->Enabled) SendTim->Enabled = true;
}

void TForm28::ChatWrite(const AnsiString& line) {
  const std::string path = log_path();
  const bool fresh = !FileExists(AnsiString::FromUtf8(path));
  std::string entry;
  if (fresh) {
    for (const std::string& l : net::chat_log_head(Unit28::ircfont.str(), Unit28::ircsize.str(), Form30->RadioButton1->Checked))
      entry += l + "\r\n";
  }
  entry += line.str() + "\r\n";
  // A pipe under the name is refused at once: its open froze the chat.
  std::string why;
  if (!platform::append_to_file(path, entry, &why))
    throw EFCreateError("Cannot open file \"" + AnsiString::FromUtf8(path) + "\"", why);
  // Mended: the page grew without bound (a flood filled the disk); the oldest entries go.
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) <= net::kChatLogLimit || ec) return;
  std::string page;
  if (!platform::read_whole_file(path, page)) return;
  platform::replace_file(path, net::trim_chat_log(page, net::kChatLogKeep));
}

void TForm28::SendTimTimer(TObject*) {
  try {
    if (Unit28::showchat == 1 && FileExists(AnsiString::FromUtf8(log_path()))) Unit28::wb->NavigateFile(log_path());
  } catch (...) {
  }
  SendTim->Enabled = false;
}
