// TForm1: stereo files of the 3D menu's Files submenu: MPO, JPS and L/R pairs read into the
// picture (left frame) and the internal clipboard (right frame), and written from them.
#include <span>
#include <vector>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "formats/bitmap_image.h"
#include "formats/codecs/image.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/codecs/stereo_files.h"
#include "canvas/picture/open_state.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

using ui::ert_text;
using ui::gr_text;

namespace {

// A codec's frame as a new working bitmap; nullptr when it cannot be allocated.
TBitmap* bitmap_of(const formats::Image32& img) {
  TBitmap* b = nullptr;
  try {
    b = Lg::TBC();
    formats::assign_image(*b, img);
  } catch (...) {
    Lg::fo(b);
  }
  return b;
}

void show_open_error(const AnsiString& name = AnsiString()) {
  Unit1::MsgBoxStop(name.IsEmpty() ? ert_text(6) : ert_text(6) + " " + name, ert_text(5));
}

// The writers need a right frame of the picture's size; false after the message.
bool pair_writable() {
  if (!Unit1::wascb || !Unit1::cbm) {
    Unit1::MsgBoxStop(gr_text(310), gr_text(309));
    return false;
  }
  if (Unit1::cbm->Width != Unit1::bm->Width || Unit1::cbm->Height != Unit1::bm->Height) {
    Unit1::MsgBoxStop(gr_text(387), gr_text(309));
    return false;
  }
  return true;
}

// Writes the bytes, or names the file in the message; true when written. Mended: a file that
// could not be written ended the command without a word.
bool write_or_report(const AnsiString& name, const formats::Encoded& e) {
  std::string why;
  if (e.ok() && formats::write_file(name.ToUtf8(), e.bytes, &why)) return true;
  canvas::report_write_failure(name, why);
  return false;
}

}  // namespace

bool TForm1::GetOpnDialog() {
  if (Unit1::notopen) {
    Unit1::notopen = false;
    return true;
  }
  Unit1::ld = true;
  return OpenDialog1->Execute();
}

bool TForm1::hand_over_frames(TBitmap* left, TBitmap* right) {
  // A taken frame replaces its slot by a new bitmap; an unchanged slot means the open routine
  // refused (its message shown) or the colour-matching question was cancelled.
  // Told by serial, not address: a new bitmap may take the freed one's place.
  const auto serial = [](const TBitmap* b) { return b ? b->Serial() : 0; };
  const std::uint64_t old_picture = serial(Unit1::bm);
  Clipboard()->Assign(left);
  Unit1::SkipAdapt = 1;
  N6Click(Shape10);
  CheckSelBorders();
  bool ok = !Unit1::opnerr && serial(Unit1::bm) != old_picture;
  if (ok) {
    const std::uint64_t old_buffer = serial(Unit1::cbm);
    Clipboard()->Assign(right);
    Unit1::SkipAdapt = 2;
    N6Click(Shape3);
    CheckSelBorders();
    ok = !Unit1::opnerr && Unit1::wascb && serial(Unit1::cbm) != old_buffer;
  }
  Unit1::SkipAdapt = 0;
  return ok;
}

// ---- readers

namespace {
// The MPO and JPS readers: dialog, file, both frames decoded, then handed over.
void open_pair_file(TForm1* f, const char* filter, const char* title,
                    formats::StereoPair (*read)(std::span<const std::uint8_t>)) {
  f->OpenDialog1->Filter = filter;
  f->OpenDialog1->Title = title;
  Unit1::ld = true;
  if (!f->OpenDialog1->Execute()) return;
  const AnsiString name = f->OpenDialog1->FileName;
  formats::StereoPair pair;
  {
    std::vector<std::uint8_t> bytes;
    if (formats::read_file(name.ToUtf8(), bytes)) pair = read(bytes);
    else pair.error = formats::CodecError::Truncated;
  }
  // Mended: an undecodable stream is reported like a broken structure, and both frames are
  // decoded before either is handed over.
  TBitmap* left = pair.ok() ? bitmap_of(pair.left) : nullptr;
  TBitmap* right = pair.ok() ? bitmap_of(pair.right) : nullptr;
  pair = {};
  bool ok = left && right;
  if (ok) ok = f->hand_over_frames(left, right);
  else show_open_error();
  Lg::fo(left);
  Lg::fo(right);
  Unit1::SkipAdapt = 0;
  if (!ok) return;
  Unit1::curopndfile = name;
  f->ShowTitla();
}
}  // namespace

void TForm1::MPO2Click(TObject*) { open_pair_file(this, "MPO|*.mpo", "<= MPO", formats::read_mpo); }

void TForm1::JPS1Click(TObject*) { open_pair_file(this, "JPS|*.jps", "<= JPS", formats::read_jps); }

void TForm1::LR3Click(TObject*) {
  OpenDialog1->Filter = "JPG,GIF,BMP,PNG,ICO|*.ICO;*.BMP;*.JPG;*.GIF;*.PNG";
  OpenDialog1->Title = "<= ??? (L, R)";
  if (!GetOpnDialog()) return;
  open_lr_pair(OpenDialog1->FileName);
}

bool TForm1::open_lr_pair(const AnsiString& chosen) {
  const formats::LrNames names = formats::lr_names_to_read(chosen.str());
  const AnsiString wanted[2] = {AnsiString(names.left), AnsiString(names.right)};
  AnsiString found[2];
  for (int k = 0; k < 2; ++k) {
    // The names are built upper-cased ("shotL.PNG"): the file on disk may be "shotL.png".
    found[k] = platform::resolve_case(wanted[k]);
    if (!FileExists(found[k])) {
      Unit1::MsgBoxStop(gr_text(418) + wanted[k], ert_text(3));
      return false;
    }
  }
  // Mended: both files are read before either frame is handed over, so a broken right file
  // leaves the picture as it was.
  TBitmap* frames[2] = {nullptr, nullptr};
  for (int k = 0; k < 2; ++k) {
    try {
      frames[k] = LoadAnyFile(found[k]);
    } catch (...) {
      Lg::fo(frames[0]);
      Unit1::SkipAdapt = 0;
      show_open_error(found[k]);
      return false;
    }
  }
  const bool ok = hand_over_frames(frames[0], frames[1]);
  Lg::fo(frames[0]);
  Lg::fo(frames[1]);
  if (!ok) return false;
  Unit1::curopndfile = found[0];
  ShowTitla();
  return true;
}

// ---- writers

namespace {
// The MPO and JPS writers: the name, the quality, both frames in one file. ask_name and named
// reach the window's save dialog and title.
template <class AskName, class Named>
void save_pair_file(TForm1* f, AskName ask_name, Named named,
                    formats::Encoded (*encode)(const formats::Image32&, const formats::Image32&, int)) {
  if (!pair_writable()) return;
  AnsiString name;
  if (!ask_name(name)) return;
  const int quality = f->ask_jpeg_quality();
  if (quality < 0) return;
  // Mended: the title names the file only once it has been written.
  if (write_or_report(name, encode(formats::image_of(*Unit1::bm), formats::image_of(*Unit1::cbm), quality))) named(name);
}
}  // namespace

void TForm1::MPO1Click(TObject*) {
  save_pair_file(
      this, [this](AnsiString& n) { return ask_save_name("MPO|*.mpo", "MPO =>", ".mpo", false, n); },
      [this](const AnsiString& n) { name_saved_file(n); }, formats::write_mpo);
}

void TForm1::JPS2Click(TObject*) {
  save_pair_file(
      this, [this](AnsiString& n) { return ask_save_name("JPS|*.jps", "JPS =>", ".jps", false, n); },
      [this](const AnsiString& n) { name_saved_file(n); }, formats::write_jps);
}

void TForm1::BMP4Click(TObject*) {
  if (!pair_writable()) return;
  AnsiString name;
  if (!ask_save_name("BMP|*.bmp", "BMP L+R =>", ".bmp", false, name)) return;
  const formats::LrNames names = formats::lr_names_to_write(name.str());
  const AnsiString files[2] = {AnsiString(names.left), AnsiString(names.right)};
  const TBitmap* frames[2] = {Unit1::bm, Unit1::cbm};
  for (int k = 0; k < 2; ++k) {
    try {
      frames[k]->SaveToFile(files[k]);
    } catch (const Exception& e) {
      canvas::report_write_failure(files[k], e.Reason);
      return;
    }
  }
  name_saved_file(files[0]);
  PrepareProgressBar(gr_text(313), 0, 5, 5);
  Application->ProcessMessages();
}

void TForm1::JPGLR1Click(TObject*) {
  if (!pair_writable()) return;
  AnsiString name;
  if (!ask_save_name("JPG|*.jpg", "JPG L+R =>", ".jpg", false, name)) return;
  const formats::LrNames names = formats::lr_names_to_write(name.str());
  const int quality = ask_jpeg_quality();
  if (quality < 0) return;
  const formats::Encoded left = formats::write_jpeg(formats::image_of(*Unit1::bm), quality);
  if (!write_or_report(AnsiString(names.left), left)) return;
  const formats::Encoded right = formats::write_jpeg(formats::image_of(*Unit1::cbm), quality);
  if (!write_or_report(AnsiString(names.right), right)) return;
  name_saved_file(AnsiString(names.left));
  PrepareProgressBar(gr_text(313), 0, 5, 5);
  Application->ProcessMessages();
}
