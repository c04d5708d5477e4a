// TForm1: the frame sequence commands of the Utilities menu: the batch effect, crop, raster size
// and random drawing over every frame, renaming foreign files to numbers and back by the rename
// list, shifting or copying frames, and the freeze frame.
#include <vector>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
#include "canvas/controls/list_choice.h"
#include "canvas/unit1_globals.h"
#include "formats/codecs/image.h"
#include "formats/form22.h"
#include "formats/frame_files.h"
#include "formats/frame_globals.h"
#include "formats/frame_operations.h"
#include "formats/frame_sequence.h"
#include "formats/tool_hooks.h"
#include "canvas/picture/open_state.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/edits.h"
#include "platform/sysutils.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/form5.h"
#include "ui/lg.h"
#include "ui/lg_menu.h"

namespace {

AnsiString text(int id) { return ui::gr_text(id); }
void pump() { Application->ProcessMessages(); }

constexpr const char* kBatchFilter = "BMP, JPG|*.jpg;*.bmp";
constexpr const char* kBatchTitle = "BMPs,JPGs => BMPs,JPGs";
constexpr const char* kFrameFilter = "BMP/JPG|*.BMP;*.JPG";
constexpr const char* kFrameTitle = "BMP/JPG";

using formats::frame_count;
using formats::frame_exists;
using formats::frame_name;

// The open dialog of a frame command; false on cancel.
bool choose_file(TForm1& f, const AnsiString& filter, const AnsiString& title, AnsiString& chosen) {
  f.OpenDialog1->Filter = filter;
  f.OpenDialog1->Title = title;
  Unit1::ld = true;
  if (!f.OpenDialog1->Execute()) return false;
  chosen = f.OpenDialog1->FileName;
  return true;
}

// The sequence a batch command works on: the chosen file's folder and lower-case extension.
struct Sequence {
  AnsiString folder, ext;
};
bool choose_sequence(TForm1& f, Sequence& seq) {
  AnsiString chosen;
  if (!choose_file(f, kBatchFilter, kBatchTitle, chosen)) return false;
  seq.folder = AnsiString(formats::frame_folder(chosen.str()));
  seq.ext = AnsiString(formats::batch_extension(chosen.str()));
  return !seq.ext.IsEmpty();
}

// Opens a frame into the picture without asking for the file; false when the open routine
// obtained no picture (it has shown its message, or the colour-matching question was cancelled),
// so the caller never writes the previous picture over that frame's file.
bool open_frame(TForm1& f, const AnsiString& name, bool skip_adapt) {
  Unit1::preopn = true;
  Unit1::preopnfil = name;
  if (skip_adapt) Unit1::SkipAdapt = 2;
  Unit1::opnerr = true;   // a cancelled question returns before the routine sets it
  f.N6Click(Unit1::Form1);
  Unit1::preopn = false;
  if (skip_adapt) Unit1::SkipAdapt = 0;
  f.CheckSelBorders();
  pump();
  return !Unit1::opnerr && Unit1::curopndfile == name;
}

// Writes the picture back under the frame's own name: JPEG at quality 100 or 32-bit BMP.
void save_frame(TForm1& f, const AnsiString& name, const AnsiString& ext) {
  Unit1::preopn = true;
  Unit1::preopnfil = name;
  if (ext == ".jpg") f.JPG1Click(Unit1::Form1);
  else f.BMP241Click(Unit1::Form1);
  Unit1::preopn = false;
}

void clear_batch_flags() {
  Unit1::preopn = false;
  Unit5::clicko = false;
  Unit1::press = false;
  Unit1::SkipAdapt = 0;
  Unit1::addst = "";
}

// Clears the batch flags on every way out, also when an exception passes.
struct BatchFlags {
  ~BatchFlags() { clear_batch_flags(); }
};

void show_position(TForm1& f, int k, int total) {
  Unit1::addst = " " + IntToStr(k) + "/" + IntToStr(total);
  f.SetProgressBar(k);
}

// Frames 1, 2, ... up to the first missing number: each opened into the picture (skip_adapt: no
// colour-matching question), changed by work and written back under its own name. A frame the
// open routine could not read is left as it is. work returns false to end the batch at once.
template <class Work>
void walk_frames(TForm1& f, const Sequence& seq, bool skip_adapt, Work&& work) {
  // For the whole walk: a message about one frame ends the strip's own hold, and the frames
  // after it must not take keys either.
  const TApplication::InputHold hold;
  const int total = frame_count(seq.folder, seq.ext);
  f.PrepareProgressBar(text(96), 0, total, 0);
  for (int k = 1; frame_exists(seq.folder, k, seq.ext); ++k) {
    show_position(f, k, total);
    const AnsiString name = frame_name(seq.folder, k, seq.ext);
    if (open_frame(f, name, skip_adapt)) {
      if (!work()) return;
      save_frame(f, name, seq.ext);
    }
    Unit1::addst = "";
  }
}

bool uni_palette_refused(TForm1& f) {
  if (f.IsUniPal()) return false;
  Unit1::MsgBoxStop(ui::ert_text(0), ui::ert_text(3));
  pump();
  return true;
}

// The effect a batch sender stands for, and whether its dialog was cancelled in the trial.
int batch_effect(TForm1& f, TObject* sender) {
  if (sender == f.Image1) return 4;
  if (sender == f.Image2) return 6;
  if (sender == f.Image3) return 7;
  if (sender == f.Image4) return 8;
  if (sender == f.Image5) return 10;
  return 5;
}
bool trial_cancelled(int effect) {
  switch (effect) {
    case 4: return Unit1::oldval1 == -1;
    case 5: return Unit1::oldval1 == -51;
    case 6: return Unit1::oldval1 == -256;
    case 7: return Unit1::oldval1 == -1;
    case 8: return Unit1::oldval1 == -1;
    // Mended: a cancelled Extender went on to the batch question, whose Yes applied to every
    // frame the settings the user had just cancelled. The Extender reports whether it ran.
    default: return !Unit1::extran;
  }
}

// The overwrite question (list menu 23) for the frame file `name` (no folder).
int ask_overwrite(const AnsiString& name) {
  Lg::rewrit = name;
  int si = 0, sp = 0;
  return canvas::choose_from_list(23, si, sp);
}

// The frame file of shift/copy or freeze frame: the preset name, or the open dialog's choice.
bool chosen_frame(TForm1& f, bool preset, const AnsiString& preset_name, AnsiString& chosen) {
  f.OpenDialog1->Filter = kFrameFilter;
  f.OpenDialog1->Title = kFrameTitle;
  Unit1::ld = true;
  if (preset) f.OpenDialog1->FileName = preset_name;
  else if (!f.OpenDialog1->Execute()) return false;
  chosen = f.OpenDialog1->FileName;
  return true;
}

// Before frame d is written: the overwrite question when its file exists (deleted on replace).
// False when this frame is to be skipped; stop is set when the run ends.
bool make_room(formats::OverwriteAnswers& answers, const AnsiString& folder, long long d, const AnsiString& ext,
               bool& stop) {
  const AnsiString target = frame_name(folder, d, ext);
  if (!FileExists(target)) return true;
  const formats::Conflict c = answers.resolve([&] { return ask_overwrite(IntToStr(d) + ext); });
  stop = c == formats::Conflict::Stop;
  if (c != formats::Conflict::Replace) return false;
  DeleteFile(target);
  return true;
}

// The frame range dialog (modes 3, 4 and 5 of the number input); false on cancel.
bool ask_numbers(int mode) {
  Unit13::curpos = mode;
  Unit1::ld = true;
  return Form13->ShowModal() == mrOk;
}

}  // namespace

// ---- batch effect

void TForm1::N32Click(TObject*) { N30Click(Image1); }
void TForm1::N33Click(TObject*) { N30Click(Image2); }
void TForm1::N34Click(TObject*) { N30Click(Image3); }
void TForm1::N35Click(TObject*) { N30Click(Image4); }
void TForm1::N122Click(TObject*) { N30Click(Image5); }

void TForm1::N30Click(TObject* Sender) {
  BatchFlags flags;
  const int effect = batch_effect(*this, Sender);
  Sequence seq;
  if (!choose_sequence(*this, seq)) return;
  open_frame(*this, frame_name(seq.folder, 1, seq.ext), false);
  if (uni_palette_refused(*this)) return;
  for (;;) {
    Unit1::press = false;
    Form5->ClickOn(effect);
    formats::tool_hooks::pick_effect(*this, Unit1::Form1);
    pump();
    Unit1::preopn = false, Unit5::clicko = false, Unit1::press = false;
    if (trial_cancelled(effect)) return;
    AttachSamplesShowBvl(25, 26);
    Unit1::ld = true;
    const int answer = ShowBvlBR(text(160), text(161), text(162), text(163));
    if (answer < 0 || answer > 1) {
      DoUndo();
      pump();
      return;
    }
    if (answer == 1) DoUndo();
    pump();
    if (answer == 0) break;
  }
  walk_frames(*this, seq, true, [this, effect] {
    Unit5::clicko = true;
    Unit1::press = true;
    Form5->ClickOn(effect);
    formats::tool_hooks::pick_effect(*this, Unit1::Form1);
    pump();
    Unit1::press = false, Unit5::clicko = false;
    return true;
  });
}

// ---- batch crop and random drawing over frames

void TForm1::N132Click(TObject* Sender) {
  BatchFlags flags;
  const int x = Unit1::SelX, y = Unit1::SelY, w = Unit1::SelW, h = Unit1::SelH;
  Sequence seq;
  if (!choose_sequence(*this, seq)) return;
  open_frame(*this, frame_name(seq.folder, 1, seq.ext), false);
  walk_frames(*this, seq, false, [&] {
    if (Sender == Image1) {
      formats::tool_hooks::random_drawing(*this, Image1);
    } else {
      Unit1::SelX = x, Unit1::SelY = y, Unit1::SelW = w, Unit1::SelH = h;
      // Its copies and the new picture's fill move the strip, under the batch's caption and count.
      const canvas::LongJob job(text(96));
      CreateCrop();
    }
    return true;
  });
}

void TForm1::N158Click(TObject*) { N132Click(Image1); }

// ---- batch raster size

void TForm1::N133Click(TObject*) {
  BatchFlags flags;
  Sequence seq;
  if (!choose_sequence(*this, seq)) return;
  open_frame(*this, frame_name(seq.folder, 1, seq.ext), false);
  if (uni_palette_refused(*this)) return;
  bool chosen = false;   // the size is asked on the first frame that could be read
  int width = 0, height = 0;
  walk_frames(*this, seq, false, [&] {
    if (chosen) {
      Unit1::nfwi = width, Unit1::nfhi = height;
      CreateResizeRasterInt();
      return true;
    }
    CreateResizeRaster();
    if (Unit1::wasn2canc) return false;
    chosen = true;
    width = Unit1::bm->Width, height = Unit1::bm->Height;
    return true;
  });
}

// ---- foreign files to numbers and back

void TForm1::N124Click(TObject*) {
  AnsiString chosen;
  if (!choose_file(*this, "*.*|*.*", "???.xxx => N.xxx", chosen)) return;
  const AnsiString folder = ExtractFilePath(chosen);
  const AnsiString upper = ExtractFileExt(chosen).UpperCase();
  const AnsiString lower = upper.LowerCase();
  const std::vector<AnsiString> names = platform::folder_file_names(folder);
  pump();
  const int c = int(names.size());
  PrepareProgressBar(text(540), 0, c - 1, 0);
  std::vector<formats::RenamePair> pairs;
  std::vector<int> listed;   // each pair's place in the listing, for the progress
  for (int i = 0; i < c; ++i) {
    const AnsiString& name = names[std::size_t(i)];
    // A name the list cannot hold (a line break in it) is left alone: it could not go back.
    if (ExtractFileExt(name).UpperCase() != upper || !formats::plain_file_name(name.str())) continue;
    pairs.push_back({name.str(), (IntToStr(i + 1) + lower).str()});
    listed.push_back(i);
  }
  // The list is complete on disk before the first rename, so every renamed file can go back.
  const AnsiString list = folder + "rename.rnl";
  const std::string body = formats::rename_list_text(pairs);
  std::string why;
  if (!formats::write_file(list.ToUtf8(), std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), &why)) {
    canvas::report_write_failure(list, why);
    return;
  }
  for (std::size_t j = 0; j < pairs.size(); ++j) {
    RenameFile(folder + AnsiString(pairs[j].old_name), folder + AnsiString(pairs[j].new_name));
    SetProgressBar(listed[j]);
  }
  SetProgressBar(c - 1);
}

void TForm1::Nxxx1Click(TObject*) {
  AnsiString chosen;
  if (!choose_file(*this, "RNL|*.rnl", "N.xxx => ???.xxx", chosen)) return;
  const AnsiString folder = ExtractFilePath(chosen);
  PrepareProgressBar(text(540), 0, 100, 0);
  std::vector<std::uint8_t> bytes;
  if (!formats::read_file(chosen.ToUtf8(), bytes)) {
    canvas::report_read_failure(chosen, {});
    return;
  }
  const auto pairs = formats::read_rename_list(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  for (std::size_t j = 0; j < pairs.size(); ++j) {
    SetProgressBar(int(j % 100));
    const formats::RenamePair& p = pairs[j];
    // Only names inside the list's own folder: the list may come from anywhere.
    if (!formats::plain_file_name(p.old_name) || !formats::plain_file_name(p.new_name)) continue;
    RenameFile(folder + AnsiString(p.new_name), folder + AnsiString(p.old_name));
  }
  SetProgressBar(100);
}

// ---- shift/copy and freeze frame

void TForm1::N75Click(TObject* Sender) {
  if (Sender == N75) Unit1::sh_prefile = false, Unit1::sh_prevals = false;
  AnsiString chosen;
  if (!chosen_frame(*this, Unit1::sh_prefile, Unit1::sh_prefilename, chosen)) return;
  const AnsiString ext = ExtractFileExt(chosen), folder = ExtractFilePath(chosen);
  if (!Unit1::sh_prefile) {
    const int n = formats::frame_number_of(chosen.str());
    Form13->SpinEdit1->Value = n;
    Form13->SpinEdit2->Value = n;
  }
  if (Unit1::sh_prevals) {
    Form13->SpinEdit1->Value = Unit1::sh_preval1;
    Form13->SpinEdit2->Value = Unit1::sh_preval2;
  } else if (!ask_numbers(3)) {
    return;
  }
  const int a = int(Form13->SpinEdit1->Value), b = int(Form13->SpinEdit2->Value);
  Form13->SpinEdit2->Value = a;
  if (Unit1::sh_prevals) Form13->SpinEdit2->Value = Unit1::sh_preval3;
  else if (!ask_numbers(4)) return;
  const int t = int(Form13->SpinEdit2->Value);
  if (t == a) return;
  int choice = Unit1::sh_preval4;
  if (!Unit1::sh_prevals) {
    Unit1::ld = true;
    choice = ShowBvl(text(565), text(566), text(567), text(568));
    if (choice < 0) return;
  }
  PrepareProgressBar(text(558), 0, b - a, 0);
  formats::OverwriteAnswers answers;
  for (const int s : formats::shift_sources(a, b, t)) {
    const long long d = static_cast<long long>(t) + s - a;
    SetProgressBar(t < a ? s - a : b - s);
    if (s < 1 || d < 1) continue;   // no frame has a number below 1
    bool stop = false;
    if (!make_room(answers, folder, d, ext, stop)) {
      if (stop) return;
      continue;
    }
    const AnsiString source = frame_name(folder, s, ext);
    const AnsiString built(formats::frame_file_name(folder.str(), d, ext.str()));
    if (choice == 0) RenameFile(source, built);
    else CopyFile(source, built, false);
  }
}

void TForm1::N129Click(TObject* Sender) {
  if (Sender == N129) Unit1::stf_prefile = false, Unit1::stf_prevals = false;
  AnsiString chosen;
  if (!chosen_frame(*this, Unit1::stf_prefile, Unit1::stf_prefilename, chosen)) return;
  const AnsiString ext = ExtractFileExt(chosen), folder = ExtractFilePath(chosen);
  const int n = formats::frame_number_of(chosen.str());
  Form13->SpinEdit1->Value = n;
  Form13->SpinEdit2->Value = n;
  if (Unit1::stf_prevals) Form13->SpinEdit2->Value = Unit1::stf_preval1;
  else if (!ask_numbers(5)) return;
  const int a = int(Form13->SpinEdit1->Value), b = int(Form13->SpinEdit2->Value);
  PrepareProgressBar(text(564), 0, b - a, 0);
  formats::OverwriteAnswers answers;
  const AnsiString source = frame_name(folder, a, ext);
  for (long long d = static_cast<long long>(a) + 1; d <= b; ++d) {
    SetProgressBar(int(d - a));
    if (d < 1) continue;
    bool stop = false;
    if (!make_room(answers, folder, d, ext, stop)) {
      if (stop) return;
      continue;
    }
    CopyFile(source, AnsiString(formats::frame_file_name(folder.str(), d, ext.str())), false);
  }
}

// ---- sequence view

void TForm1::N130Click(TObject*) {
  if (Unit22::curpath.IsEmpty()) {
    AnsiString chosen;
    if (!choose_file(*this, kFrameFilter, kFrameTitle, chosen)) return;
    Unit22::curpath = ExtractFilePath(chosen);
    Unit22::curext = ExtractFileExt(chosen);
    Unit22::curfram = formats::frame_number_of(chosen.str());
    Unit22::avishow = false;
  }
  Form22->RepaintAll();
  Form22->ShowModal();
}
