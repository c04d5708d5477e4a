// System colours and the control-side font, pen and brush.
#include "platform/graphics.h"

TColor ColorToRGB(TColor c) {
  // Only a top byte of exactly 0x80 marks a system colour: 0x8000000F goes on with index 0x0F,
  // while clDefault, 0x20000000, comes back as it is. clNone becomes black.
  if ((std::uint32_t(c) & 0xFF000000u) != 0x80000000u) return c == clNone ? clBlack : c;
  switch (std::uint32_t(c) & 0xFFu) {
    case 0x00: return RGB(200, 200, 200);   // scroll bar
    case 0x01: return RGB(0, 0, 0);         // desktop
    case 0x02: return RGB(153, 180, 209);   // active caption
    case 0x05: return clWhite;              // window
    case 0x08: return clBlack;              // window text
    case 0x0D: return RGB(0, 120, 215);     // highlight
    case 0x0E: return clWhite;              // highlight text
    case 0x0F: return RGB(240, 240, 240);   // button face
    case 0x10: return RGB(160, 160, 160);   // button shadow
    case 0x11: return RGB(109, 109, 109);   // grey text
    case 0x12: return clBlack;              // button text
    case 0x14: return clWhite;              // button highlight
    case 0x18: return RGB(255, 255, 225);   // tooltip background
    default: return RGB(240, 240, 240);
  }
}

TControlFont::TControlFont()
    : Name(TFont::Name, [this] { changed(); }),
      Size(TFont::Size, [this] {
        // The base font works out its Height from the new Size, and the Height field takes that
        // over before changed() runs. changed() copies Height, not Size, so an old Height left in
        // the field would undo the new size.
        TFont::Size = Size.get();
        Height.set_quietly(TFont::Height);
        changed();
      }),
      Height(TFont::Height, [this] {
        TFont::Height = Height.get();
        Size.set_quietly(TFont::Size);
        changed();
      }),
      Color(TFont::Color, [this] { changed(); }),
      Style(TFont::Style, [this] { changed(); }),
      Charset(TFont::Charset, [this] { changed(); }) {}

void TControlFont::changed() {
  TFont::Name = Name.get();
  TFont::Height = Height.get();
  TFont::Color = Color.get();
  TFont::Style = Style.get();
  TFont::Charset = Charset.get();
  if (!m_assigning && OnChange) OnChange();
}

void TControlFont::Assign(const TFont* other) {
  if (!other || other == this) return;
  // Each assignment below can run its field's handler, which ends in changed(); the flag holds
  // OnChange back until the last call, which fires it even when no value differs. Size needs no
  // line of its own: the Height handler refreshes it.
  m_assigning = true;
  Name = other->Name;
  Height = int(other->Height);
  Color = other->Color;
  Style = other->Style;
  Charset = other->Charset;
  m_assigning = false;
  changed();
}

TControlPen::TControlPen()
    : Color(TPen::Color, [this] { changed(); }), Width(TPen::Width, [this] { changed(); }),
      Style(TPen::Style, [this] { changed(); }), Mode(TPen::Mode, [this] { changed(); }) {}

// Setting one field copies all four into the base pen before OnChange, so the handler finds the
// same values through a plain TPen*.
void TControlPen::changed() {
  TPen::Color = Color.get();
  TPen::Width = Width.get();
  TPen::Style = Style.get();
  TPen::Mode = Mode.get();
  if (OnChange) OnChange();
}

TControlBrush::TControlBrush()
    : Color(TBrush::Color, [this] { changed(); }), Style(TBrush::Style, [this] { changed(); }) {}

void TControlBrush::changed() {
  TBrush::Color = Color.get();
  TBrush::Style = Style.get();
  if (OnChange) OnChange();
}
