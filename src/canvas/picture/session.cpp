// src/canvas/picture/session.cpp: the five session files that carry the picture state to the next run.
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/picture/session_strip_kernel.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/base/cp1251.h"
#include "platform/base/program_folder.h"
#include "platform/std_controls.h"
#include "ui/lg_helpers.h"

namespace {

const char* const kSessionFiles[] = {"bm.bmp", "bm256.bmp", "cbm.bmp", "cbm256.bmp", "pal256.bmp"};

std::filesystem::path session_path(const char* name) {
  return std::filesystem::path(platform::program_folder()) / name;
}

// Removes a file; a folder of that name is left alone, as are all failures.
void remove_file(const char* name) {
  std::error_code ec;
  const std::filesystem::path p = session_path(name);
  if (std::filesystem::is_directory(std::filesystem::symlink_status(p, ec))) return;
  std::filesystem::remove(p, ec);
}

// The files of one save: each is replaced whole or not at all (TBitmap::SaveToFile), and a
// file this save does not write goes only after the others are written.
struct SessionWrite {
  std::vector<const char*> written;
  AnsiString failed;   // the names that could not be written, for the one message
  std::string why;     // the system's words for the first of them

  // One write, guarded on its own: a failure loses only this file's new contents.
  void plane(const TBitmap* b, const char* name) {
    if (!b) return;
    written.push_back(name);
    try {
      b->SaveToFile(AnsiString(cp1251::name_from_utf8(session_path(name).string())));
    } catch (const Exception& e) {
      if (failed.IsEmpty()) why = e.Reason;
      failed += (failed.IsEmpty() ? "" : ", ") + AnsiString(name);
    } catch (...) {
      failed += (failed.IsEmpty() ? "" : ", ") + AnsiString(name);
    }
  }

  void remove_stale() const {
    for (const char* name : kSessionFiles)
      if (std::find(written.begin(), written.end(), name) == written.end()) remove_file(name);
  }
};

}  // namespace

void TForm1::SaveSession() {
  // Mended: the old files were deleted first, so a failed or killed save lost the last session.
  SessionWrite w;
  w.plane(Unit1::bm, "bm.bmp");
  if (Unit1::wascb) w.plane(Unit1::cbm, "cbm.bmp");

  canvas::SessionValues v;
  v.palette = Unit1::Palette;
  v.fc = Unit1::FC;
  v.bc = Unit1::BC;
  v.sel_x = Unit1::SelX, v.sel_y = Unit1::SelY, v.sel_w = Unit1::SelW, v.sel_h = Unit1::SelH;
  v.weight_caption = Label5->Caption;
  v.cx = Unit1::cx, v.cy = Unit1::cy;
  TBitmap* strip = nullptr;
  try {
    strip = Lg::TBC();
    strip->SetSize(canvas::kSessionStripWidth, 1);
    const auto values = canvas::session_strip(v);
    ZeroBMpointers();
    for (int x = 0; x < canvas::kSessionStripWidth; ++x) SetPixelz(strip, x, 0, values[x]);
    w.plane(strip, "pal256.bmp");
  } catch (...) {
  }
  Unit1::oldtbi = nullptr;
  Lg::fo(strip);

  if (Unit1::OldMode) {
    w.plane(Unit1::bm256, "bm256.bmp");
    if (Unit1::wascb) w.plane(Unit1::cbm256, "cbm256.bmp");
  }
  w.remove_stale();
  // Mended: a session that could not be written was lost without a word.
  if (!w.failed.IsEmpty()) canvas::report_write_failure(w.failed, w.why);
}

void TForm1::N49Click(TObject* Sender) { SaveSession(); }

