// TForm11: measuring and rendering the text into bitmaps, the MLF preview and the confirm step.
#include <algorithm>
#include <vector>

#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/image.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "text/form11.h"
#include "text/mlfont.h"
#include "text/text_entry_rules.h"
#include "text/unit11.h"
#include "ui/lg_helpers.h"

namespace {
constexpr TColor kGreen = RGB(0, 128, 0);

// Lets pending messages run so the edit can take in new colours before it is rendered; event
// handlers may run inside this call.
void pump() {
  if (Application) Application->ProcessMessages();
}

// The captions are the store of the MLF numbers: Label3 the scale, Label8 the glyph gap, Label9
// the line gap.
int number_of(const TLabel* l) { return StrToInt(l->Caption); }

// The lines of the edit, each followed by CR, as the MLF renderer draws them.
AnsiString joined_lines(TRichEdit* re) {
  AnsiString s;
  const int n = re->Lines->Count;
  for (int i = 0; i < n; ++i) {
    s += re->Lines->Strings[i];
    s += '\r';
  }
  return s;
}

// Remembers the selection and the colours and gives them back, whatever happens between.
class SelectionKeeper {
public:
  explicit SelectionKeeper(TRichEdit* re) : m_re(re), m_start(re->SelStart), m_length(re->SelLength) {}
  // Only the selection is stored; the colours go back to fixed black on white. SelectAll comes
  // first because it changes the selection, and SelStart precedes SelLength because setting the
  // start collapses the selection.
  ~SelectionKeeper() {
    m_re->SelectAll();
    m_re->SelAttributes->Color = clBlack;
    m_re->Color = clWhite;
    m_re->SelStart = m_start;
    m_re->SelLength = m_length;
  }
  SelectionKeeper(const SelectionKeeper&) = delete;
  SelectionKeeper& operator=(const SelectionKeeper&) = delete;

private:
  TRichEdit* m_re;
  int m_start, m_length;
};
}  // namespace

// The background must differ from the text to serve as a key: pure white text gets green, every
// other colour gets white. The mask drops the top byte before comparing.
TColor TForm11::key_background(TColor text) { return (text & 0xFFFFFF) == clWhite ? kGreen : clWhite; }

// Returns a new bitmap that the caller owns and frees with Lg::fo. Negative sizes become 0, which
// leaves no row to fill.
TBitmap* TForm11::CreateEmptyBmp(TColor myColor, int Width, int Height) {
  TBitmap* b = Lg::TBC();
  b->SetSize(std::max(0, Width), std::max(0, Height));
  const std::uint32_t v = platform::pixel_of(myColor & 0xFFFFFF);
  for (int y = 0; y < b->Height; ++y) std::fill_n(b->row32(y), int(b->Width), v);
  b->changed();
  return b;
}

// ABitmap must already have its final size. With an MLF font loaded the glyphs take the colour of
// the current selection, so callers select all and set the colour first; otherwise the edit
// renders itself and its result is returned.
int TForm11::RTFToBitmap3(TRichEdit* ARichEdit, TBitmap* ABitmap) {
  if (mlfont::FontLoaded) {
    const AnsiString all = joined_lines(ARichEdit);
    const std::uint32_t back = platform::pixel_of(TColor(ARichEdit->Color) & 0xFFFFFF);
    for (int y = 0; y < ABitmap->Height; ++y) std::fill_n(ABitmap->row32(y), int(ABitmap->Width), back);
    mlfont::Print2G(ABitmap, all, 0, 0, bold_on(), number_of(Label8), number_of(Label9), number_of(Label3), true,
                    ARichEdit->SelAttributes->Color);
    ABitmap->changed();
    return 0;
  }
  // The desktop's font smoothing is left alone: the edit renders without anti-aliasing itself.
  return ARichEdit->RenderToBitmap(ABitmap);
}

int TForm11::GetReqWidth(TRichEdit* RE, int StartPos, int EndPos) {
  const text::ReqRange r = text::req_range(RE->GetTextLen(), StartPos, EndPos);
  int widest = 0;
  // PosFromChar gives a character's left edge, so the loop goes one past the end to catch the last
  // one's right edge: a text of length 3 has the range 0..2 and is read at 0..3.
  for (int i = r.start; i <= r.end + 1; ++i) widest = std::max(widest, RE->PosFromChar(i).x);
  const int x0 = RE->PosFromChar(0).x;
  // A scrolled edit reports shifted positions: with x0 = -40 and a widest of 160 the width is 200.
  if (x0 < 0) widest += -x0;
  return widest;
}

// Sets tew and teh, from which r, abmp and abmp256 are created, so it has to run before
// CreateEmptyBmp.
void TForm11::RecountSize() {
  if (mlfont::FontLoaded) {
    RenderMLF();   // measures the text as it is now
    Unit11::tew = Image22->Picture->Bitmap->Width;
    return;
  }
  const int ss = RichEdit1->SelStart, sl = RichEdit1->SelLength;
  Unit11::tew = GetReqWidth(RichEdit1, 0, RichEdit1->GetTextLen());
  Unit11::teh = RichEdit1->ContentHeight();
  RichEdit1->SelStart = ss;
  RichEdit1->SelLength = sl;
}

void TForm11::RichEdit1ResizeRequest(TObject*, TRect& Rect) { Unit11::teh = Rect.Bottom - Rect.Top; }

void TForm11::RenderMLF() {
  const int scale = number_of(Label3), gspace = number_of(Label8), vspace = number_of(Label9);
  const bool bold = bold_on();
  std::vector<int> widths;
  const int n = RichEdit1->Lines->Count;
  for (int i = 0; i < n; ++i) widths.push_back(mlfont::Glen(RichEdit1->Lines->Strings[i], bold, true, scale, gspace));
  const text::PreviewSize size = text::mlf_preview_size(widths, scale, mlfont::fsh, vspace);
  Unit1::oldtbi = nullptr;
  TBitmap* b = CreateEmptyBmp(clWhite, size.width, size.height);
  mlfont::Print2G(b, joined_lines(RichEdit1), 0, 0, bold, gspace, vspace, scale, true, clBlack);
  Image22->Picture->Bitmap->Assign(b);
  Image22->Width = size.width;
  Image22->Height = size.height;
  Unit11::teh = size.height;
  Lg::fo(b);
}

// Expects RichEdit1 to have everything selected and its Color equal to key. It uses the same tew
// and teh as abmp, so the two bitmaps match pixel for pixel.
void TForm11::render_for_index_plane(const TColor key) {
  // The index plane changes only under glyphs: it starts in the key colour, as the text does.
  Lg::fo(Unit11::abmp256);
  Unit11::abmp256 = CreateEmptyBmp(key, Unit11::tew, Unit11::teh);
  RichEdit1->SelAttributes->Color = TColor(Unit11::FC);
  pump();
  RTFToBitmap3(RichEdit1, Unit11::abmp256);
}

// Three ways through: Image1 as sender copies the text to the clipboard and ends with mrCancel; in
// text entry the text is rendered to r and positioning begins; otherwise it is rendered to abmp
// and confirmed with mrOk. Each way measures before it creates its bitmap.
void TForm11::Panel2Click(TObject* Sender) {
  const TColor key = key_background(Unit11::RFC);
  if (Sender == Image1) {   // command 8 of the menu: the text in FC on BC to the system clipboard
    Lg::fo(Unit11::abmp);
    RecountSize();
    Unit11::abmp = CreateEmptyBmp(Unit11::RBC, Unit11::tew, Unit11::teh);
    {
      // The inner block ends before place_result, so the edit has its selection and plain colours
      // back by then.
      SelectionKeeper keep(RichEdit1);
      RichEdit1->SelectAll();
      RichEdit1->SelAttributes->Color = Unit11::RFC;
      RichEdit1->Color = Unit11::RBC;
      pump();
      RTFToBitmap3(RichEdit1, Unit11::abmp);
      if (Unit11::OldMode) render_for_index_plane(Unit11::RBC);
    }
    place_result();
    Clipboard()->Assign(Unit11::abmp);
    ModalResult = mrCancel;
    return;
  }
  if (Unit11::EditMode) {
    pump();
    Unit11::EditMode = false;
    RecountSize();
    Lg::fo(Unit11::r);
    Unit11::r = CreateEmptyBmp(key, Unit11::tew, Unit11::teh);
    {
      SelectionKeeper keep(RichEdit1);
      RichEdit1->SelectAll();
      RichEdit1->SelAttributes->Color = Unit11::RFC;
      RichEdit1->Color = key;
      pump();
      RTFToBitmap3(RichEdit1, Unit11::r);
    }
    FormShow(Sender);
    return;
  }
  // Measured again: a format changed during positioning must not be clipped.
  RecountSize();
  Lg::fo(Unit11::abmp);
  Unit11::abmp = CreateEmptyBmp(key, Unit11::tew, Unit11::teh);
  {
    SelectionKeeper keep(RichEdit1);
    RichEdit1->SelectAll();
    RichEdit1->SelAttributes->Color = Unit11::RFC;
    RichEdit1->Color = key;
    pump();
    RTFToBitmap3(RichEdit1, Unit11::abmp);
    if (Unit11::OldMode) render_for_index_plane(key);
  }
  place_result();
  ModalResult = mrOk;
}
