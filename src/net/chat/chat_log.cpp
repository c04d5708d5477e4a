// The chat log page "chat.htm": entries appended as they come, the view reloaded once per
// burst of lines. Entries the file cannot take (a full disk) are held: the chat shows them
// after the file's, and the next write that succeeds puts them in the file first.
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "net/chat/chat_markup.h"
#include "net/form28.h"
#include "net/form30.h"
#include "platform/base/file_replace.h"
#include "platform/base/program_folder.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "platform/net/web_view.h"
#include "ui/own_texts.h"

namespace {
std::string log_path() { return platform::program_folder() + "chat.htm"; }

std::string g_unlogged;       // whole entries, CR LF ended, in order; within kChatLogKeep
bool g_failure_said = false;  // since the last write that succeeded

constexpr int kStatus = -1;

std::string local_time() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &t);
  return text;
}

std::string log_head() {
  std::string head;
  for (const std::string& l : net::chat_log_head(Unit28::ircfont.str(), Unit28::ircsize.str(), Form30->RadioButton1->Checked))
    head += l + "\r\n";
  return head;
}

void hold(const std::string& line) {
  g_unlogged += line + "\r\n";
  if (g_unlogged.size() > net::kChatLogKeep) g_unlogged = net::trim_chat_log(g_unlogged, net::kChatLogKeep);
}
}  // namespace

void TForm28::ChatLog(const AnsiString& text, int kind) {
  const std::string line = net::chat_entry(net::chat_markup(text.str()), kind, local_time());
  if (!line.empty()) {
    try {
      ChatWrite(AnsiString(line));
    } catch (const Exception& e) {
      // Mended: the lines the file could not take were dropped, and the chat went silent.
      hold(line);
      if (!std::exchange(g_failure_said, true)) {
        const AnsiString why = e.Reason.empty() ? e.Message : AnsiString::FromUtf8(e.Reason);
        const AnsiString said = ui::own_text(ui::OwnText::ChatLogNotWritten, why);
        hold(net::chat_entry(net::chat_markup(said.str()), kStatus, local_time()));
      }
    } catch (...) {
      hold(line);
    }
  }
  if (!SendTim->Enabled) SendTim->Enabled = true;
}

void TForm28::ChatWrite(const AnsiString& line) {
  const std::string path = log_path();
  std::error_code ec;
  const bool fresh = !FileExists(AnsiString::FromUtf8(path)) || std::filesystem::file_size(path, ec) == 0;
  const std::string entry = (fresh ? log_head() : std::string()) + g_unlogged + line.str() + "\r\n";
  // A pipe under the name is refused at once: its open froze the chat.
  std::string why;
  if (!platform::append_to_file(path, entry, &why))
    throw EFCreateError("Cannot open file \"" + AnsiString::FromUtf8(path) + "\"", why);
  g_unlogged.clear();
  g_failure_said = false;
  // Mended: the page grew without bound (a flood filled the disk); the oldest entries go.
  if (std::filesystem::file_size(path, ec) <= net::kChatLogLimit || ec) return;
  std::string page;
  if (!platform::read_whole_file(path, page)) return;
  platform::replace_file(path, net::trim_chat_log(page, net::kChatLogKeep));
}

std::string TForm28::ChatPage() const {
  std::string page;
  if (!platform::read_whole_file(log_path(), page) || page.empty()) page = log_head();
  page += g_unlogged;
  return page.size() > net::kChatLogLimit ? net::trim_chat_log(page, net::kChatLogKeep) : page;
}

void TForm28::NewChatLog() {
  DeleteFile(AnsiString::FromUtf8(log_path()));
  g_unlogged.clear();
  g_failure_said = false;
}

void TForm28::SendTimTimer(TObject*) {
  try {
    if (Unit28::showchat == 1) {
      if (!g_unlogged.empty()) Unit28::wb->NavigateHtml(AnsiString(ChatPage()), log_path());
      else if (FileExists(AnsiString::FromUtf8(log_path()))) Unit28::wb->NavigateFile(log_path());
    }
  } catch (...) {
  }
  SendTim->Enabled = false;
}
