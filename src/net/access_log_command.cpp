// TForm1::RAW1Click: the web access-log analyser, run on the main window with its progress
// strip; the work itself is net/access_log.
#include <string>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "net/access_log.h"
#include "platform/dialogs.h"
#include "platform/base/file_in_stream.h"
#include "platform/base/file_out_stream.h"
#include "platform/base/file_replace.h"
#include "platform/base/program_folder.h"
#include "platform/rich_edit.h"
#include "platform/sysutils.h"
#include "ui/form33.h"
#include "ui/lg.h"

namespace {
std::string gr(int id) { return ui::gr_text(id).str(); }

net::LogReportTexts report_texts() {
  return {gr(707), gr(708), gr(704), gr(699), gr(701), gr(705), gr(706), gr(711), gr(709), gr(710)};
}

int bar_value(std::int64_t v) { return v > INT32_MAX ? INT32_MAX : int(v); }
}  // namespace

void TForm1::RAW1Click(TObject*) {
  OpenDialog1->Filter = "*.*|*.*";
  OpenDialog1->Title = "<= raw-log";
  Unit1::ld = true;
  if (!OpenDialog1->Execute()) return;
  const AnsiString log_name = OpenDialog1->FileName;
  const std::string report_path = platform::program_folder() + "rawlog.htm";
  const AnsiString report_name = AnsiString::FromUtf8(report_path);
  // The log and the report are the user's files: a failure is said with its cause. A pipe at
  // either name is refused at once; its open froze the main window. The report is written beside
  // its name and takes it once whole.
  platform::FileInStream log(log_name.ToUtf8());
  if (!log) {
    canvas::report_read_failure(log_name, log.error());
    return;
  }
  platform::FileReplacement report_file(report_path);
  if (!report_file.ok()) {
    canvas::report_write_failure(report_name, report_file.error());
    return;
  }
  // Mended: the report went through a file stream, which forgets why a write failed: a full
  // disk was said without its cause. The replacement keeps the system's words.
  platform::ReplacementOutStream report(report_file);

  std::vector<std::string> filters;
  if (InputText(ui::gr_text(695), ui::gr_text(696), Unit1::lastfilt, true)) {
    Unit1::lastfilt = Form33->RichEdit1->Text;
    filters = net::split_log_filters(Unit1::lastfilt.str());
  }
  // Each phase prepares the strip with its title when it starts, then moves it.
  const auto phase = [this](int title) {
    return [this, title](std::int64_t done, std::int64_t total) {
      if (done == 0) PrepareProgressBar(ui::gr_text(title), 0, bar_value(total), 0);
      SetProgressBar(bar_value(done));
    };
  };
  const net::LogProgress progress{phase(700), phase(702), phase(703)};
  net::write_access_log_report(log, log.size(), log_name.str(), Unit1::lastfilt.str(), filters, report_texts(), report,
                               progress);
  if (log.bad()) {
    canvas::report_read_failure(log_name, log.error());
    return;
  }
  report.flush();
  if (!report_file.commit()) {
    canvas::report_write_failure(report_name, report_file.error());
    return;
  }
  platform::shell_open(report_name);
}

AnsiString TForm1::Decoding(const AnsiString& AURL) { return AnsiString(net::decode_url_text(AURL.str())); }

std::uint8_t TForm1::HexToByte(char AC1, char AC2) { return net::hex_pair_to_byte(AC1, AC2); }

AnsiString TForm1::Deweb(const AnsiString& s) { return AnsiString(net::escape_html(s.str())); }
