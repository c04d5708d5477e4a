// libFuzzer target: restoring a session from any five files. Afterwards the picture, its index
// plane, the clipboard, the mode, the selection and the cursor must fit together.
// Input: one byte of options (bit 0: start in 8-bit mode, bit 1: restore with "/r"), then the
// contents of bm.bmp, bm256.bmp, cbm.bmp, cbm256.bmp and pal256.bmp separated by "SeSs"; a file
// whose part is missing is not there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/wiring.h"
#include "canvas/form1.h"
#include "canvas/picture/form2.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "ui/form12.h"

#include "fuzz_program.h"
#include "lsan_fonts.h"

namespace {

std::filesystem::path g_home;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

bool same_size(const TBitmap* a, const TBitmap* b) {
  return a && b && a->Width == b->Width && a->Height == b->Height;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  char pattern[] = "/tmp/session_fuzz_XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  fuzz_program::remove_at_exit(pattern);
  g_home = pattern;
  setenv("MORLINTA_HOME", pattern, 1);
  platform::start_application(*argc, *argv);
  app::install_hooks();
  Application->CreateForm(Unit1::Form1);
  Application->CreateForm(Unit2::Form2);
  Application->CreateForm(Unit12::Form12);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int options = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  static const char* const kNames[5] = {"bm.bmp", "bm256.bmp", "cbm.bmp", "cbm256.bmp", "pal256.bmp"};
  for (const char* name : kNames) std::filesystem::remove(g_home / name);
  for (const char* name : kNames) {
    if (rest.empty()) break;
    const std::size_t cut = rest.find("SeSs");
    const std::string_view part = rest.substr(0, cut);
    std::ofstream(g_home / name, std::ios::binary).write(part.data(), std::streamsize(part.size()));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 4);
  }

  // A known state to restore over: a small picture in the chosen mode with a clipboard.
  TForm1* f = Unit1::Form1;
  Unit1::OldMode = (options & 1) != 0;
  f->N2Click(f->Image5);
  f->CreateCB(3, 2);
  Unit1::preopn = true;
  Unit1::preopnfil = (options & 2) ? "/r" : "/rs";
  f->N6Click(Unit1::Form1);

  const TBitmap* bm = Unit1::bm;
  check(bm && bm->Width > 0 && bm->Height > 0);
  if (Unit1::OldMode) check(same_size(Unit1::bm256, bm));
  if (Unit1::wascb) {
    check(Unit1::cbm && Unit1::cbm->Width > 0 && Unit1::cbm->Height > 0);
    if (Unit1::OldMode) check(same_size(Unit1::cbm256, Unit1::cbm));
  }
  check(same_size(Unit1::imbm, bm));
  check(Unit1::SelX >= 0 && Unit1::SelY >= 0 && Unit1::SelW >= 1 && Unit1::SelH >= 1);
  check(Unit1::SelX + Unit1::SelW <= bm->Width && Unit1::SelY + Unit1::SelH <= bm->Height);
  check(Unit1::cx >= 0 && Unit1::cx < bm->Width && Unit1::cy >= 0 && Unit1::cy < bm->Height);
  for (int v : Unit1::Palette) check(v >= 0 && v <= 255);
  return 0;
}
