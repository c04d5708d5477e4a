// The Fonts menu of the main window: open, close and browse the MLF font, unpack and pack letter
// files, copy, process and delete them, the font creator, and the desktop's font smoothing.
#include "text/font_commands.h"

#include <array>
#include <optional>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/controls/list_choice.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/base/file_replace.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "text/form11.h"
#include "text/form25.h"
#include "text/form26.h"
#include "text/letter_files.h"
#include "text/mlfont.h"
#include "ui/form12.h"
#include "ui/form7.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace Unit1 {
// The path of the font opened by N59Click, stored only once loading has succeeded.
AnsiString mlfloaded;
int dupsi = 0, dupsp = 0;
}  // namespace Unit1

namespace text {
// Gives nothing for a missing or unreadable file, so callers can treat both as an absent letter.
// Only pure black counts as ink; a dark grey pixel is paper. The ink is stored row by row, so
// pixel x, y is at y * width + x.
std::optional<Letter> read_letter(const AnsiString& path) {
  if (!FileExists(path)) return std::nullopt;
  TBitmap b;
  try {
    b.LoadFromFile(path);
  } catch (const Exception&) {
    return std::nullopt;
  }
  Letter l{int(b.Width), int(b.Height), {}};
  l.ink.resize(std::size_t(l.width) * std::size_t(l.height));
  for (int y = 0; y < l.height; ++y)
    for (int x = 0; x < l.width; ++x) l.ink[std::size_t(y) * std::size_t(l.width) + std::size_t(x)] = b.pixel_color(x, y) == 0;
  return l;
}

// Writes ink as black and the rest as white, the form read_letter turns back into the same letter.
// A failed save returns false and puts the reason in why, if the caller passed one.
bool write_letter(const AnsiString& path, const Letter& l, std::string* why) {
  TBitmap b;
  b.PixelFormat = pf32bit;
  b.SetSize(l.width, l.height);
  for (int y = 0; y < l.height; ++y)
    for (int x = 0; x < l.width; ++x) b.row32(y)[x] = l.at(x, y) ? 0u : 0xFFFFFFu;
  try {
    b.SaveToFile(path);
  } catch (const Exception& e) {
    if (why) *why = e.Reason;
    return false;
  }
  return true;
}

// The folder must end in its separator, as ExtractFilePath returns it. Code 65 gives "65.bmp" in
// that folder.
AnsiString letter_path(const AnsiString& folder, int code) { return folder + IntToStr(code) + ".bmp"; }
}  // namespace text

namespace {
AnsiString gr(int id) { return ui::gr_text(id); }

// On cancel it returns false and leaves name untouched.
bool ask_open(TForm1* f, const AnsiString& filter, const AnsiString& title, AnsiString& name) {
  f->OpenDialog1->Filter = filter;
  f->OpenDialog1->Title = title;
  Unit1::ld = true;
  if (!f->OpenDialog1->Execute()) return false;
  name = f->OpenDialog1->FileName;
  return true;
}

// The text tool starts again from the font's defaults: the whole text Tahoma 8, no style.
void reset_text_tool(const char* size_caption) {
  Form11->Label3->Caption = size_caption;
  TRichEdit* re = Form11->RichEdit1;
  // SelAttributes act on the selection, so everything must be selected before size, name and style
  // are set.
  re->SelectAll();
  re->SelAttributes->Size = 8;
  re->SelAttributes->Name = "Tahoma";
  re->SelAttributes->Charset = DEFAULT_CHARSET;
  re->SelAttributes->Style = TFontStyles();
}

void finished(TForm1* f) {
  f->PrepareProgressBar(gr(313), 0, 255, 255);
}
}  // namespace

void TForm1::N59Click(TObject*) {
  AnsiString name;
  if (!ask_open(this, "MLF|*.MLF", "<= MLF", name)) return;
  mlfont::LoadMLF(name);
  // LoadMLF's outcome is read from FontLoaded. The stored name and the text tool change only after
  // this test.
  if (!mlfont::FontLoaded) {
    Unit1::MsgBoxStop(gr(293), gr(292));
    return;
  }
  Unit1::mlfloaded = name;
  reset_text_tool("1");
  Form11->Label8->Caption = IntToStr(mlfont::GetHorInt());
  Unit1::MsgBox(gr(295), gr(294));
}

void TForm1::N60Click(TObject*) {
  if (!mlfont::FontLoaded) {
    Unit1::MsgBoxStop(gr(308), gr(309));
    return;
  }
  mlfont::UnloadMLF();
  // Back to "8", which matches the Tahoma 8 set in the text field; a loaded MLF font starts at "1"
  // instead.
  reset_text_tool("8");
}

// Shows the loaded font in Form26 and, on OK, takes the picture made there as the new clipboard
// picture, both in cbm and on the system clipboard. The colours come from the palette in OldMode
// and from the two colour shapes otherwise.
void TForm1::N62Click(TObject*) {
  if (!mlfont::FontLoaded) {
    Unit1::MsgBoxStop(gr(308), gr(309));
    return;
  }
  if (Unit1::OldMode) {
    Unit26::FC = Unit1::FC;
    Unit26::BC = Unit1::BC;
    Unit26::RFC = TColor(GetPalCol(Unit1::FC));
    Unit26::RBC = TColor(GetPalCol(Unit1::BC));
  } else {
    Unit26::FC = 0;
    Unit26::BC = 0x0000FF;
    Unit26::RFC = Shape2->Brush->Color;
    Unit26::RBC = Shape3->Brush->Color;
  }
  Unit26::cursym = 256;
  if (Form26->ShowModal() == mrOk) {
    if (Unit1::wascb) {
      Lg::fo(Unit1::cbm);
      Lg::fo(Unit1::cbm256);
    }
    Unit1::cbm = Lg::TBC();
    // The form's picture has to be taken over here, because its bitmaps are emptied at the end of
    // this method.
    Unit1::cbm->Assign(Form26->Image1->Picture->Bitmap);
    Clipboard()->Assign(Unit1::cbm);
    Unit1::wascb = true;
    if (Unit1::OldMode) {
      Unit1::cbm256 = Lg::TBC();
      Unit1::cbm256->Assign(Form26->Image2->Picture->Bitmap);
    }
  }
  // Runs after a cancel too, so the form does not hold on to its bitmaps while closed.
  Form26->Image1->Picture->Bitmap->SetSize(0, 0);
  Form26->Image2->Picture->Bitmap->SetSize(0, 0);
}

// Writes each character of the chosen font as a bitmap named by its code, into the font file's own
// folder, where N64Click can pack them again.
void TForm1::N63Click(TObject*) {
  AnsiString name;
  if (!ask_open(this, "MLF|*.MLF", "MLF => BMPs", name)) return;
  mlfont::LoadMLF(name);
  if (!mlfont::FontLoaded) {   // said, not silently skipped
    Unit1::MsgBoxStop(gr(293), gr(292));
    return;
  }
  const AnsiString folder = ExtractFilePath(name);
  PrepareProgressBar(gr(299), 0, 255, 0);
  const int h = mlfont::Gheight();
  for (int code = 0; code <= 255; ++code) {
    const AnsiString ch(static_cast<char>(code));
    // A character the font lacks gets width 0 and therefore no file.
    const int w = mlfont::ffp[std::size_t(code)] ? mlfont::Glen(ch, false, false, 1, 0) : 0;
    if (w > 0 && h > 0) {
      TBitmap b;
      b.PixelFormat = pf32bit;
      b.SetSize(w, h);
      // The ground must be white before printing: read_letter takes any pixel of value 0 for ink.
      for (int y = 0; y < h; ++y) std::fill_n(b.row32(y), w, 0xFFFFFFu);
      mlfont::Print2G(&b, ch, 0, 0, false, 0, 0, 1, false, clBlack);
      // Mended: a letter that could not be written ended under "Finished" without a word.
      try {
        b.SaveToFile(text::letter_path(folder, code));
      } catch (const Exception& e) {
        canvas::report_write_failure(text::letter_path(folder, code), e.Reason);
        return;
      }
    }
    SetProgressBar(code);
  }
  finished(this);
}

// Packs the letter files of a folder into one font: it reads the letters, turns them into a source
// text with pack_source, saves that as a temporary file beside the target and lets Form25 build
// the font. The extra width is asked for first, because it decides what becomes of letter 0.
void TForm1::N64Click(TObject*) {
  AnsiString any;
  if (!ask_open(this, "BMP|*.BMP", "BMPs", any)) return;
  const AnsiString folder = ExtractFilePath(any);
  TSaveDialog* d = save_dialog("MLF|*.MLF", "BMPs => MLF");
  Unit1::ld = true;
  if (!d->Execute()) return;
  AnsiString target = d->FileName;
  if (ExtractFileExt(target).UpperCase() != ".MLF") target += ".mlf";
  int e = 0;
  // A 0.bmp exactly 16 wide is taken to hold the extra width, which then presets the question.
  // Otherwise the preset is 0.
  if (const auto zero = text::read_letter(text::letter_path(folder, 0)); zero && zero->width == 16)
    e = text::extra_width_of(*zero);
  PrepareForceEff(gr(73), gr(297), gr(315), 0, 65535, e, false);
  Form7->Panel1->Caption = gr(316);
  const int v = GetForceEff();
  // The caption is put back before the answer is looked at, so it is restored on cancel as well.
  Form7->Panel1->Caption = gr(16);
  // A negative answer does not stop the packing. It means that 0.bmp is read as an ordinary letter
  // and is not rewritten; with a value given, slot 0 stays empty and e is passed on instead.
  const bool skipped = v < 0;
  if (!skipped) e = v;
  std::array<std::optional<text::Letter>, 256> letters;
  PrepareProgressBar(gr(301), 0, 255, 0);
  for (int code = 0; code <= 255; ++code) {
    if (code > 0 || skipped) letters[std::size_t(code)] = text::read_letter(text::letter_path(folder, code));
    SetProgressBar(code);
  }
  PrepareProgressBar(gr(284), 0, 255, 0);
  const std::string source = text::pack_source(letters, skipped, e);
  // The closing letter takes its height from the first letter found, or 0 if there is none.
  int h = 0;
  for (const auto& l : letters)
    if (l) {
      h = l->height;
      break;
    }
  bool ok = true;
  const AnsiString source_path = ExtractFilePath(target) + "~~~~~.tmp";
  ok = platform::replace_file(source_path.ToUtf8(), source);
  std::string why;
  if (!skipped && !text::write_letter(text::letter_path(folder, 0), text::closing_letter(e, h), &why))
    canvas::report_write_failure(text::letter_path(folder, 0), why);   // the font is packed all the same
  PrepareProgressBar(gr(314), 0, 255, 128);
  try {
    // Sends a failed write of the source down the same path as a failed build: the temporary file
    // is removed and one message shown.
    if (!ok) throw EInOutError(source_path);
    Form25->ReCreator(target);
  } catch (const Exception&) {
    if (FileExists(source_path)) DeleteFile(source_path);
    Unit1::MsgBoxStop(target, gr(292));
    return;
  }
  finished(this);
}

// Copies letter files onto other codes in the same folder, following the pairs that belong to the
// chosen list item. Missing sources are passed over, but the first read or write failure ends the
// run; copies made before it stay.
void TForm1::N99Click(TObject*) {
  AnsiString any;
  if (!ask_open(this, "BMP|*.BMP", gr(491), any)) return;
  const int item = canvas::choose_from_list(-10, Unit1::dupsi, Unit1::dupsp);
  if (item < 0) return;
  const AnsiString folder = ExtractFilePath(any);
  // The pairs run in order, so a source that an earlier pair has overwritten is copied in its new
  // form.
  for (const auto& [from, to] : text::copy_pairs(item)) {
    const AnsiString src = text::letter_path(folder, from);
    if (!FileExists(src)) continue;
    std::string bytes, why;
    if (!platform::read_whole_file(src.ToUtf8(), bytes, &why)) {
      canvas::report_read_failure(src, why);
      return;
    }
    const AnsiString target = text::letter_path(folder, to);
    // Mended: a copy that failed half-way left a damaged letter file without a word.
    if (!platform::replace_file(target.ToUtf8(), bytes, &why)) {
      canvas::report_write_failure(target, why);
      return;
    }
  }
  finished(this);
}

// Applies one operation to the letters 1 to 255 and writes them back over their own files. The
// operation, its direction and its strength are all settled before the first file is touched.
void TForm1::BMP6Click(TObject*) {
  AnsiString any;
  if (!ask_open(this, "BMP|*.BMP", gr(491), any)) return;
  static int psi = 0, psp = 0, dsi = 0, dsp = 0;
  const int op = canvas::choose_from_list(16, psi, psp);
  if (op < 0) return;
  int direction = 0;
  if (op >= 8 && op <= 11) {
    // Operations 8 and 9 share list 17, while 10 gets list 18 and 11 gets list 19.
    direction = canvas::choose_from_list(op <= 9 ? 17 : op - 8 + 16, dsi, dsp);
    if (direction < 0) return;
  }
  int v = 0;
  // Operation 10 takes no strength, so v stays 0 and no slider appears.
  if (op != 10) {
    struct Slider { int a, b, min, max; };
    const Slider s = op <= 7 ? Slider{493, 494, 1, 100} : op == 8 ? Slider{495, 497, 2, 100}
                   : op == 9 ? Slider{496, 497, 2, 100} : Slider{499, 500, 1, 100};
    PrepareForceEff(gr(492), gr(s.a), gr(s.b), s.min, s.max, s.min, false);
    v = GetForceEff();
    // Every minimum is at least 1, so this also catches the negative answer of a cancel.
    if (v < s.min) return;
  }
  const AnsiString folder = ExtractFilePath(any);
  PrepareProgressBar(gr(492), 0, 255, 0);
  // Starts at 1 because N64Click keeps the extra width in letter 0, and processing its pixels
  // would change that number.
  for (int code = 1; code <= 255; ++code) {
    const AnsiString path = text::letter_path(folder, code);
    std::string why;
    if (const auto l = text::read_letter(path))
      if (const auto out = text::process_letter(*l, op, direction, v, [](int n) { return Random(n); }))
        if (!text::write_letter(path, *out, &why)) {   // mended: said, not passed over under "Finished"
          canvas::report_write_failure(path, why);
          return;
        }
    SetProgressBar(code);
  }
  finished(this);
}

void TForm1::BMP3Click(TObject*) {
  AnsiString any;
  if (!ask_open(this, "BMP|*.BMP", gr(302), any)) return;
  // Mended: frame sequences use the same names, and the 256 files went without a question: ask
  // once before anything goes.
  if (Unit1::MsgBoxYesNo(gr(312) + "?", gr(302)) != 6) return;
  const AnsiString folder = ExtractFilePath(any);
  PrepareProgressBar(gr(300), 0, 255, 0);
  // Goes by name alone, so just 0.bmp to 255.bmp are removed, whichever file was picked in the
  // dialog.
  for (int code = 0; code <= 255; ++code) {
    const AnsiString path = text::letter_path(folder, code);
    if (FileExists(path)) DeleteFile(path);
    SetProgressBar(code);
  }
  finished(this);
}

void TForm1::TFMLF1Click(TObject*) { Form25->ShowModal(); }

bool TForm1::GetFontSmoothing() { return platform::desktop_font_smoothing(); }

// Returns the stored value, whereas GetFontSmoothing asks the desktop anew on each call.
bool TForm1::GetFontSmoothingOld() { return Unit1::fontsmooth; }
