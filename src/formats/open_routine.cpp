// src/formats/open_routine.cpp: every picture that enters from outside (files, the system
// clipboard, the session files of the previous run) goes through N6Click.
#include "canvas/picture/open_state.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "canvas/form1.h"
#include "canvas/picture/index_planes.h"
#include "canvas/controls/list_choice.h"
#include "canvas/controls/write_failure.h"
#include "canvas/picture/session_strip_kernel.h"
#include "canvas/unit1_globals.h"
#include "formats/form17.h"
#include "formats/gif_globals.h"
#include "formats/picture_read.h"
#include "formats/codecs/image.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/com_controls.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/base/program_folder.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "text/mlfont.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"


namespace {

const char* const kOpenFilter = "BMP,JPG,GIF,PNG,ICO,WBMP|*.ICO;*.BMP;*.JPG;*.GIF;*.WBMP;*.PNG";

std::filesystem::path in_program_folder(const char* name) {
  return std::filesystem::path(platform::program_folder()) / name;
}

// A session file, read whole into a new bitmap; nullptr when it is missing, unreadable or empty.
TBitmap* read_session_file(const char* name) {
  std::error_code ec;
  const std::filesystem::path p = in_program_folder(name);
  if (!std::filesystem::is_regular_file(p, ec)) return nullptr;
  TBitmap* b = nullptr;
  try {
    b = Lg::TBC();
    b->LoadFromFile(AnsiString::FromUtf8(p.string()));
    if (b->Width < 1 || b->Height < 1) Lg::fo(b);
    else b->PixelFormat = pf32bit;
  } catch (...) {
    Lg::fo(b);
  }
  return b;
}

bool same_size(const TBitmap* a, const TBitmap* b) {
  return a && b && a->Width == b->Width && a->Height == b->Height;
}

// A plane of the picture's size with every index 0; nullptr when it cannot be allocated.
TBitmap* blank_plane(const TBitmap* like) {
  TBitmap* b = nullptr;
  try {
    b = Lg::TBC();
    b->SetSize(like->Width, like->Height);
  } catch (...) {
    Lg::fo(b);
  }
  return b;
}

void replace(TBitmap*& slot, TBitmap* fresh) {
  if (slot == fresh) return;
  Lg::fo(slot);
  slot = fresh;
}

int clamp_int(long long v, int lo, int hi) { return int(std::clamp<long long>(v, lo, hi)); }


}  // namespace

void TForm1::create_open_controls() {
  Shape1 = new TShape(this);
  Shape1->Name = "Shape1";
  Shape1->Visible = false;
  Shape10 = new TShape(this);
  Shape10->Name = "Shape10";
  Shape10->Visible = false;

  // The frame number and the letter of that code, in the bottom bar.
  Panel41 = new TPanel(this);
  Panel41->Parent = this;
  Panel41->SetBounds(269, 399, 36, 34);
  Panel41->Caption = "1";
  Panel41->Color = clGray;
  Panel41->BevelOuter = bvNone;
  Panel41->Font->Name = "Tahoma";
  Panel41->Font->Style = TFontStyles() << fsBold;
  Panel41->Font->Color = clWhite;
  Panel41->Hint = "F7";
  Panel41->ShowHint = true;
  Panel45 = new TPanel(this);
  Panel45->Parent = this;
  Panel45->SetBounds(309, 399, 36, 34);
  Panel45->Color = clBlack;
  Label41 = new TLabel(this);
  Label41->Parent = Panel45;
  Label41->SetBounds(4, 2, 28, 30);
  Label41->Font->Name = "Tahoma";
  Label41->Font->Height = -24;
  Label41->Font->Style = TFontStyles() << fsBold;
  Label41->Font->Color = clNavy;
  Label41->Visible = false;
}

void TForm1::show_frame_letter(int n) {
  // Codes 176..223 are the box-drawing signs of the OEM set, which the Cyrillic set lacks.
  if (n >= 176 && n < 224) {
    Label41->Font->Charset = OEM_CHARSET;
    Application->ProcessMessages();
    Label41->Caption = AnsiString(static_cast<char>(n));
  } else {
    Label41->Font->Charset = RUSSIAN_CHARSET;
    Application->ProcessMessages();
    Label41->Caption = mlfont::FStr(n);
    if (Label41->Caption.get().IsEmpty()) Label41->Width = 0;
  }
  Label41->Visible = true;
}

void TForm1::take_frame_number(const AnsiString& path) {
  const AnsiString name = ExtractFileName(path);
  const int dot = name.Pos(".");
  if (dot < 2) return;   // no dot, or nothing before it
  const AnsiString digits = name.SubString(1, dot - 1);
  if (!IsNumeric(digits)) return;
  long long n = 0;
  for (int i = 1; i <= digits.Length(); ++i) {
    n = n * 10 + (digits[i] - '0');
    if (n > 2147483647) return;   // too long for an integer: not a frame number
  }
  Panel41->Caption = digits;
  show_frame_letter(int(n));
}

bool TForm1::IsNumeric(const AnsiString& teststring) {
  for (int i = 1; i <= teststring.Length(); ++i)
    if (teststring[i] < '0' || teststring[i] > '9') return false;
  return true;
}

void TForm1::RecreateandPaintTempBM(TBitmap* tbm) {
  ZeroBMpointers();
  tbm->SetSize(Unit1::bm256->Width, Unit1::bm256->Height);
  pb->Min = 0;
  pb->Max = std::max(0, int(Unit1::bm256->Height) - 1);
  Label23->Caption = AnsiString();
  canvas::render_by_rows(Unit1::Palette, *Unit1::bm256, *tbm, [this](int y, int) {
    pb->Position = y;
    Application->ProcessMessages();
  });
  ZeroBMpointers();
}

formats::StripFeed formats::window_strip(TForm1& form) {
  return {[&form](const AnsiString& caption, int min, int max, int cur) { form.PrepareProgressBar(caption, min, max, cur); },
          [&form](int max) { form.pb->Max = max; },
          [&form](int position) { form.SetProgressBar(position); }};
}

TBitmap* TForm1::LoadAnyFile(const AnsiString& fnaa) {
  formats::PictureReadOptions opt;
  opt.strip = formats::window_strip(*this);
  if (formats::open_kind(fnaa.ToUtf8()) == formats::OpenKind::Gif) {
    // A GIF's transparent entry may take the foreground colour, stored before the read.
    Unit1::lastfc = GetPalCol(Unit1::FC);
    if (GIF5 && GIF5->Checked) opt.gif_transparent_colour = Unit1::lastfc;
  }
  return formats::read_picture_file(fnaa, opt);
}

void TForm1::N6Click(TObject* Sender) {
  // A file opened from the menu starts with 3D drawing off.
  if (Sender == N6Real && N74->Checked) N74Click(Unit1::Form1);
  Unit1::step = 0;
  const bool loadclip = Sender == Shape1 || Sender == Shape3;
  const bool to_picture = !loadclip;
  TBitmap* nb = nullptr;
  bool told = false;   // the reader has said why it refused the file
  AnsiString chosen;
  std::string why;     // the reason a file could not be read, when known

  if (Sender == Shape10 || Sender == Shape3 || Sender == Shape2) {
    Unit1::opnerr = false;
    try {
      nb = Lg::TBC();
      if (Sender == Shape2) {
        // The webcam window's photo; without one there is nothing to open.
        const TBitmap* photo = Form17.made() ? static_cast<TBitmap*>(Form17->Image3->Picture->Bitmap) : nullptr;
        if (!photo || photo->Empty()) throw EInvalidGraphic("No photo was taken");
        nb->Assign(photo);
      } else if (!Clipboard()->GetBitmap(*nb)) {
        throw EInvalidGraphic("The clipboard holds no picture");
      }
      nb->PixelFormat = pf32bit;
    } catch (...) {
      Unit1::opnerr = true;
    }
    // The colour-matching question comes whatever the read gave (it also ends a preset that
    // skips it): its cancel ends quietly, its OK goes on to the failure's message.
    if (Unit1::OldMode && !CallAdaptInterp()) {
      Lg::fo(nb);
      return;
    }
  } else {
    if (Unit1::preopn && (Unit1::preopnfil == "/r" || Unit1::preopnfil == "/rs")) {
      Unit1::preopn = false;
      restore_session(Unit1::preopnfil == "/rs");
      return;
    }
    if (Unit1::preopn) {
      OpenDialog1->FileName = Unit1::preopnfil;
      Unit1::preopn = false;
    } else {
      OpenDialog1->Filter = kOpenFilter;
      OpenDialog1->Title = "<= ???";
      Unit1::ld = true;
      if (!OpenDialog1->Execute()) {
        CheckSelBorders();
        RepaintImgZoom();
        return;
      }
      take_frame_number(OpenDialog1->FileName);
    }
    chosen = OpenDialog1->FileName;
    if (Unit1::OldMode && !CallAdaptInterp()) return;
    if (to_picture) {
      Unit1::step = 0;
      Unit1::kist = false, Unit1::kist2 = false;
      DrawIconTextToTool();   // the brush button shows it lifted
      DrawBrushCross();
      Unit1::cx = 0.5L, Unit1::cy = 0.5L;
    }
    Unit1::opnerr = false;
    try {
      nb = LoadAnyFile(chosen);
    } catch (const formats::RefusalShown&) {
      Unit1::opnerr = true;
      told = true;
    } catch (const Exception& e) {
      Unit1::opnerr = true;
      why = e.Reason;
    } catch (...) {
      Unit1::opnerr = true;
    }
  }

  // Taking over: the target is replaced only once its copy exists, so a picture too large for
  // memory fails like any unreadable file and leaves everything as it was.
  TBitmap* target = nullptr;
  TBitmap* plane = nullptr;
  if (!Unit1::opnerr) {
    try {
      target = Lg::TBC();
      // nb goes right after: its pixels move over instead of being copied.
      target->adopt_pixels(*nb);
      target->Transparent = nb->Transparent;
      if (nb->TransparentMode == tmFixed) target->TransparentColor = nb->TransparentColor;
      target->PixelFormat = pf32bit;
      if (Unit1::OldMode) plane = blank_plane(target);
      if (Unit1::OldMode && !plane) throw std::bad_alloc();
      if (to_picture) {
        TBitmap* display = Lg::TBC();
        display->SetSize(target->Width, target->Height);
        replace(Unit1::imbm, display);
      }
    } catch (...) {
      Unit1::opnerr = true;
      Lg::fo(target);
      Lg::fo(plane);
    }
  }
  Lg::fo(nb);
  if (Unit1::opnerr) {
    // A file the system refused (missing, no regular file) is named with the reason.
    if (!told && !why.empty()) canvas::report_read_failure(chosen, why);
    else if (!told) Unit1::MsgBoxStop(ui::ert_text(6), ui::ert_text(5));
    return;
  }

  ZeroBMpointers();
  const int w = target->Width, h = target->Height;
  if (loadclip) {
    replace(Unit1::cbm, target);
  } else {
    replace(Unit1::bm, target);
    Unit1::firstbm = -1;
    Unit1::curopndfile = Sender == Shape10 ? AnsiString() : OpenDialog1->FileName;
    ShowTitla();
    const int zoom = StrToIntDef(Label19->Caption, 1);
    Image1->Width = w * zoom;
    Image1->Height = h * zoom;
    Unit1::SelX = 0, Unit1::SelY = 0, Unit1::SelW = w, Unit1::SelH = h;
  }

  if (Unit1::OldMode) {
    if (loadclip) {
      replace(Unit1::cbm256, plane);
      GetPalPicFrom24(Unit1::cbm, Unit1::cbm256);
      Unit1::wascb = true;
      RecreateandPaintCB();
    } else {
      replace(Unit1::bm256, plane);
      Unit1::firstbm256 = -1;
      GetPalPicFrom24(Unit1::bm, Unit1::bm256);
      RecreateandPaintBM();
      Unit1::FC = 0;
      Unit1::BC = LastUNIcol();
    }
  }
  ZeroBMpointers();
  refresh_colour_views();

  if (to_picture) {
    Unit1::cx = Unit1::cy = Unit1::ocx = Unit1::ocy = 0.5L;
  } else {
    Unit1::wascb = true;
  }
  if (Unit1::OldMode) {
    if (loadclip) RecreateWithNewPal();
    else if (Unit1::wascb) RecreateCBWithNewPal();
  }
  RepaintImg();
  CheckSelBorders();
  RepaintImgZoom();
}

void TForm1::restore_session(bool keep) {
  ZeroBMpointers();
  // Every file is read into a bitmap of its own first; a slot takes it only when it fits the
  // rest, so a broken or foreign file never leaves planes of different sizes behind.
  TBitmap* picture = read_session_file("bm.bmp");
  TBitmap* index = read_session_file("bm256.bmp");
  const TBitmap* shown = picture ? picture : Unit1::bm;
  if (index && !same_size(index, shown)) Lg::fo(index);
  if (picture) {
    replace(Unit1::bm, picture);
    Unit1::firstbm = -1;
  }
  if (index) {
    replace(Unit1::bm256, index);
    Unit1::firstbm256 = -1;
    Unit1::OldMode = true;
  } else if (picture && Unit1::OldMode) {
    // A session of the other mode: the picture comes back in 24-bit mode as it was saved.
    Unit1::OldMode = false;
  }
  if (!same_size(Unit1::bm256, Unit1::bm))
    if (TBitmap* blank = blank_plane(Unit1::bm)) replace(Unit1::bm256, blank);
  Unit1::firstbm256 = -1;

  std::error_code ec;
  TBitmap* clip = read_session_file("cbm.bmp");
  if (clip) {
    TBitmap* clip_index = Unit1::OldMode ? read_session_file("cbm256.bmp") : nullptr;
    if (Unit1::OldMode && !same_size(clip_index, clip)) {
      Lg::fo(clip_index);
      Lg::fo(clip);   // a clipboard without its index plane cannot be shown in 8-bit mode
    } else {
      replace(Unit1::cbm, clip);
      if (clip_index) replace(Unit1::cbm256, clip_index);
      Unit1::wascb = true;
    }
  }
  // In 8-bit mode a clipboard kept from before must still have its index plane.
  if (Unit1::OldMode && Unit1::wascb && !same_size(Unit1::cbm256, Unit1::cbm)) {
    Lg::fo(Unit1::cbm);
    Lg::fo(Unit1::cbm256);
    Unit1::wascb = false;
  }

  TBitmap* strip = read_session_file("pal256.bmp");
  if (strip && strip->Width >= canvas::kSessionStripWidth) {
    auto at = [strip](int x) { return static_cast<long long>(strip->pixel_color(x, 0)) & 0xFFFFFF; };
    for (int i = 0; i < 768; ++i) Unit1::Palette[std::size_t(i)] = clamp_int(at(i), 0, 255);
    const int top = Unit1::OldMode ? 255 : 0xFFFFFF;
    Unit1::FC = clamp_int(at(canvas::kSlotFC), 0, top);
    Unit1::BC = clamp_int(at(canvas::kSlotBC), 0, top);
    Unit1::SelX = int(at(canvas::kSlotSelX)), Unit1::SelY = int(at(canvas::kSlotSelY));
    Unit1::SelW = int(at(canvas::kSlotSelW)), Unit1::SelH = int(at(canvas::kSlotSelH));
    const long long weight = at(canvas::kSlotWeight);
    Label5->Caption = weight >= 1 && weight <= 1000 ? IntToStr(int(weight)) : AnsiString("1");
    const int w = Unit1::bm->Width, h = Unit1::bm->Height;
    Unit1::cx = clamp_int(at(canvas::kSlotCX), 0, w - 1) + 0.5L;
    Unit1::cy = clamp_int(at(canvas::kSlotCY), 0, h - 1) + 0.5L;
    CheckSelBorders();
  } else {
    FillPal256();
  }
  Lg::fo(strip);
  refresh_colour_views();

  CheckSelBorders();
  if (!keep)
    for (const char* name : {"bm.bmp", "bm256.bmp", "cbm.bmp", "cbm256.bmp", "pal256.bmp"})
      std::filesystem::remove(in_program_folder(name), ec);

  // In 8-bit mode the colours follow the index planes and the palette just read.
  if (Unit1::OldMode) {
    show_palette_page_of_mode();
    RecreateandPaintBM();
    RecreateandPaintCB();
  }
  const int zoom = StrToIntDef(Label19->Caption, 1);
  Image1->Width = Unit1::bm->Width * zoom;
  Image1->Height = Unit1::bm->Height * zoom;
  if (TBitmap* display = blank_plane(Unit1::bm)) replace(Unit1::imbm, display);
  ZeroBMpointers();
  RepaintImg();
  ShowUniCC();
  show_mode();
}

void TForm1::N6RealClick(TObject*) {
  Unit1::LoadPNGmask = false;
  Unit1::IsPNGmasked = false;
  N6Click(N6Real);
  CheckSelBorders();
  if (!Unit1::IsPNGmasked || Unit1::OldMode) return;
  const int item = canvas::choose_from_list(21, Unit1::lastpngsi, Unit1::lastpngsp);
  if (item != 1 && item != 2) return;
  Unit1::LoadPNGmask = true;
  Unit1::preopn = true;
  Unit1::preopnfil = Unit1::curopndfile;
  Unit1::SkipAdapt = 2;
  N6Click(item == 1 ? static_cast<TObject*>(Unit1::Form1) : Shape1);
  CheckSelBorders();
  Unit1::SkipAdapt = 0;
  Unit1::LoadPNGmask = false;
}

void TForm1::Clipboard1Click(TObject*) {
  if (clipboard_refused_in_3d()) return;
  N6Click(Shape1);
  CheckSelBorders();
}

void TForm1::WindowsClipboard1Click(TObject*) {
  if (N74->Checked) N74Click(Unit1::Form1);
  N6Click(Shape10);
  CheckSelBorders();
}

void TForm1::WindowsClipboardClipboard1Click(TObject*) {
  if (clipboard_refused_in_3d()) return;
  N6Click(Shape3);
  CheckSelBorders();
}

// The system clipboard into the internal clipboard, then the special paste of it.
void TForm1::N46Click(TObject*) {
  if (!Unit1::bm) return;
  N6Click(Shape3);
  CheckSelBorders();
  // A load that gave no clipboard picture (also a declined colour matching) pastes nothing.
  if (!Unit1::opnerr && Unit1::wascb && Unit1::cbm) SuperPasteFromCB(0, 0);
}

void TForm1::Comparator1Click(TObject*) {
  OpenDialog1->Filter = kOpenFilter;
  OpenDialog1->Title = "COMP <= ???";
  Unit1::ld = true;
  if (OpenDialog1->Execute()) {
    Lg::fo(Unit1::compbm);
    try {
      Unit1::compbm = LoadAnyFile(OpenDialog1->FileName);
      CheckTrans();
      Panel37->Color = Lg::flagon;
      Label23->Caption = ui::gr_text(240);
    } catch (...) {
      Lg::fo(Unit1::compbm);
    }
  }
  RepaintImg();
}

void TForm1::N50Click(TObject*) {
  Unit1::preopn = true;
  Unit1::preopnfil = "/rs";
  Application->ProcessMessages();
  N6Click(Unit1::Form1);
  CheckSelBorders();
}
