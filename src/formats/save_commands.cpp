// src/formats/save_commands.cpp: the save chooser and the save commands of the File menu
// (8-bit and 32-bit BMP, JPEG, ICO, PNG, WBMP).
#include <optional>
#include <string>
#include <vector>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "formats/bitmap_image.h"
#include "formats/codecs/bmp8.h"
#include "formats/codecs/ico.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/codecs/png_codec.h"
#include "formats/codecs/wbmp.h"
#include "formats/tool_hooks.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/keyboard.h"
#include "ui/form12.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/lg_menu.h"
#include "ui/unit9.h"

namespace {

// Messages of our own, where the tables have none: Russian or English by the current language.
AnsiString own_text(const AnsiString& ru, const AnsiString& en) { return Lg::CurLang == 0 ? ru : en; }

// The extension ext (".bmp") is appended unless the name already ends in it, in any case.
AnsiString with_extension(const AnsiString& name, const char* ext) {
  // The name's extension is compared in upper case: photo.BMP stays as it is, while photo.png
  // saved as .bmp becomes photo.png.bmp. The cast matters because toupper is undefined for
  // negative char values.
  std::string upper_ext = ext;
  for (char& c : upper_ext) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (formats::upper_extension(name.str()) == upper_ext) return name;
  return name + ext;
}


// Writes the bytes; false (after the message) when the file could not be created or written.
bool write_or_report(const AnsiString& name, const std::vector<std::uint8_t>& bytes) {
  std::string why;
  if (formats::write_file(name.ToUtf8(), bytes, &why)) return true;
  canvas::report_write_failure(name, why);
  return false;
}

// Writes what a codec made; a codec that gave up counts as a failed write.
bool write_encoded(const AnsiString& name, const formats::Encoded& e) {
  if (e.ok()) return write_or_report(name, e.bytes);
  // The codec left no system reason to show, so the message carries the name alone.
  TForm1::report_write_failure(name);
  return false;
}

// The progress strip follows a codec over 0..top, captioned with text id caption.
formats::ProgressFn rows_progress(TForm1* form, int caption, int top) {
  // The strip is made ready as soon as this function is called, before the codec starts, not at
  // the first report. The returned function keeps the bare form pointer, so the form must outlive
  // the encoding.
  form->PrepareProgressBar(ui::gr_text(caption), 0, top, 0);
  // The codec's own total is ignored and its count is capped: with top 99, a report of 100 shows
  // 99.
  return [form, top](std::int64_t done, std::int64_t) { form->SetProgressBar(int(std::min<std::int64_t>(done, top))); };
}

}  // namespace

// Gives false only when the dialog is cancelled, and name is then left untouched. With preset and
// a name waiting in preopnfil, no dialog is shown at all; both ways pass through with_extension.
bool TForm1::ask_save_name(const AnsiString& filter, const AnsiString& title, const char* ext, bool preset,
                           AnsiString& name) {
  TSaveDialog* d = save_dialog(filter, title);
  if (preset && Unit1::preopn) {
    d->FileName = Unit1::preopnfil;   // batch saves keep preopn set for their next frame
  } else {
    Unit1::ld = true;
    if (!d->Execute()) return false;
  }
  name = with_extension(d->FileName, ext);
  return true;
}

// Callers come here only after a successful write, so a failed save leaves the earlier name in the
// title. Clipboard and icon saves do not call it.
void TForm1::name_saved_file(const AnsiString& name) {
  Unit1::curopndfile = name;
  ShowTitla();
}

// ---- the chooser

namespace {
// The chooser's rows and their commands in each mode.
void run_row(TForm1* f, int row) {
  // The same command has a different row in each mode: from JPEG on, the 8-bit rows are three
  // higher (JPEG 3 and 6, PNG 11 and 14). A row added to one list shifts all those after it, so
  // the numbers must stay in step with the chooser's.
  if (!Unit1::OldMode) {
    switch (row) {
      case 0: f->BMP241Click(f); return;
      case 1: f->ClipboardBMP241Click(f); return;
      case 2: f->SaveToICO24bpp(); return;
      case 3: f->JPG1Click(f); return;
      case 4: f->MPO1Click(f); return;
      case 5: f->JPS2Click(f); return;
      case 6: f->BMP4Click(f); return;
      case 7: f->JPGLR1Click(f); return;
      case 8: formats::tool_hooks::save_palette(*f, f); return;
      case 9: f->HTM1Click(f); return;
      case 10: f->WBMP2Click(f); return;
      case 11: f->PNG1Click(f); return;
      default: return;
    }
  }
  switch (row) {
    case 0: f->BMP2Click(f); return;
    case 1: f->GIF2Click(f); return;
    case 2: f->save_gif_frame(); return;
    case 3: f->SaveToICO8bpp(); return;
    case 4: f->BMP241Click(f); return;
    case 5: f->ClipboardBMP241Click(f); return;
    case 6: f->JPG1Click(f); return;
    case 7: f->MPO1Click(f); return;
    case 8: f->JPS2Click(f); return;
    case 9: f->BMP4Click(f); return;
    case 10: f->JPGLR1Click(f); return;
    case 11: formats::tool_hooks::save_palette(*f, f); return;
    case 12: f->HTM1Click(f); return;
    case 13: f->WBMP2Click(f); return;
    case 14: f->PNG1Click(f); return;
    default: return;
  }
}
}  // namespace

void TForm1::N66Click(TObject*) {
  const bool eight = Unit1::OldMode;
  const int row = choose_format(eight ? 12 : 11, eight ? 3 : 2);
  // A negative row means nothing was chosen, and no command runs.
  if (row >= 0) run_row(this, row);
}

// ---- BMP

void TForm1::BMP2Click(TObject*) {
  // The command works on the index plane in bm256 and on Palette, so outside 8-bit mode it does
  // nothing.
  if (!Unit1::OldMode) return;
  AnsiString name;
  if (!ask_save_name("BMP|*.bmp", "BMP 8bpp =>", ".bmp", false, name)) return;
  const formats::IndexImage plane = formats::index_image_of(*Unit1::bm256);
  const int h = plane.height;
  const std::vector<std::uint8_t> bytes =
      formats::write_bmp8(plane, Unit1::Palette, rows_progress(this, 231, std::max(0, h - 1)));
  // Mended: the title names the file only once it has been written.
  if (write_or_report(name, bytes)) name_saved_file(name);
}

namespace {
// Saves a working bitmap in its own 32-bit form; false after the message on failure.
bool save_bitmap(const TBitmap* b, const AnsiString& name) {
  // The exception is turned into a result here, so that callers can decide about the title without
  // a handler of their own.
  try {
    b->SaveToFile(name);
    return true;
  } catch (const Exception& e) {
    canvas::report_write_failure(name, e.Reason);
    return false;
  }
}
}  // namespace

void TForm1::BMP241Click(TObject*) {
  AnsiString name;
  if (!ask_save_name("BMP|*.bmp", "BMP24 =>", ".bmp", true, name)) return;
  if (save_bitmap(Unit1::bm, name)) name_saved_file(name);
}

void TForm1::ClipboardBMP241Click(TObject*) {
  if (!Unit1::wascb) {
    Unit1::MsgBoxStop(ui::ert_text(7), ui::ert_text(5));
    return;
  }
  AnsiString name;
  if (!ask_save_name("BMP|*.bmp", "MLN Clipboard -> BMP24 =>", ".bmp", false, name)) return;
  // The result can be dropped because save_bitmap has already reported a failure, and the title
  // goes on naming the open picture's file.
  save_bitmap(Unit1::cbm, name);
}

// ---- JPEG

int TForm1::ask_jpeg_quality() {
  // The key that closed the file dialog must not reach the quality dialog.
  platform::wait_keys_released({VK_ESCAPE, VK_RETURN});
  PrepareForceEff(ui::gr_text(73), ui::gr_text(94), ui::gr_text(95), 0, 100, 100, true);
  const int quality = GetForceEff();
  // Every negative answer becomes -1, which JPG1Click takes as a cancelled save; 0 is a valid
  // quality.
  return quality < 0 ? -1 : quality;
}

void TForm1::JPG1Click(TObject*) {
  // A picture one row high is turned away before any dialog opens.
  if (Unit1::bm->Height == 1) {
    Unit1::MsgBoxStop(ui::gr_text(427), ui::ert_text(5));
    return;
  }
  AnsiString name;
  if (!ask_save_name("JPG|*.jpg", "JPG24 =>", ".jpg", true, name)) return;
  // The encoder works from this copy, taken before the quality dialog opens.
  const formats::Image32 copy = formats::image_of(*Unit1::bm);
  // With preopn set the quality is 100 and no question is asked, so a batch save runs without
  // stopping.
  const int quality = Unit1::preopn ? 100 : ask_jpeg_quality();
  if (quality < 0) return;
  const formats::Encoded jpg = formats::write_jpeg(copy, quality);
  if (write_encoded(name, jpg)) name_saved_file(name);
}

// ---- ICO

namespace {
// An icon side is one byte of its entry: larger pictures are refused with the message.
bool icon_size_fits() {
  // Both limits are inclusive: a side of exactly kIcoMaxSide still fits.
  if (Unit1::bm->Width <= formats::kIcoMaxSide && Unit1::bm->Height <= formats::kIcoMaxSide) return true;
  Unit1::MsgBoxStop(ui::gr_text(375), ui::gr_text(374));
  return false;
}
}  // namespace

// The two optionals keep three answers apart: an empty outer one is a cancelled pick, an empty
// inner one is a picture without transparency, and a filled one is the chosen value. Testing only
// the outer one says nothing about whether a value was picked.
std::optional<std::optional<int>> TForm1::ask_transparent_value() {
  Unit1::TCV = 0;
  const int r = GetColorFromPicXY(0, 0, 1);
  if (r < 0) return std::nullopt;
  if (r == 0) return std::optional<std::optional<int>>(std::in_place);   // built in place: copying an empty one makes GCC 12 warn falsely
  return std::optional<int>(Unit1::TCV);
}

// The meaning of transparent follows bits: a palette index for 8, a colour for 24. The result
// tells only whether the file was written; a refusal, a cancelled dialog and a failed write all
// give false.
bool TForm1::save_icon(int bits, std::optional<int> transparent) {
  const int h = Unit1::bm->Height;
  if (!icon_size_fits()) return false;
  // An icon's masked pixels are combined with the screen by XOR, and only black leaves the screen
  // unchanged. The palette therefore needs a black entry, which is checked before the user is
  // asked for a name.
  if (bits == 8 && transparent) {
    bool black = false;
    for (int i = 0; i < 256 && !black; ++i)
      black = Unit1::Palette[std::size_t(i) * 3] == 0 && Unit1::Palette[std::size_t(i) * 3 + 1] == 0 &&
              Unit1::Palette[std::size_t(i) * 3 + 2] == 0;
    if (!black) {
      Unit1::MsgBoxStop(ui::gr_text(377), ui::gr_text(374));
      return false;
    }
  }
  AnsiString name;
  if (!ask_save_name("ICO|*.ico", "ICO =>", ".ico", false, name)) return false;
  formats::Encoded ico;
  if (bits == 8) {
    std::optional<std::uint8_t> key;
    if (transparent) key = std::uint8_t(*transparent);
    // The top is 2 * h - 2, so an icon 32 rows high runs the strip over 0..62.
    ico = formats::write_ico8(formats::index_image_of(*Unit1::bm256), Unit1::Palette, key,
                              rows_progress(this, 376, std::max(0, 2 * h - 2)));
  } else {
    std::optional<std::uint32_t> key;
    // The mask keeps the 24 colour bits and drops the top byte.
    if (transparent) key = std::uint32_t(*transparent) & 0xFFFFFFu;
    ico = formats::write_ico24(formats::image_of(*Unit1::bm), key, rows_progress(this, 396, std::max(0, 2 * h - 2)));
  }
  return write_encoded(name, ico);
}

void TForm1::save_icon_asking(int bits) {
  // save_icon tests the size again, but testing it here spares the user picking a colour for a
  // picture that would be refused.
  if (!icon_size_fits()) return;
  const std::optional<std::optional<int>> key = ask_transparent_value();
  // A filled outer optional may still hold an empty inner one, which saves the icon without a
  // transparent value.
  if (key) save_icon(bits, *key);
}

void TForm1::SaveToICO8bpp() {
  if (Unit1::OldMode) save_icon_asking(8);
}

void TForm1::SaveToICO24bpp() { save_icon_asking(24); }

void TForm1::ICO1Click(TObject*) {
  if (Unit1::OldMode)
    SaveToICO8bpp();
  else
    SaveToICO24bpp();
}

// ---- PNG

bool TForm1::SavePNG(const AnsiString& fnaa, int tran, int tranc) {
  formats::Image32 img = formats::image_of(*Unit1::bm);
  const int h = img.height;
  // A tran of 1 makes alpha from the single value tranc, 2 takes it from the grey of the clipboard
  // picture, and anything else adds none. Only mode 1 reads tranc.
  if (tran == 1) {
    if (Unit1::OldMode) {
      const formats::IndexImage plane = formats::index_image_of(*Unit1::bm256);
      // In 8-bit mode tranc is a palette index and is matched against the plane, not against
      // colours, so another entry of the same colour stays opaque.
      img.alpha = formats::alpha_from_key(std::span<const std::uint8_t>(plane.pixels), std::uint8_t(tranc));
    } else {
      img.alpha = formats::alpha_from_key(std::span<const std::uint32_t>(img.pixels), std::uint32_t(tranc) & 0xFFFFFFu);
    }
  } else if (tran == 2) {
    // The clipboard picture must exist and match the main one in size; PNG1Click checks both
    // before it asks for this mode.
    img.alpha = formats::alpha_from_grey(formats::image_of(*Unit1::cbm));
  }
  formats::ProgressFn progress;
  // Without alpha the function stays empty, and the strip is neither prepared nor moved.
  if (tran != 0) progress = rows_progress(this, 526, h);
  const formats::Encoded png = formats::write_png(img, -1, progress);
  if (progress) SetProgressBar(h);
  return write_encoded(fnaa, png);
}

void TForm1::PNG1Click(TObject*) {
  // The name is asked for first and the kind of PNG second, so cancelling the menu or a later step
  // drops the name and writes nothing.
  AnsiString name;
  if (!ask_save_name("PNG|*.png", "PNG =>", ".png", false, name)) return;
  Unit9::cursub = 0;
  Unit9::pushedlast = -1;
  Form9->Caption = Lg::Menu(0, -2, 20);
  // The number matches the menu whose caption was just fetched; change both together.
  Unit9::numer = 20;
  Form9->MenuInit();
  Form9->MenuRepaint(Form9->Image1, Form9->Image2);
  Unit1::ld = true;
  if (Form9->ShowModal() != mrOk) return;
  bool written = false;
  switch (Unit9::GetIndex()) {
    case 0: written = SavePNG(name, 0, 0); break;
    case 2:
      if (!Unit1::wascb || !Unit1::cbm) {
        Unit1::MsgBoxStop(ui::gr_text(310), ui::gr_text(311));
        return;
      }
      // Each side is compared, not the area: a 100 by 80 mask is refused for an 80 by 100 picture.
      if (Unit1::cbm->Width != Unit1::bm->Width || Unit1::cbm->Height != Unit1::bm->Height) {
        Unit1::MsgBoxStop(ui::gr_text(387), ui::gr_text(309));
        return;
      }
      written = SavePNG(name, 2, 0);
      break;
    case 1: {
      const std::optional<std::optional<int>> key = ask_transparent_value();
      if (!key) return;
      // When no transparent value was picked, the picture is saved as in case 0, without alpha.
      written = *key ? SavePNG(name, 1, **key) : SavePNG(name, 0, 0);
      break;
    }
    default: return;
  }
  // Refusals and cancelled picks have returned by now, so false here means the write failed and
  // was reported.
  if (written) name_saved_file(name);
}

// ---- WBMP

bool TForm1::SaveWBMP(const AnsiString& s) {
  const formats::Image32 img = formats::image_of(*Unit1::bm);
  const formats::Encoded wbmp = formats::write_wbmp(img, rows_progress(this, 522, img.height));
  SetProgressBar(img.height);
  // The size is judged by the writer itself, so this test follows the encoding. It must come
  // before write_encoded, which would report the refusal as an ordinary write failure.
  if (wbmp.error == formats::CodecError::GiantSize) {
    // Mended: a side its two-byte size field cannot hold is refused instead of written wrong.
    Unit1::MsgBoxStop(own_text("WBMP-файл не может хранить картинку шире или выше 16383 точек!"_a,
                               "A WBMP file cannot hold a picture wider or taller than 16383 pixels!"_a),
                      ui::gr_text(374));
    return false;
  }
  return write_encoded(s, wbmp);
}

void TForm1::WBMP2Click(TObject*) {
  AnsiString name;
  if (!ask_save_name("WBMP|*.wbmp", "WBMP =>", ".wbmp", false, name)) return;
  if (SaveWBMP(name)) name_saved_file(name);
}
