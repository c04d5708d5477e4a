// TForm1: the animated GIF commands of the Utilities menu: assembling numbered GIF frames into one
// animation, splitting an animation into frames, rewriting a frame sequence in place (restore,
// pack, UNI palette), and the conversions between BMP or JPG frames and GIF frames.
#include <algorithm>
#include <vector>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/controls/list_choice.h"
#include "canvas/unit1_globals.h"
#include "core/uni_palette.h"
#include "formats/bitmap_image.h"
#include "formats/codecs/gif_anim.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/frame_files.h"
#include "formats/frame_sequence.h"
#include "formats/gif_globals.h"
#include "formats/form32.h"
#include "formats/gif_picture.h"
#include "canvas/picture/open_state.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/edits.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/lg_menu.h"
#include "ui/unit9.h"

namespace {

AnsiString text(int id) { return ui::gr_text(id); }
void pump() { Application->ProcessMessages(); }

const AnsiString kGif = ".gif";

// The system's words for the frame write that failed last.
std::string& frame_write_why() {
  static std::string why;
  return why;
}

// Frame n of the GIF sequence in folder, as the rewrites read and write it.
formats::FrameFiles gif_frame_files(TForm1& f, const AnsiString& folder) {
  frame_write_why().clear();
  formats::FrameFiles files;
  if (f.GIF5 && f.GIF5->Checked) files.transparent_colour = f.GetPalCol(Unit1::FC);
  files.count = formats::frame_count(folder, kGif);
  files.read = [folder](int n, std::vector<std::uint8_t>& bytes) {
    return formats::read_file(formats::frame_name(folder, n, kGif).ToUtf8(), bytes);
  };
  files.write = [folder](int n, std::span<const std::uint8_t> bytes) {
    return formats::write_file(formats::frame_name(folder, n, kGif).ToUtf8(), bytes, &frame_write_why());
  };
  return files;
}

AnsiString folder_of(const AnsiString& firfil) { return AnsiString(formats::frame_folder(firfil.str())); }

void no_frames_message() { Unit1::MsgBoxStop(text(365), text(352)); }

// The batch position behind the progress caption; cleared on every way out.
struct BatchPosition {
  ~BatchPosition() { Unit1::addst = ""; }
  static void show(int n, int total) { Unit1::addst = " (" + IntToStr(n) + "/" + IntToStr(total) + ")"; }
};

// The open dialog of a GIF command; false on cancel.
bool choose_gif(TForm1& f, const AnsiString& title, AnsiString& chosen) {
  f.OpenDialog1->Filter = "GIF|*.GIF";
  f.OpenDialog1->Title = title;
  Unit1::ld = true;
  if (!f.OpenDialog1->Execute()) return false;
  chosen = f.OpenDialog1->FileName;
  return true;
}

// Mended: the rewrites name the frames they could not read (left as they were) or write.
void report_run(const formats::FrameFiles&, const formats::FrameRunResult& r, const AnsiString& folder) {
  if (!r.unread.empty()) {
    AnsiString names;
    for (int n : r.unread) names += (names.IsEmpty() ? "" : ", ") + IntToStr(n) + kGif;
    Unit1::MsgBoxStop(ui::ert_text(6) + " " + names, ui::ert_text(5));
  }
  if (r.write_failed) canvas::report_write_failure(formats::frame_name(folder, r.write_failed, kGif), frame_write_why());
}

// A rewrite over every frame with the progress strip (text 345) and the batch position.
template <class Run>
formats::FrameRunResult run_frames(TForm1& f, formats::FrameFiles files, Run&& run) {
  BatchPosition position;
  const int total = files.count;
  auto read = files.read;
  files.read = [read, total](int n, std::vector<std::uint8_t>& bytes) {
    BatchPosition::show(n, total);
    return read(n, bytes);
  };
  f.PrepareProgressBar(text(345), 0, total, 0);
  return run(files, [&f](std::int64_t done, std::int64_t) { f.SetProgressBar(int(done)); });
}

// The frames of firfil's folder when there are any; else the no-frames message.
bool gif_frames_there(const AnsiString& firfil) {
  if (formats::frame_exists(folder_of(firfil), 1, kGif)) return true;
  no_frames_message();
  return false;
}

// The differing-palettes question when the frames' colours differ; true to go on.
bool palettes_agree_or_accepted(TForm1& f, const AnsiString& firfil) {
  if (f.CheckPalettes(firfil)) return true;
  return Unit1::MsgBoxYesNo(text(368), text(89)) == 6;
}

}  // namespace

// ---- assembling

void TForm1::animGIFGIF1Click(TObject*) {
  AnsiString chosen;
  if (!choose_gif(*this, text(322), chosen)) return;
  const AnsiString folder = folder_of(chosen);
  if (!formats::frame_exists(folder, 1, kGif)) {
    no_frames_message();
    return;
  }
  const int count = formats::frame_count(folder, kGif);

  TSaveDialog* d = save_dialog("GIF|*.GIF", text(323));
  d->FileName = folder + "anim.gif";
  Unit1::ld = true;
  if (!d->Execute()) return;
  AnsiString target = d->FileName;
  if (ExtractFileExt(target).UpperCase() != ".GIF") target += ".GIF";

  std::vector<std::vector<std::uint8_t>> files{std::size_t(count)};
  Lg::menn.clear();
  Unit9::delays.clear();
  Unit9::clers.clear();
  for (int n = 1; n <= count; ++n) {
    formats::read_file(formats::frame_name(folder, n, kGif).ToUtf8(), files[std::size_t(n - 1)]);
    const formats::GifTiming t = formats::gif_frame_timing(files[std::size_t(n - 1)]);
    Lg::menn.push_back(IntToStr(n) + kGif);
    Unit9::delays.push_back(t.delay_ms);
    Unit9::clers.push_back(t.disposal);
  }
  int si = 0, sp = 0;
  if (canvas::choose_from_list(8, si, sp) < 0) return;

  Unit13::curpos = 2;
  Form13->SpinEdit1->Value = 0;
  Unit1::ld = true;
  if (Form13->ShowModal() != mrOk) return;
  const int loop = std::clamp(int(Form13->SpinEdit1->Value), 0, 65535);

  std::vector<formats::AnimFrame> frames;
  for (int n = 1; n <= count; ++n) {
    const std::size_t i = std::size_t(n - 1);
    formats::AnimFrame fr;
    fr.file = files[i];
    if (i < Unit9::delays.size()) fr.delay_ms = Unit9::delays[i];
    if (i < Unit9::clers.size()) fr.disposal = Unit9::clers[i];
    frames.push_back(fr);
  }
  const AnsiString packing = text(335);
  PrepareProgressBar(packing + "(1/" + IntToStr(count) + ")", 0, count, 0);
  const formats::AssembleResult r = formats::assemble_gif(frames, loop, [&](std::int64_t done, std::int64_t) {
    Label23->Caption = packing + "(" + IntToStr(int(done)) + "/" + IntToStr(count) + ")";
    SetProgressBar(int(done));
  });
  Unit1::ld = false;
  if (r.error == formats::AnimError::SizeDiffers) {
    Unit1::MsgBoxStop(IntToStr(r.frame) + text(336), text(338));
    return;
  }
  if (!r.ok()) {   // a broken signature, and also a frame cut short or without an image
    Unit1::MsgBoxStop(IntToStr(r.frame) + text(337), text(338));
    return;
  }
  std::string why;
  if (!formats::write_file(target.ToUtf8(), r.bytes, &why)) {
    canvas::report_write_failure(target, why);
    return;
  }
  Unit32::pa = folder;   // the tile editor opens on the frames next
}

// ---- splitting

void TForm1::GIF3Click(TObject*) {
  AnsiString chosen;
  if (!choose_gif(*this, text(339), chosen)) return;
  AttachSamplesShowBvl(45, 46);
  const int method = ShowBvl(text(341), text(342), text(343), text(344));
  if (method < 0) return;
  std::vector<std::uint8_t> bytes;
  const bool read = formats::read_file(chosen.ToUtf8(), bytes);
  const formats::SplitResult split = read ? formats::split_gif(bytes) : formats::SplitResult{};
  // Mended: a file that cannot be read or is no GIF is reported instead of giving no frames.
  if (!read || !split.ok()) {
    Unit1::MsgBoxStop(ui::ert_text(6) + " " + chosen, ui::ert_text(5));
    return;
  }
  const AnsiString folder = folder_of(chosen);
  AnsiString last;
  for (std::size_t i = 0; i < split.frames.size(); ++i) {
    const int n = int(i) + 1;
    const AnsiString name = formats::frame_name(folder, n, kGif);
    last = ExtractFileName(name);
    PrepareProgressBar(last, 0, 100, n % 100);
    std::string why;
    if (!formats::write_file(name.ToUtf8(), split.frames[i], &why)) {
      canvas::report_write_failure(name, why);
      return;
    }
  }
  PrepareProgressBar(last, 0, 100, 100);
  if (method == 1 && gif_frames_there(folder + "1.gif") && palettes_agree_or_accepted(*this, folder + "1.gif"))
    RestoreFrames(folder + "1.gif");
}

// ---- the rewrites of a GIF frame sequence

bool TForm1::CheckPalettes(const AnsiString& firfil) {
  if (!gif_frames_there(firfil)) return false;
  return formats::gif_frames_share_palette(gif_frame_files(*this, folder_of(firfil)));
}

void TForm1::N69Click(TObject*) {
  AnsiString chosen;
  if (!choose_gif(*this, text(322), chosen)) return;
  if (gif_frames_there(chosen) && palettes_agree_or_accepted(*this, chosen)) RestoreFrames(chosen);
}

void TForm1::N70Click(TObject*) {
  AnsiString chosen;
  if (!choose_gif(*this, text(322), chosen)) return;
  if (gif_frames_there(chosen) && palettes_agree_or_accepted(*this, chosen)) OptimizeFrames(chosen);
}

void TForm1::RestoreFrames(const AnsiString& firfil) {
  if (!gif_frames_there(firfil)) return;
  const formats::FrameFiles files = gif_frame_files(*this, folder_of(firfil));
  const formats::FrameRunResult r = run_frames(*this, files, [](const formats::FrameFiles& ff, formats::ProgressFn p) {
    return formats::restore_gif_frames(ff, p);
  });
  report_run(files, r, folder_of(firfil));
}

void TForm1::OptimizeFrames(const AnsiString& firfil) {
  if (!gif_frames_there(firfil)) return;
  const formats::FrameFiles files = gif_frame_files(*this, folder_of(firfil));
  const formats::FrameRunResult r = run_frames(*this, files, [](const formats::FrameFiles& ff, formats::ProgressFn p) {
    return formats::optimize_gif_frames(ff, p);
  });
  report_run(files, r, folder_of(firfil));
}

void TForm1::UNI2Click(TObject*) {
  AnsiString chosen;
  if (!choose_gif(*this, text(322), chosen)) return;
  if (!gif_frames_there(chosen)) return;
  if (!CallAdaptInterp2()) return;
  RevertFramesToUNI(chosen);
}

void TForm1::RevertFramesToUNI(const AnsiString& firfil) {
  if (!gif_frames_there(firfil)) return;
  const formats::FrameFiles files = gif_frame_files(*this, folder_of(firfil));
  core::Palette768 uni{};
  core::fill_uni_palette(uni, Unit1::unipalcc);
  const bool simple = UNI11->Checked;
  const int code = Unit1::unipalcc;
  // The picture's own mode and palette are never touched: the frames are converted aside.
  const auto to_uni = [simple, code](int r, int g, int b) {
    if (simple) return core::uni_index_simple(r, g, b, code);
    std::array<int, 3> draws;
    for (int& d : draws) d = TForm1::NextInt();
    return core::uni_index_super(r, g, b, code, draws);
  };
  const bool was_locked = Unit1::lockd;
  Unit1::lockd = true;
  // Each frame's rows under "Processing" and its batch position; the frame count comes back after.
  const int total = files.count;
  const formats::ProgressFn frames = [this, total](std::int64_t done, std::int64_t) {
    PrepareProgressBar(text(345), 0, total, int(done));
  };
  const formats::ProgressFn rows = [this](std::int64_t row, std::int64_t last) {
    if (row == 0) PrepareProgressBar(text(96), 0, int(last), 0);
    else SetProgressBar(int(row));
  };
  const formats::FrameRunResult r = run_frames(*this, files, [&](const formats::FrameFiles& ff, formats::ProgressFn) {
    return formats::uni_gif_frames(ff, to_uni, uni, frames, rows);
  });
  Unit1::lockd = was_locked;
  for (int n : r.lost_transparency) Unit1::MsgBoxExcl(IntToStr(n) + text(369), text(352));
  report_run(files, r, folder_of(firfil));
}

// ---- conversions between BMP or JPG frames and GIF frames

namespace {

// The picture state a conversion borrows, put back on every way out (also when a frame fails or
// a question is cancelled): mode, picture, index plane, palette and the clipboard flag.
class BorrowedPicture {
public:
  explicit BorrowedPicture(TForm1& f) : m_form(f), m_mode(Unit1::OldMode), m_wascb(Unit1::wascb), m_palette(Unit1::Palette) {
    if (Unit1::bm) m_bm.Assign(Unit1::bm);
    m_had_plane = Unit1::bm256 != nullptr;
    if (m_had_plane) m_bm256.Assign(Unit1::bm256);
    for (int i = 0; i < 768; ++i) m_unit3[std::size_t(i)] = Unit3::Palette[std::size_t(i)];
  }
  ~BorrowedPicture() {
    TForm1::ZeroBMpointers();
    Unit1::OldMode = m_mode;
    Unit1::wascb = m_wascb;
    Unit1::Palette = m_palette;
    for (int i = 0; i < 768; ++i) Unit3::Palette[std::size_t(i)] = m_unit3[std::size_t(i)];
    if (Unit1::bm) Unit1::bm->Assign(&m_bm);
    if (m_had_plane && Unit1::bm256) Unit1::bm256->Assign(&m_bm256);
    if (Unit1::imbm && Unit1::bm) Unit1::imbm->SetSize(Unit1::bm->Width, Unit1::bm->Height);
    Unit1::preopn = false;
    Unit1::SkipAdapt = 0;
    Unit1::SkipRecreate = 0;
    Unit1::addst = "";
    TForm1::ZeroBMpointers();
    m_form.CheckSelBorders();
    m_form.RepaintImgZoom();
  }

private:
  TForm1& m_form;
  bool m_mode, m_wascb;
  core::Palette768 m_palette;
  std::array<std::uint8_t, 768> m_unit3{};
  TBitmap m_bm, m_bm256;
  bool m_had_plane = false;
};

// Opens frame name into the picture without asking for the file; false when the open routine
// obtained no picture (its message is shown, or the colour-matching question was cancelled).
bool open_into_picture(TForm1& f, const AnsiString& name, bool ask_method) {
  Unit1::preopn = true;
  Unit1::preopnfil = name;
  Unit1::SkipAdapt = ask_method ? 0 : 2;
  Unit1::SkipRecreate = 1;
  Unit1::opnerr = true;   // a cancelled question returns before the routine sets it
  f.N6Click(Unit1::Form1);
  f.CheckSelBorders();
  Unit1::preopn = false;
  Unit1::SkipAdapt = 0;
  Unit1::SkipRecreate = 0;
  pump();
  return !Unit1::opnerr && Unit1::curopndfile == name;
}

void report_unread(const std::vector<AnsiString>& names) {
  if (names.empty()) return;
  AnsiString all;
  for (const AnsiString& n : names) all += (all.IsEmpty() ? "" : ", ") + n;
  Unit1::MsgBoxStop(ui::ert_text(6) + " " + all, ui::ert_text(5));
}

}  // namespace

void TForm1::GIF4Click(TObject*) {
  OpenDialog1->Filter = "BMP, JPG|*.jpg;*.bmp";
  OpenDialog1->Title = "BMPs,JPGs => GIFs";
  Unit1::ld = true;
  if (!OpenDialog1->Execute()) return;
  const AnsiString chosen = OpenDialog1->FileName;
  const AnsiString ext = ExtractFileExt(chosen).LowerCase();
  if (ext != ".bmp" && ext != ".jpg") return;
  const AnsiString folder = folder_of(chosen);
  const int total = formats::frame_count(folder, ext);

  BorrowedPicture borrowed(*this);
  Unit1::OldMode = true;
  Unit1::wascb = false;
  int transparency = 0;   // 0 none, 1 a colour, 2 the index at a position
  int key = 0, at_x = 0, at_y = 0;
  std::vector<AnsiString> unread;
  for (int n = 1; n <= total; ++n) {
    BatchPosition::show(n, total);
    const AnsiString name = formats::frame_name(folder, n, ext);
    if (!open_into_picture(*this, name, n == 1)) {
      if (n == 1) return;   // the method question was cancelled, or the routine showed its message
      // Mended: a frame that fails to open is skipped, never written from the previous picture.
      unread.push_back(ExtractFileName(name));
      continue;
    }
    if (n == 1) {
      int si = 0, sp = 0;   // opens on its first row: nothing remembers the row chosen last
      transparency = canvas::choose_from_list(39, si, sp);
      if (transparency < 0) return;
      if (transparency > 0) {
        Unit1::TCV = 0;
        const int picked = GetColorFromPicXY(0, 0, 1);
        if (picked < 0) return;
        if (picked == 0) transparency = 0;
        key = Unit1::TCV & 255;
        picked_point(at_x, at_y);
      }
    }
    bool transparent = transparency != 0;
    if (transparency == 2) {
      // Mended: a position outside a smaller frame is refused instead of read outside the plane.
      if (!Unit1::bm256 || at_x < 0 || at_y < 0 || at_x >= Unit1::bm256->Width || at_y >= Unit1::bm256->Height) {
        Unit1::MsgBoxStop(text(823) + IntToStr(n) + ext, text(824));
        return;
      }
      key = GetPixelz(Unit1::bm256, at_x, at_y) & 255;
    }
    Unit1::bppx = 8;
    const AnsiString target = formats::frame_name(folder, n, kGif);
    try {
      SaveGIF(target, transparent, transparent ? key : 0, false, 0, 0, 0, 0);
    } catch (const Exception& e) {
      canvas::report_write_failure(target, e.Reason);
      return;
    }
  }
  report_unread(unread);
}

void TForm1::GIFJPG1Click(TObject*) { GIFBMP1Click(Image1); }

void TForm1::GIFBMP1Click(TObject* Sender) {
  const bool to_jpg = Sender == Image1;
  Unit1::lastfc = GetPalCol(Unit1::FC);
  OpenDialog1->Filter = "GIF|*.gif";
  OpenDialog1->Title = to_jpg ? "GIFs => JPGs" : "GIFs => BMPs";
  Unit1::ld = true;
  if (!OpenDialog1->Execute()) {
    RepaintImg();
    return;
  }
  const AnsiString chosen = OpenDialog1->FileName;
  if (ExtractFileExt(chosen).LowerCase() != kGif) return;
  const AnsiString folder = folder_of(chosen);
  const int total = formats::frame_count(folder, kGif);

  BorrowedPicture borrowed(*this);
  Unit1::OldMode = true;
  if (!Unit1::bm256) Unit1::bm256 = Lg::TBC();
  int quality = 100;
  std::vector<AnsiString> unread;
  for (int n = 1; n <= total; ++n) {
    BatchPosition::show(n, total);
    if (to_jpg && n == 1) {
      PrepareForceEff(text(73), text(94), text(95), 0, 100, 100, true);
      quality = GetForceEff();
      if (quality < 0) return;
    }
    const AnsiString name = formats::frame_name(folder, n, kGif);
    formats::GifReadOptions opt;
    if (GIF5 && GIF5->Checked) opt.transparent_colour = Unit1::lastfc;
    ZeroBMpointers();
    const formats::GifFileRead r = formats::open_gif_file(name, opt, *Unit1::bm256, Unit1::Palette);
    ZeroBMpointers();
    // Mended: a frame that cannot be read is skipped instead of written from the previous picture.
    if (!r.ok() || !r.read.image_read) {
      unread.push_back(ExtractFileName(name));
      continue;
    }
    Unit1::bppx = 8;
    if (Unit1::bm->Width != Unit1::bm256->Width || Unit1::bm->Height != Unit1::bm256->Height)
      Unit1::bm->SetSize(Unit1::bm256->Width, Unit1::bm256->Height);
    ZeroBMpointers();
    RecreateandPaintBM();
    const AnsiString target = formats::frame_name(folder, n, to_jpg ? ".jpg" : ".bmp");
    bool written = false;
    std::string why;
    if (to_jpg) {
      const formats::Encoded jpg = formats::write_jpeg(formats::image_of(*Unit1::bm), quality);
      written = jpg.ok() && formats::write_file(target.ToUtf8(), jpg.bytes, &why);
    } else {
      try {
        Unit1::bm->SaveToFile(target);
        written = true;
      } catch (const Exception& e) {
        why = e.Reason;
      }
    }
    if (!written) {
      canvas::report_write_failure(target, why);
      break;
    }
    RepaintImg();
  }
  report_unread(unread);
}
