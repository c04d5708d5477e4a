// src/canvas/picture/session.cpp: the five session files that carry the picture state to the next run.
#include <filesystem>
#include <system_error>

#include "canvas/form1.h"
#include "canvas/picture/session_strip_kernel.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/program_folder.h"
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

// One write, guarded on its own: a failure loses only this file.
void write_plane(const TBitmap* b, const char* name) {
  if (!b) return;
  try {
    b->SaveToFile(AnsiString::FromUtf8(session_path(name).string()));
  } catch (...) {
  }
}

}  // namespace

void TForm1::SaveSession() {
  for (const char* name : kSessionFiles) remove_file(name);
  write_plane(Unit1::bm, "bm.bmp");
  if (Unit1::wascb) write_plane(Unit1::cbm, "cbm.bmp");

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
    write_plane(strip, "pal256.bmp");
  } catch (...) {
  }
  Unit1::oldtbi = nullptr;
  Lg::fo(strip);

  if (Unit1::OldMode) {
    write_plane(Unit1::bm256, "bm256.bmp");
    if (Unit1::wascb) write_plane(Unit1::cbm256, "cbm256.bmp");
  }
}

void TForm1::N49Click(TObject* Sender) { SaveSession(); }

