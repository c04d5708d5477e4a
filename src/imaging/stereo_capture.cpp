// The 3D photo and video commands over the webcam capture window, and the stereo frame batches
// (L/R pairs and 2D frames by brightness) over numbered frame folders.
#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "formats/bitmap_image.h"
#include "formats/codecs/image.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/form17.h"
#include "canvas/picture/open_state.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/own_texts.h"

namespace {

constexpr const char* kFramesFilter = "BMP,JPG,GIF,PNG,ICO,WBMP|*.ICO;*.BMP;*.JPG;*.GIF;*.WBMP;*.PNG";

// The batch presets are cleared on every way out, also when an exception passes.
struct BatchPresets {
  ~BatchPresets() {
    Unit1::preopn = false;
    Unit1::notopen = false;
    Unit1::SkipAdapt = 0;
    Unit1::addst = "";
  }
};

// The capture settings of a 3D photo are put back whatever happens after the library check.
struct CaptureCaptionGuard {
  ~CaptureCaptionGuard() {
    Unit17::editcapt = true;
    Unit17::seqmode = false;
  }
};

AnsiString upper(const AnsiString& s) {
  std::string u = s.str();
  for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
  return AnsiString(u);
}

void pump() { Application->ProcessMessages(); }

// The folder and upper-cased extension of a file the user picks; false on cancel.
bool choose_frame_folder(TForm1& f, const char* title, AnsiString& folder, AnsiString& ext) {
  f.OpenDialog1->Filter = kFramesFilter;
  f.OpenDialog1->Title = title;
  Unit1::ld = true;
  if (!f.OpenDialog1->Execute()) return false;
  folder = ExtractFilePath(f.OpenDialog1->FileName);
  ext = upper(ExtractFileExt(f.OpenDialog1->FileName));
  return true;
}

// Frame i of the folder as it lies on disk (names are built upper-cased, files may differ).
AnsiString frame_file(const AnsiString& folder, int i, const char* side, const AnsiString& ext) {
  return platform::resolve_case(folder + IntToStr(i) + side + ext);
}

// Opens a file into the picture without a dialog; false when the open routine obtained no
// picture (it has said why).
bool open_preset(TForm1& f, const AnsiString& name, int skip_adapt) {
  Unit1::preopn = true;
  Unit1::preopnfil = name;
  Unit1::SkipAdapt = skip_adapt;
  Unit1::opnerr = true;   // a cancelled colour-matching question returns before the routine sets it
  f.N6Click(Unit1::Form1);
  f.CheckSelBorders();
  Unit1::preopn = false;
  Unit1::SkipAdapt = 0;
  return !Unit1::opnerr;
}

// Opens frame i's pair through the L/R reader without its dialog; false when the reader failed
// (it has said why). The reader names its L file as the opened one only when both frames came.
bool open_lr_frame(TForm1& f, const AnsiString& left_file) {
  const AnsiString before = Unit1::curopndfile;
  Unit1::curopndfile = "";
  f.OpenDialog1->FileName = left_file;
  Unit1::notopen = true;
  f.LR3Click(&f);
  Unit1::notopen = false;
  if (!Unit1::curopndfile.IsEmpty()) return true;
  Unit1::curopndfile = before;
  return false;
}

// The stereo commands refuse (with their own message) a non-UNI palette in 8-bit mode or frames
// of different sizes; such a frame's result is not written.
bool stereo_result_possible(TForm1& f) {
  if (Unit1::OldMode && !f.IsUniPal()) return false;
  return Unit1::wascb && Unit1::cbm && TForm1::stereo_frames_match();
}

// Writes the picture as the frame's result: JPEG at quality 100 or a 32-bit BMP. False (after
// the program's message) when it could not be written.
bool save_result(const AnsiString& folder, int i, bool jpeg) {
  const AnsiString name = platform::resolve_case(folder + IntToStr(i) + (jpeg ? ".jpg" : ".bmp"));
  bool ok = false;
  std::string why;
  try {
    if (jpeg) {
      const formats::Encoded e = formats::write_jpeg(formats::image_of(*Unit1::bm), 100);
      ok = e.ok() && formats::write_file(name.ToUtf8(), e.bytes, &why);
    } else {
      TBitmap copy;
      copy.Assign(Unit1::bm);
      copy.PixelFormat = pf32bit;
      copy.SaveToFile(name);
      ok = true;
    }
  } catch (const Exception& e) {
    ok = false;
    why = e.Reason;
  } catch (...) {
    ok = false;
  }
  if (!ok) canvas::report_write_failure(name, why);
  return ok;
}

// How many frames run from 1 without a gap; 0 (after the message) when the first is missing.
int frames_from_one(const std::function<bool(int)>& exists, const std::function<void()>& say_missing, TForm1& f) {
  if (!exists(1)) {
    say_missing();
    return 0;
  }
  int n = 1;
  while (exists(n + 1)) ++n;
  f.PrepareProgressBar(ui::gr_text(420) + "(1/" + IntToStr(n) + ")", 0, n, 0);
  pump();
  return n;
}

// Results 1 .. n would replace files already in the folder (the 2D frames themselves when they
// have the results' extension, or other pictures of those names): asked once, before anything is
// read or written; true when the batch may go on.
bool may_replace_results(const AnsiString& folder, bool jpeg, int n) {
  std::vector<AnsiString> present;
  for (int i = 1; i <= n; ++i) {
    const AnsiString name = platform::resolve_case(folder + IntToStr(i) + (jpeg ? ".jpg" : ".bmp"));
    if (FileExists(name)) present.push_back(ExtractFileName(name));
  }
  if (present.empty()) return true;
  AnsiString names = present.front();
  if (present.size() > 3) {
    names += " ... " + present.back();
  } else {
    for (std::size_t k = 1; k < present.size(); ++k) names += ", " + present[k];
  }
  return Unit1::MsgBoxYesNo(ui::own_text(ui::OwnText::ReplaceExistingFiles, names), ui::gr_text(352)) == 6;
}

void batch_progress(TForm1& f, int i, int n) {
  f.SetProgressBar(i);
  f.Label23->Caption = ui::gr_text(420) + "(" + IntToStr(i) + "/" + IntToStr(n) + ")";
  pump();
}

}  // namespace

// ---- 3D photo and video

void TForm1::webcam_frame_to_picture(TImage* from, bool into_buffer) {
  Clipboard()->Assign(from->Picture->Bitmap);
  Unit1::SkipAdapt = into_buffer ? 2 : 1;
  N6Click(into_buffer ? static_cast<TObject*>(Shape3) : static_cast<TObject*>(Shape10));
  CheckSelBorders();
}

void TForm1::N3D7Click(TObject*) {
  if (webcam_refused()) return;
  CaptureCaptionGuard restore;
  Form17->prepare_show(false, false);
  Unit17::editcapt = false;
  Form17->Caption = ui::gr_text(422);
  if (Form17->ShowModal() != mrOk) return;
  webcam_frame_to_picture(Form17->Image3, false);
  Unit17::seqmode = true;   // the right eye's view starts at once
  Unit17::editcapt = false;
  Form17->Caption = ui::gr_text(423);
  const bool second = Form17->ShowModal() == mrOk;
  if (second) {
    webcam_frame_to_picture(Form17->Image3, true);
    if (N3D8->Checked) N96Click(this);
  }
  Unit1::curopndfile = "";
  ShowTitla();
  Unit1::SkipAdapt = 0;
  Unit17::seqmode = false;
}

void TForm1::N3D4Click(TObject*) {
  if (webcam_refused()) return;
  Form17->prepare_show(false, true);
  if (Form17->ShowModal() != mrOk) return;
  webcam_frame_to_picture(Form17->Image3, false);
  webcam_frame_to_picture(Form17->Image7, true);
  Unit1::curopndfile = "";
  ShowTitla();
  Unit1::SkipAdapt = 0;
  if (N3D8->Checked) N96Click(this);
}

void TForm1::N3D5Click(TObject*) {
  if (webcam_refused()) return;
  if (!ask_recorder_folder()) return;
  show_recorder(true);
}

// ---- frame batches

void TForm1::lr_batch(bool jpeg, bool pair) {
  AnsiString folder, ext;
  if (!choose_frame_folder(*this, "<= ??? (L, R)", folder, ext)) return;
  const auto pair_exists = [&](int i) {
    return FileExists(frame_file(folder, i, "L", ext)) && FileExists(frame_file(folder, i, "R", ext));
  };
  const int n = frames_from_one(pair_exists, [] { Unit1::MsgBoxStop(ui::gr_text(419), ui::gr_text(352)); }, *this);
  if (n == 0) return;
  BatchPresets presets;
  for (int i = 1; i <= n; ++i) {
    batch_progress(*this, i, n);
    // A frame that cannot be read or made stereo has shown its message; its result is not
    // written, so no result carries the previous frame's picture.
    if (!open_lr_frame(*this, frame_file(folder, i, "L", ext))) continue;
    const bool possible = stereo_result_possible(*this);
    if (pair) N80Click(this);
    else N78Click(this);
    if (!possible) continue;
    if (!save_result(folder, i, jpeg)) return;
  }
}

void TForm1::depth_batch(bool jpeg, bool pair) {
  AnsiString folder, ext;
  if (!choose_frame_folder(*this, "<= ???", folder, ext)) return;
  const auto exists = [&](int i) { return FileExists(frame_file(folder, i, "", ext)); };
  const int n = frames_from_one(exists, [] { Unit1::MsgBox(ui::gr_text(462), ui::gr_text(352)); }, *this);
  // Mended: the batch wrote its results over the user's frames (1.bmp .. n.bmp) without a word.
  if (n == 0 || !may_replace_results(folder, jpeg, n)) return;
  BatchPresets presets;
  for (int i = 1; i <= n; ++i) {
    batch_progress(*this, i, n);
    if (!open_preset(*this, frame_file(folder, i, "", ext), i == 1 ? 0 : 2)) continue;
    const bool possible = !(Unit1::OldMode && !IsUniPal());
    N97Click(this);
    if (pair) Z2Click(this);
    else Z12Click(this);
    if (!possible) continue;
    if (!save_result(folder, i, jpeg)) return;
  }
}

void TForm1::LR1Click(TObject*) { lr_batch(false, false); }
void TForm1::LR2Click(TObject*) { lr_batch(false, true); }
void TForm1::JPGLR2Click(TObject*) { lr_batch(true, false); }
void TForm1::JPGLR3Click(TObject*) { lr_batch(true, true); }
void TForm1::BMP2DBMP1Click(TObject*) { depth_batch(false, false); }
void TForm1::BMP2DBMP2Click(TObject*) { depth_batch(false, true); }
void TForm1::JPG2DJPG1Click(TObject*) { depth_batch(true, false); }
void TForm1::JPG2DJPG2Click(TObject*) { depth_batch(true, true); }
