// src/formats/avi_commands.cpp: the main window's video commands: building a video from a frame
// sequence, opening a video for frame reading, and attaching and extracting its audio.
#include <array>
#include <filesystem>
#include <memory>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "formats/avi_globals.h"
#include "formats/bitmap_image.h"
#include "formats/compressor_chooser.h"
#include "formats/form22.h"
#include "formats/frame_sequence.h"
#include "formats/video/avi_codes.h"
#include "formats/video/frames_to_avi.h"
#include "formats/video/video_reader.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/edits.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace Unit1 {
// The flag, not the pointer, tells whether a video is open. OpenAVI creates the reader once and
// keeps it for later videos, and CloseAVI closes it without deleting it, so a non-null AVIStream
// alone proves nothing.
bool isaviopened = false;
formats::avi::VideoReader* AVIStream = nullptr;
int fr1 = 0;
int fr2 = 0;
AnsiString openedavifps = "0";
double openedavicfps = 0;
AnsiString openedaviname;
std::int32_t Error = 0;
AnsiString sError;
// The text and the seconds per frame below it start in step, 1 / 10 = 0.1, and AVIJPG1Click
// changes both together.
AnsiString fsfps = "10";
double fscfps = 0.1;
AnsiString lastaviname;
bool av_prefile = false;
AnsiString av_prefilename;
std::int32_t serr1 = 0, serr2 = 0, serr3 = 0;
}  // namespace Unit1

namespace avi = formats::avi;

namespace {
// Takes UTF-8 names because formats::count_frames is handed this function as its test for each
// frame file.
bool exists_utf8(const std::string& p) { return FileExists(AnsiString::FromUtf8(p)); }

AnsiString gr(int id) { return ui::gr_text(id); }

// Text 821, or the code's name when the table has it.
AnsiString error_detail(std::int32_t code) {
  const std::string name = avi::code_name(code);
  return name.empty() ? gr(821) : AnsiString(name.c_str());
}
}  // namespace

// All the commands here share one OpenDialog1, made on first use and owned by the form. Filter and
// title are therefore set anew on each call, and a chosen FileName must be copied before the next
// call.
TOpenDialog* TForm1::video_open_dialog(const AnsiString& filter, const AnsiString& title) {
  if (!OpenDialog1) OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->Filter = filter;
  OpenDialog1->Title = title;
  Unit1::ld = true;
  return OpenDialog1;
}

// The chosen file only supplies the folder and the picture type: the frames themselves are looked
// up by number, starting at 1, and built into result.avi in that folder. The frame rate is asked
// before the compressor.
void TForm1::AVIJPG1Click(TObject* Sender) {
  // A click on the menu item itself drops a preset name so that the dialog appears. A call with
  // another Sender keeps the preset and skips the dialog.
  if (Sender == static_cast<TObject*>(AVIJPG1)) {
    Unit1::av_prefile = false;
    Unit1::av_prefilename = "";
  }
  TOpenDialog* dlg = video_open_dialog("BMP/JPG|*.BMP;*.JPG", "BMPs/JPGs => AVI");
  AnsiString chosen;
  if (Unit1::av_prefile) {
    chosen = Unit1::av_prefilename;
    // video_open_dialog has already raised this flag, but with a preset name no dialog is shown,
    // so it is lowered again.
    Unit1::ld = false;
  } else {
    if (!dlg->Execute()) return;
    chosen = dlg->FileName;
  }
  const std::string path = chosen.ToUtf8();
  avi::BuildOptions opt;
  opt.folder = formats::frame_folder(path);
  // The comparison ignores case, and whatever is not BMP counts as JPG: "A1.Bmp" gives ".bmp",
  // while "a1.jpeg" gives ".jpg" and the frames are then sought under that extension.
  opt.ext = UpperCase(ExtractFileExt(chosen)) == ".BMP" ? ".bmp" : ".jpg";
  // Without frame number 1 the command ends here, before the user is asked for a rate.
  if (!exists_utf8(formats::frame_file_name(opt.folder, 1, opt.ext))) return;

  PrepareForceEff(gr(73), gr(149), gr(156), 1, 30, StrToIntDef(Unit1::fsfps, 10), false);
  const int fps = GetForceEff();
  // A zero ends the command with the last rate still stored, and keeps zero out of the division
  // below. A rate of 25 gives 0.04 seconds per frame.
  if (fps == 0) return;
  Unit1::fsfps = IntToStr(fps);
  Unit1::fscfps = 1.0 / fps;
  opt.fps = fps;

  const int n = formats::count_frames(opt.folder, opt.ext, exists_utf8);
  PrepareProgressBar("BMPs/JPGs=>AVI", 0, n + 1, 0);
  const std::string out = opt.folder + "result.avi";
  // Set before the build starts, so it also names the file when the build fails; the CreateFailed
  // message relies on this.
  Unit1::lastaviname = AnsiString::FromUtf8(out);

  // The compressor: a cancelled chooser leaves the options as they stand, full frames.
  if (!AviCompressor) AviCompressor = new TCompressorChooser(this);
  // The chooser is created once and kept for later builds, so it is reset before each showing.
  AviCompressor->Reset();
  if (AviCompressor->ShowModal() == mrOk && AviCompressor->MotionJpeg->Checked) {
    opt.mjpeg = true;
    opt.quality = AviCompressor->Quality->Value;
  }
  opt.riff_limit = avi_riff_limit;

  const avi::BuildResult r = avi::build_avi(out, opt, [this](int k) { SetProgressBar(k); });
  switch (r.status) {
    case avi::BuildStatus::Ok:
    case avi::BuildStatus::NoFrames:
      break;
    // Mended: a file or frame that failed ended the build without a word.
    case avi::BuildStatus::CreateFailed:
      Unit1::MsgBox("Error: " + Unit1::lastaviname, "");
      break;
    case avi::BuildStatus::FrameUnreadable:
      Unit1::MsgBox("Error: " + AnsiString::FromUtf8(formats::frame_file_name(opt.folder, r.frame, opt.ext)), "");
      break;
    case avi::BuildStatus::WriteFailed:
      Unit1::MsgBox("Error", "");
      break;
  }
  // Reached after failed builds as well, so the bar does not stay where the last progress call
  // left it.
  PrepareProgressBar("Ok", 0, n + 1, 0);
}

// Success is reported through isaviopened rather than a return value, so callers must test the
// flag afterwards. A video still open is closed first, because the one reader serves every video.
void TForm1::OpenAVI(const AnsiString& fna) {
  if (Unit1::isaviopened) CloseAVI();
  Unit1::isaviopened = false;
  if (!Unit1::AVIStream) Unit1::AVIStream = new avi::VideoReader();
  avi::VideoReader& rd = *Unit1::AVIStream;
  Unit1::Error = rd.open(fna.ToUtf8());
  if (Unit1::Error != 0) {
    // 632 is the general message; the codes listed below replace it with a more precise one.
    int id = 632;
    switch (Unit1::Error) {
      case avi::kBadFormat: id = 628; break;
      case avi::kMemory: id = 629; break;
      case avi::kFileRead: id = 630; break;
      case avi::kFileOpen: id = 631; break;
      case avi::kBadFile: id = 634; break;
      case avi::kNoCompressor: id = 636; break;
      default: break;
    }
    Unit1::sError = gr(id);
    // An error the table does not name carries its code, as does the missing video stream.
    if (id == 632 && Unit1::Error != avi::kNoData) Unit1::sError = Unit1::sError + " " + IntToHex(Unit1::Error, 8);
    Unit1::MsgBoxStop(Unit1::sError, gr(633));
    return;
  }
  Unit1::openedavifps = AnsiString(avi::rate_text(rd.rate(), rd.scale()).c_str());
  // The rate counts units per scale seconds, so the length of a frame is scale / rate: 30000 and
  // 1001 give 1001 / 30000, about 0.0334 seconds. A zero in either yields 0.0 instead of a
  // division by zero.
  Unit1::openedavicfps = rd.rate() && rd.scale() ? double(rd.scale()) / double(rd.rate()) : 0.0;
  Unit1::fr1 = int(rd.start());
  // The end is exclusive: start 0 and length 250 give fr2 = 250, with 249 the last frame. The sum
  // is capped at the largest int because fr2 could not hold more.
  Unit1::fr2 = int(std::min<std::int64_t>(rd.start() + rd.length(), 0x7FFFFFFF));
  // Raised last, when the rate and range are in place; the error return above leaves it false.
  Unit1::isaviopened = true;
}

// Returns a new bitmap that the caller must delete, or nullptr when no video is open or the reader
// yields no picture for this number.
TBitmap* TForm1::GetFrame(int num) {
  if (!Unit1::isaviopened || !Unit1::AVIStream) return nullptr;
  std::optional<core::Image32> img = Unit1::AVIStream->frame(num);
  if (!img) return nullptr;
  auto* bmp = new TBitmap();
  formats::assign_image(*bmp, *img);
  return bmp;
}

// A second call does nothing, since the flag is already down.
void TForm1::CloseAVI() {
  if (!Unit1::isaviopened) return;
  Unit1::isaviopened = false;
  if (Unit1::AVIStream) Unit1::AVIStream->close();
}

void TForm1::AVIBMPJPG1Click(TObject*) {
  TOpenDialog* dlg = video_open_dialog("AVI|*.AVI", "AVI => BMPs/JPGs");
  if (!dlg->Execute()) return;
  Unit1::openedaviname = dlg->FileName;
  OpenAVI(Unit1::openedaviname);
  if (!Unit1::isaviopened) return;
  // The viewer's state is set before it is shown. ShowModal returns only when the viewer closes,
  // and the video has to stay open until then, so CloseAVI comes after it.
  Unit22::curpath = "";
  Unit22::curext = "";
  Unit22::curfram = 1;
  Unit22::avishow = true;
  Form22->ShowModal();
  CloseAVI();
}

// The caller owns the returned stream. The three step codes go into serr1 to serr3 and are
// overwritten by the next call, so first_error must be read in between.
std::unique_ptr<formats::avi::MediaStream> TForm1::GetStream(const AnsiString& FileName, std::uint32_t fccType) {
  avi::StreamResult r = avi::get_stream(FileName.ToUtf8(), fccType);
  Unit1::serr1 = r.serr1;
  Unit1::serr2 = r.serr2;
  Unit1::serr3 = r.serr3;
  return std::move(r.stream);
}

namespace {
// The earliest failing step wins: codes 0, 5, 7 give 5. Zero means that no step reported an error.
std::int32_t first_error() {
  return Unit1::serr1 ? Unit1::serr1 : Unit1::serr2 ? Unit1::serr2 : Unit1::serr3;
}
}  // namespace

// Takes the video stream of one file and the sound of another, saves both to a temporary file
// beside the video and then moves that to its final name. The first error found is kept in code,
// as later steps only fill it while it is still 0.
void TForm1::AVI1Click(TObject*) {
  TOpenDialog* dlg = video_open_dialog("WAV|*.wav", "<= WAV");
  if (!dlg->Execute()) return;
  // Copied now, because the second question below reuses the same dialog.
  const AnsiString sound = dlg->FileName;
  dlg = video_open_dialog("AVI|*.avi", "<= AVI");
  if (!dlg->Execute()) return;
  const AnsiString video = dlg->FileName;

  std::int32_t code = 0;
  // Selects the text added to an error message: 818 after the video lookup, 819 after the sound
  // lookup, 820 after saving.
  int stage = 0;
  std::unique_ptr<avi::MediaStream> vs, as;
  const AnsiString folder = ExtractFilePath(video);
  // The temporary file lies in the folder of the result, so the final move stays on one volume and
  // can replace the old file in one step.
  const AnsiString tmp = folder + "~tmp.avi";
  try {
    try {
      vs = GetStream(video, avi::fourcc("vids"));
      code = first_error();
      stage = 1;
      // The sound is only looked up once the video stream has come back without an error.
      if (code == 0) {
        as = GetStream(sound, 0);
        code = first_error();
        stage = 2;
      }
    } catch (...) {
    }
    if (!vs || !as) {
      // A lookup that threw leaves no code behind; this supplies one, so that a missing stream
      // cannot pass for success.
      if (code == 0) code = avi::kBadFormat;
    } else {
      try {
        const std::array<const avi::MediaStream*, 2> both = {vs.get(), as.get()};
        const std::int32_t saved = avi::save_streams(tmp.ToUtf8(), both);
        if (code == 0) code = saved;
      } catch (...) {
        if (code == 0) code = avi::kUnexpected;
      }
      stage = 3;
    }
    vs.reset();
    as.reset();
  } catch (...) {
    if (code == 0) code = avi::kUnexpected;
    stage = 4;
  }
  if (code == 0) {
    // "clip.avi" becomes "sclip.avi" in the same folder, so the source video is not overwritten.
    const AnsiString result = folder + "s" + ExtractFileName(video);
    // The old result is replaced only by a complete new file, in one step.
    if (FileExists(tmp) && avi::move_replacing(tmp.ToUtf8(), result.ToUtf8()))
      Unit1::MsgBox(gr(814) + result, gr(815));
    else if (FileExists(tmp))
      Unit1::MsgBoxStop(gr(816) + " (" + avi::code_name(avi::kFileWrite).c_str() + gr(820) + ")", gr(817));
  } else {
    AnsiString detail = error_detail(code);
    if (stage == 1) detail = detail + gr(818);
    if (stage == 2) detail = detail + gr(819);
    if (stage == 3) detail = detail + gr(820);
    Unit1::MsgBoxStop(gr(816) + " (" + detail + ")", gr(817));
  }
  PrepareProgressBar("Ok", 0, 100, 0);
}

// Saves the sound stream of a video as a WAV file, through a temporary file beside the video. An
// error code does not by itself discard the outcome: if a temporary file was written, it is still
// delivered.
void TForm1::AVI2Click(TObject*) {
  TOpenDialog* dlg = video_open_dialog("AVI|*.avi", "<= AVI");
  if (!dlg->Execute()) return;
  const AnsiString video = dlg->FileName;
  if (!SaveDialog1) SaveDialog1 = new TSaveDialog(this);
  SaveDialog1->Filter = "WAV|*.wav";
  SaveDialog1->Title = "WAV =>";
  Unit1::ld = true;
  if (!SaveDialog1->Execute()) return;
  AnsiString target = SaveDialog1->FileName;
  // A name without the extension gets it appended: "song" becomes "song.wav" and "song.mp3"
  // becomes "song.mp3.wav", while "song.WAV" stays as it is.
  if (UpperCase(ExtractFileExt(target)) != ".WAV") target = target + ".wav";

  const AnsiString tmp = ExtractFilePath(video) + "~tmp.wav";
  // A leftover is removed first, because the existence of this file is later taken as the sign
  // that this run produced something.
  if (FileExists(tmp)) DeleteFile(tmp);
  std::int32_t code = 0;
  int stage = 0;
  std::unique_ptr<avi::MediaStream> as;
  try {
    try {
      as = GetStream(video, avi::fourcc("auds"));
      code = first_error();
    } catch (...) {
      as.reset();
      stage = 1;
    }
    if (!as) {
      if (code == 0) code = avi::kBadFormat;
    } else {
      try {
        const std::array<const avi::MediaStream*, 1> one = {as.get()};
        const std::int32_t saved = avi::save_streams(tmp.ToUtf8(), one);
        if (code == 0) code = saved;
      } catch (...) {
        if (code == 0) code = avi::kUnexpected;
        stage = 2;
      }
    }
    as.reset();
  } catch (...) {
    if (code == 0) code = avi::kUnexpected;
    stage = 3;
  }
  if (code != 0) {
    AnsiString detail = error_detail(code);
    if (stage == 1) detail = detail + gr(818);
    if (stage == 2) detail = detail + gr(863);
    Unit1::MsgBoxStop(gr(864) + " (" + detail + ")", gr(817));
  }
  // The target is replaced only once the whole new file stands in its place. Mended: a target
  // that cannot take it is said, not passed over as if nothing had been asked.
  if (FileExists(tmp)) {
    if (!avi::move_replacing(tmp.ToUtf8(), target.ToUtf8())) {
      // The temporary file is removed here because it was not moved away and would otherwise
      // remain beside the video.
      DeleteFile(tmp);
      canvas::report_write_failure(target, {});
    } else if (code == 0) Unit1::MsgBox(gr(866) + target, gr(815));
    else Unit1::MsgBoxExcl(gr(867) + target, gr(815));
  }
  PrepareProgressBar("Ok", 0, 100, 0);
}
