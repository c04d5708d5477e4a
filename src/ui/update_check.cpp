// TForm18::Panel3Click: the update check. It only compares version numbers and offers the
// download; nothing it fetches is ever opened or run.
#include <string>

#include "platform/base/program_folder.h"
#include "platform/forms.h"
#include "platform/net/http_fetch.h"
#include "platform/rich_edit.h"
#include "ui/form12.h"
#include "ui/form18.h"
#include "ui/form33.h"
#include "ui/lg.h"
#include "ui/main_window_hooks.h"
#include "ui/update_versions.h"

namespace {
constexpr std::size_t kVersionBytes = 100;

AnsiString lg2_text(int id) {
  AnsiString s;
  Lg2::GR(id, s);
  return s;
}

AnsiString fetch(const char* file) {
  return AnsiString(platform::http_get_head((Unit18::updsite + file).str(), kVersionBytes, platform::executable_name()));
}

// The package's address goes into the text field that carries it to the main window's download
// command, which asks where to save it and only writes the file.
void offer_download(const char* file) {
  Form33->RichEdit1->Text = Unit18::updsite + file;
  ui::main_window::download_address();
}
}  // namespace

void TForm18::Panel3Click(TObject*) {
  // Both files are fetched even when the first one failed.
  const AnsiString release = fetch("mlnupd.ini");
  const AnsiString beta = fetch("mlnbeta.ini");
  if (release.IsEmpty() || beta.IsEmpty()) {
    Unit1::MsgBoxStop(ui::gr_text(179), ui::gr_text(185));
    return;
  }
  ui::UpdateOffer offer = ui::UpdateOffer::None;
  try {
    offer = ui::choose_update(ui::build_number(Unit18::versaupd), ui::build_number(release), ui::build_number(beta));
  } catch (const Exception&) {
    Unit1::MsgBoxStop(ui::gr_text(734), ui::gr_text(185));
    return;
  }
  const AnsiString own = Unit18::versaupd;
  switch (offer) {
    case ui::UpdateOffer::None:
      Unit1::MsgBox(ui::gr_text(181) + own, ui::gr_text(180));
      break;
    case ui::UpdateOffer::Release:
      if (Unit1::MsgBoxYesNo(ui::gr_text(182) + own + ui::gr_text(183) + release + "! " + ui::gr_text(184),
                             ui::gr_text(180)) == 6)
        offer_download("mln.zip");
      break;
    case ui::UpdateOffer::Beta:
      if (Unit1::MsgBoxYesNo(ui::gr_text(182) + own + lg2_text(40) + beta + "! " + lg2_text(41), ui::gr_text(180)) == 6)
        offer_download("morlinta.exe");
      break;
  }
}
