// TForm4::AppException: the one handler of every exception that escapes an event handler.
#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <typeinfo>

#include "app/crash_map.h"
#include "app/create_forms.h"
#include "app/form19.h"
#include "app/form4.h"
#include "app/throw_site.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "net/form28.h"
#include "platform/edits.h"
#include "platform/keyboard.h"
#include "platform/base/file_in_stream.h"
#include "platform/base/program_folder.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "platform/net/web_view.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
constexpr int kEnter = 13, kEscape = 27, kSpace = 32;

AnsiString class_name(TObject* sender) {
  if (!sender) return "TObject";
  const char* raw = typeid(*sender).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  AnsiString name = AnsiString::FromUtf8(status == 0 && demangled ? demangled : raw);
  std::free(demangled);
  return name;
}

// The lookup of the typed or faulting address, added to the report.
void add_lookup(TRichEdit* report, const AnsiString& address) {
  std::uint32_t a = 0;
  if (!app::parse_hex(address.ToUtf8(), a)) {
    report->Lines->Add(ui::gr_text(210));
    return;
  }
  if (a <= app::kImageBase) {
    report->Lines->Add(ui::gr_text(257));
    return;
  }
  // Below the code origin there is no code offset to look up.
  if (a < app::kCodeOrigin) {
    report->Lines->Add(ui::gr_text(210));
    return;
  }
  // The build writes the map beside the executable and names it after it (morlinta.map); an
  // installed program has it in its library folder.
  // A pipe under either name is refused, never waited on: the crash window would never come.
  std::unique_ptr<platform::FileInStream> map;
  if (const std::string exe = platform::executable_path(); !exe.empty())
    map = std::make_unique<platform::FileInStream>(exe + ".map");
  if (!map || !*map) map = std::make_unique<platform::FileInStream>(platform::shipped_library_folder() + "morlinta.map");
  if (!*map) {
    report->Lines->Add(ui::gr_text(210));
    return;
  }
  const app::MapLookup r = app::lookup_map(*map, a - app::kCodeOrigin);
  for (const std::string& line : r.lines) report->Lines->Add(AnsiString::FromUtf8(line));
  if (r.end == app::MapLookup::End::MapError) report->Lines->Add(ui::gr_text(210));
  if (r.end == app::MapLookup::End::ModuleNotFound)
    report->Lines->Add(ui::gr_text(482) + AnsiString::FromUtf8(r.missing_header));
}

// While the browser runs, a failure rebuilds it with an error page in place of the crash window.
void browser_path(const Exception& E) {
  Unit4::skipexcepts = false;
  Unit4::lastm = E.Message;
  const AnsiString address = Form28->Edit1->Text;
  Form1->ReinitOxa();
  try {
    Form28->ConvertToError();
  } catch (...) {
  }
  // The error page takes the failed address's place in the address field once it has loaded.
  Unit28::nas = address;
  Unit28::na = true;
  try {
    const std::string page = platform::program_folder() + "error.htm";
    if (std::filesystem::exists(page)) Unit28::wb->NavigateFile(page);
  } catch (...) {
  }
  Application->ProcessMessages();
  Form28->Edit1->Text = address;
  Form1->N73Click(Form1);
}
}  // namespace

void TForm4::AppException(TObject* Sender, Exception* E) {
  try {
    app::create_other_forms();   // an error before the start-up window made them
    Unit4::wasbr = true;
    if (Unit4::skipexcepts) {
      browser_path(*E);
      return;
    }
    const bool test = Unit1::userexcept;
    const AnsiString address =
        test ? AnsiString(Form19->Edit1->Text)
             : AnsiString(app::hex8(app::map_address(app::last_throw_address())).c_str());
    Unit1::userexcept = false;
    const AnsiString what = E->Message + "/" + class_name(Sender) + "/" + address;
    if (!test) Unit1::MsgBoxStop(what, "Morlinta error");
    // A key held when the error struck must not answer the crash window.
    platform::wait_keys_released({kSpace, kEscape, kEnter});

    Form19->Edit1->Text = address;
    Form19->Caption = ui::gr_text(206);
    Form19->Label1->Caption = ui::gr_text(207);
    TRichEdit* report = Form19->RichEdit1;
    report->Clear();
    report->Lines->Add("MLN" + AnsiString(Label13->Caption));
    report->Lines->Add(test ? "Test/" + address : what);
    try {
      add_lookup(report, address);
    } catch (...) {
      report->Lines->Add(ui::gr_text(210));
    }
    // Adding lines leaves the view at the last one, the first cut in half at the top: the report
    // is read from its start.
    report->SelStart = 0;
    Form19->Panel2->Caption = ui::gr_text(208);
    Form19->Panel3->Caption = ui::gr_text(152);
    Form19->Panel4->Caption = ui::gr_text(209);
    Form19->Timer1->Enabled = true;
    // Raised again while the window is up: it has been re-filled and stays shown.
    if (!Form19->Modal()) Form19->ShowModal();
  } catch (...) {
  }
}
