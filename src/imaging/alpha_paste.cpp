// TForm1: the Alpha menu: pastes from L/R pairs and PNG files with an alpha picture (onto the
// picture, with its alpha buffer, or onto both eyes), the swap of picture and clipboard, the
// render over a background, the capture for the special paste and the mask. Pixel rules in
// alpha_kernel.
#include <cstdint>

#include "canvas/display/draw_support.h"
#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
#include "canvas/controls/list_choice.h"
#include "canvas/unit1_globals.h"
#include "core/image.h"
#include "formats/bitmap_image.h"
#include "formats/codecs/image.h"
#include "formats/codecs/stereo_files.h"
#include "canvas/picture/open_state.h"
#include "imaging/alpha_kernel.h"
#include "imaging/effect_access.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "platform/menus.h"
#include "platform/sysutils.h"
#include "text/form11.h"
#include "text/unit11.h"
#include "ui/form12.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/lg_menu.h"
#include "ui/unit9.h"

using ui::ert_text;
using ui::gr2_text;
using ui::gr_text;

namespace {

// The buffer is there and has the picture's size; false after the message.
bool buffer_fits(int empty_caption) {
  // Existence comes first because the size test below reads through cbm. Only this message uses
  // empty_caption.
  if (!Unit1::wascb || !Unit1::cbm) {
    Unit1::MsgBoxStop(gr_text(310), gr_text(empty_caption));
    return false;
  }
  if (Unit1::cbm->Width != Unit1::bm->Width || Unit1::cbm->Height != Unit1::bm->Height) {
    Unit1::MsgBoxStop(gr_text(387), gr_text(309));
    return false;
  }
  return true;
}

bool refused_in_eight_bit() {
  if (!Unit1::OldMode) return false;
  Unit1::MsgBoxStop(gr_text(538), gr_text(218));
  return true;
}

// The colour and alpha pictures of a file paste; both or neither.
struct Source {
  // Owns both bitmaps: the destructor releases them on every way out of LR4Click, also when the
  // second load throws. A copy of this struct would release them twice.
  TBitmap* colour = nullptr;
  TBitmap* alpha = nullptr;
  ~Source() {
    Lg::fo(colour);
    Lg::fo(alpha);
  }
};

// A white (fully opaque) picture of like's size.
TBitmap* opaque_like(const TBitmap* like) {
  // White reads as 255 in alpha_of, so a PNG without a mask pastes with full opacity. The caller
  // owns the result.
  TBitmap* b = Lg::TBC();
  b->SetSize(like->Width, like->Height);
  b->Canvas->Brush->Color = clWhite;
  b->Canvas->FillRect(TRect(0, 0, like->Width, like->Height));
  return b;
}

}  // namespace

// Sender: Image2 or Image3 the picture only, Image4 or Image5 the two eyes, anything else the
// picture and its alpha buffer; Image1, Image3 and Image5 a PNG file, anything else an L/R pair.
void TForm1::LR4Click(TObject* Sender) {
  // Sender serves only as a tag for the kind of paste; the images themselves are not read. The
  // menu handlers below pass these same objects, so a change here must be matched there.
  const bool picture_only = Sender == Image2 || Sender == Image3;
  const bool two_eyes = Sender == Image4 || Sender == Image5;
  const bool png = Sender == Image1 || Sender == Image3 || Sender == Image5;
  // Splitting by subtraction keeps the sum exact for odd values: a z3d of 7 gives 3 and 4, so the
  // eyes are pasted at px + 3 and px - 4, 7 apart.
  const int z = Unit1::z3d / 2, z2 = Unit1::z3d - z;
  if (Unit1::OldMode && !IsUniPal()) {
    Unit1::MsgBoxStop(ert_text(0), ert_text(3));
    return;
  }
  // A picture-only paste never touches cbm. The other two write to it, as alpha buffer or as
  // second eye, at the same positions as the picture.
  if (!picture_only && !buffer_fits(309)) return;
  if (png) {
    OpenDialog1->Filter = "PNG|*.PNG";
    OpenDialog1->Title = "<= PNG";
  } else {
    OpenDialog1->Filter = "JPG,GIF,BMP,PNG,ICO|*.ICO;*.BMP;*.JPG;*.GIF;*.PNG";
    OpenDialog1->Title = "<= ??? (L, R)";
  }
  if (!GetOpnDialog()) return;
  const AnsiString chosen = OpenDialog1->FileName;
  // For a PNG both names stay the same file, which is read once for its colours and, if it has a
  // mask, again for that.
  AnsiString names[2] = {chosen, chosen};
  if (!png) {
    const formats::LrNames lr = formats::lr_names_to_read(chosen.str());
    names[0] = AnsiString(lr.left);
    names[1] = AnsiString(lr.right);
  }
  AnsiString found[2];
  // Both files must exist before either is loaded; the message shows the name looked for, not the
  // resolved one.
  for (int k = 0; k < 2; ++k) {
    found[k] = platform::resolve_case(names[k]);
    if (!FileExists(found[k])) {
      Unit1::MsgBoxStop(gr_text(418) + names[k], ert_text(3));
      return;
    }
  }
  Source src;
  // Index into found for the error message: 0 while the colour picture loads, 1 from then on.
  int failed = 0;
  try {
    // Both flags are globals, so they are cleared first: the first load must return colours, and
    // the test after it must not see an earlier file's result.
    Unit1::LoadPNGmask = false;
    Unit1::IsPNGmasked = false;
    src.colour = LoadAnyFile(found[0]);
    failed = 1;
    if (!png) {
      src.alpha = LoadAnyFile(found[1]);
    } else if (Unit1::IsPNGmasked) {
      // Switched on for the second read of the same file only, so that it yields the mask instead
      // of the colours.
      Unit1::LoadPNGmask = true;
      src.alpha = LoadAnyFile(found[1]);
      Unit1::LoadPNGmask = false;
    } else {
      src.alpha = opaque_like(src.colour);
    }
  } catch (...) {
    // An exception from the mask load skips the reset above; left on, the flag would affect later
    // loads.
    Unit1::LoadPNGmask = false;
    Unit1::MsgBoxStop(ert_text(6) + " " + found[failed], ert_text(5));
    return;
  }
  // The kernel returns silently on unequal sizes, so the user has to be told here.
  if (src.colour->Width != src.alpha->Width || src.colour->Height != src.alpha->Height) {
    Unit1::MsgBoxStop(gr2_text(26), gr_text(309));
    return;
  }

  // Placement on the picture, the view at the cursor, wrap-around and scrolling on.
  Unit11::pastemode = 1;
  Unit11::EditMode = false;
  Unit11::OldMode = Unit1::OldMode;
  Lg::fo(Unit11::r);
  Unit11::r = Lg::TBC();
  // The positioning window works on a copy; src.colour remains the source of the actual paste.
  Unit11::r->Assign(src.colour);
  Unit11::FC = Unit1::FC;
  Unit11::RFC = TColor(GetPalCol(Unit1::FC));
  Form11->prepare_positioning(Unit1::bm, canvas::pixel_of_centre(Unit1::cx), canvas::pixel_of_centre(Unit1::cy));
  Form11->Panel29->Color = Lg::flagon;
  Form11->Panel30->Color = Lg::flagon;
  const bool placed = Form11->ShowModal() == 1;
  // The copy is released before the answer is tested, so a cancel frees it too.
  Lg::fo(Unit11::r);
  if (!placed) return;
  const int px = Unit11::picx, py = Unit11::picy;

  AttachSamplesShowBvl(31, 32);
  const int loop = ShowBvl(gr2_text(27), gr_text(189), gr_text(190), gr_text(191));
  // A negative answer cancels; 1 turns wrap-around on, and the other answers paste without it.
  if (loop < 0) return;
  PrepareForceEff(gr_text(73), gr_text(74), gr_text(75), 0, 100, 0, true);
  // The answer is a transparency in percent, turned round into a strength: 30 gives k = 0.7, and
  // full alpha 255 then pastes as 178.
  const int transparency = GetForceEff();
  // A cancelled transparency question pastes at full strength.
  const long double k = transparency < 0 ? 1.0L : (100 - transparency) / 100.0L;

  const canvas::LongJob job(gr2_text(27));
  // Comes after the last question that can cancel and before the first change, so an abandoned
  // paste writes no undo step.
  WriteUndo();
  {
    // The lock lives to the end of this block and is released before RepaintImg runs.
    imaging::PictureLock lock;
    const core::Image32 colour = formats::image_of(*src.colour), alpha = formats::image_of(*src.alpha);
    const imaging::effects::Mode mode = imaging::current_mode();
    const int rows = colour.height;
    ZeroBMpointers();
    // The kernel works on this separate image; the bitmaps change only through write_frame.
    core::Image32 picture = imaging::read_frame(Unit1::bm, Unit1::bm256);
    if (two_eyes) {
      // Here cbm holds the other eye, not alpha, so it is pasted like a picture and both calls
      // pass no buffer.
      core::Image32 second = imaging::read_frame(Unit1::cbm, Unit1::cbm256);
      imaging::alpha::paste(picture, mode, colour, alpha, {px + z, py, loop == 1}, k, nullptr,
                            imaging::progress_strip(gr2_text(27), rows));
      imaging::alpha::paste(second, mode, colour, alpha, {px - z2, py, loop == 1}, k, nullptr,
                            imaging::progress_strip(gr2_text(27), rows));
      imaging::write_frame(Unit1::cbm, Unit1::cbm256, second);
    } else if (picture_only) {
      imaging::alpha::paste(picture, mode, colour, alpha, {px, py, loop == 1}, k, nullptr,
                            imaging::progress_strip(gr2_text(27), rows));
    } else {
      core::Image32 buffer = imaging::read_frame(Unit1::cbm, Unit1::cbm256);
      imaging::alpha::paste(picture, mode, colour, alpha, {px, py, loop == 1}, k, &buffer,
                            imaging::progress_strip(gr2_text(27), rows));
      imaging::write_frame(Unit1::cbm, Unit1::cbm256, buffer);
    }
    // All three kinds of paste change the picture, so this write is shared; cbm was written in its
    // own branch.
    imaging::write_frame(Unit1::bm, Unit1::bm256, picture);
    ZeroBMpointers();
    Unit1::oldtbi = nullptr;
  }
  Unit1::SkipAdapt = 0;
  RepaintImg();
}

void TForm1::LR5Click(TObject*) { LR4Click(Image2); }
void TForm1::PNG3Click(TObject*) { LR4Click(Image3); }
void TForm1::PNG2Click(TObject*) { LR4Click(Image1); }
void TForm1::LR6Click(TObject*) { LR4Click(Image4); }
void TForm1::PNG4Click(TObject*) { LR4Click(Image5); }

void TForm1::comapaste1Click(TObject*) {
  const bool three_d = N74->Checked;
  // A reference, so the assignment after the window stores the row in the global of the menu
  // shown; the flat and 3D menus remember their rows separately.
  int& row = three_d ? Unit1::cur3dapaste : Unit1::curapaste;
  Unit9::cursub = 0;
  Unit9::pushedlast = -1;
  Form9->Caption = gr2_text(27);
  Unit9::numer = three_d ? -5 : -4;
  Form9->MenuInit();
  Unit9::L.si = 0;
  Unit9::L.sp = row;
  Form9->MenuRepaint(Form9->Image1, Form9->Image2);
  if (Form9->ShowModal() != mrOk) return;
  const int chosen = Unit9::GetIndex();
  if (chosen < 0) return;
  // Stored before the paste starts, so the row is remembered even if the file dialog is then
  // cancelled.
  row = chosen;
  // The order must match the menu rows. The null entry stands for LR4, which is passed as itself
  // below: it equals none of the tagged images and so selects the L/R paste with the alpha buffer.
  TImage* const flat[4] = {Image2, nullptr, Image3, Image1};   // LR5, LR4, PNG3, PNG2
  TImage* const eyes[2] = {Image4, Image5};                    // LR6, PNG4
  if (three_d) {
    if (chosen < 2) LR4Click(eyes[chosen]);
  } else if (chosen < 4) {
    LR4Click(flat[chosen] ? static_cast<TObject*>(flat[chosen]) : LR4);
  }
}

void TForm1::N123Click(TObject*) { swap_picture_and_clipboard(false); }

void TForm1::N120Click(TObject*) {
  if (refused_in_eight_bit()) return;
  if (!buffer_fits(311)) return;
  int si = 0, sp = 0;   // opens on its first row: nothing remembers the row chosen last
  const int bg = canvas::choose_from_list(22, si, sp);
  // The row is cast straight to Background below, so the list and the enum must keep the same
  // order, Black = 0 to Grid = 4.
  if (bg < 0 || bg > 4) return;
  const canvas::LongJob job(gr_text(96));
  WriteUndo();
  ZeroBMpointers();
  core::Image32 picture = formats::image_of(*Unit1::bm);
  const core::Image32 alpha = formats::image_of(*Unit1::cbm);
  imaging::alpha::render(picture, alpha, imaging::alpha::Background(bg), std::uint32_t(Unit1::FC) & 0xFFFFFF,
                         std::uint32_t(Unit1::BC) & 0xFFFFFF, imaging::progress_strip(gr_text(96), picture.height));
  // No index plane is passed, as 8-bit mode was refused at the start.
  imaging::write_frame(Unit1::bm, nullptr, picture);
  ZeroBMpointers();
  Unit1::oldtbi = nullptr;
  RepaintImg();
}

void TForm1::N136Click(TObject*) {
  if (!Unit1::wascb || !Unit1::cbm) {
    Unit1::MsgBoxStop(gr_text(310), gr_text(311));
    return;
  }
  Lg::fo(Unit1::alphacomp);
  Unit1::alphacomp = Lg::TBC();
  // The copy must be taken before CopyToCB below refills the clipboard picture, or the alpha would
  // be lost.
  Unit1::alphacomp->Assign(Unit1::cbm);
  ResetSelBorders();
  CopyToCB();
  PrepareProgressBar(gr_text(670), 0, 100, 100);
}

void TForm1::N137Click(TObject*) {
  Lg::fo(Unit1::alphacomp);
  PrepareProgressBar(gr_text(671), 0, 100, 100);
}

void TForm1::N140Click(TObject*) {
  if (refused_in_eight_bit()) return;
  Unit1::istc = false;
  Unit1::TCV = 0;
  // Only 1 means a colour was read: -1 is a cancel and 0 a window closed without a usable pick.
  // Both leave before the undo step.
  if (GetColorFromPicXY(canvas::pixel_of_centre(Unit1::cx), canvas::pixel_of_centre(Unit1::cy), 1) != 1) return;
  // The mask compares whole values with colours of the form 0x00BBGGRR, so bits left in the top
  // byte would keep key from matching.
  const std::uint32_t key = std::uint32_t(Unit1::TCV) & 0xFFFFFF;
  const canvas::LongJob job(gr_text(676));
  WriteUndo();
  // The selection is saved because ResetSelBorders clears it for the copy; it is put back before
  // the repaint.
  const int sx = Unit1::SelX, sy = Unit1::SelY, sw = Unit1::SelW, sh = Unit1::SelH;
  ResetSelBorders();
  CopyToCB();
  ZeroBMpointers();
  const core::Image32 picture = formats::image_of(*Unit1::bm);
  // The mask replaces the contents of cbm; the picture is only read.
  imaging::write_frame(Unit1::cbm, nullptr, imaging::alpha::mask(picture, key, imaging::progress_strip(gr_text(676), picture.height)));
  ZeroBMpointers();
  Unit1::oldtbi = nullptr;
  Unit1::SelX = sx, Unit1::SelY = sy, Unit1::SelW = sw, Unit1::SelH = sh;
  RepaintImg();
}
