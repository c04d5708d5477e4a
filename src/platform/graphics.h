// What controls add to the canvas's graphics objects: system colours, cursors, and fonts,
// pens and brushes whose assignments reach the control at once.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/base/ansistring.h"
#include "platform/canvas.h"
#include "platform/property.h"
#include "platform/types.h"

// System colours: values with the top bit set, resolved to fixed colours when drawn.
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;
constexpr TColor clScrollBar = TColor(0x80000000), clBackground = TColor(0x80000001),
                 clActiveCaption = TColor(0x80000002), clWindow = TColor(0x80000005),
                 clWindowText = TColor(0x80000008), clHighlight = TColor(0x8000000D),
                 clHighlightText = TColor(0x8000000E), clBtnFace = TColor(0x8000000F),
                 clBtnShadow = TColor(0x80000010), clGrayText = TColor(0x80000011),
                 clBtnText = TColor(0x80000012), clBtnHighlight = TColor(0x80000014),
                 clInfoBk = TColor(0x80000018);
// The colour 0x00BBGGRR a system colour stands for; other colours come back unchanged.
TColor ColorToRGB(TColor c);

// A control's font. Its fields shadow the canvas font's, so `Label1->Font->Color = clRed`
// reaches the control (OnChange) and the base TFont always holds the same values: pass the
// control's font wherever a TFont* is taken. Writes through a plain TFont* are not seen.
class TControlFont : public TFont {
public:
  TControlFont();
  platform::Field<AnsiString> Name;
  platform::Field<int> Size, Height;   // points at 96 pixels per inch; negative pixel height
  platform::Field<TColor> Color;
  platform::Field<TFontStyles> Style;
  platform::Field<int> Charset;
  std::function<void()> OnChange;
  // Copies every value from any font (a canvas's too); OnChange fires once.
  void Assign(const TFont* other);
private:
  void changed();
  bool m_assigning = false;
};

// A shape's pen and brush, in the same way.
class TControlPen : public TPen {
public:
  TControlPen();
  platform::Field<TColor> Color;
  platform::Field<int> Width;
  platform::Field<TPenStyle> Style;
  platform::Field<TPenMode> Mode;
  std::function<void()> OnChange;
private:
  void changed();
};

class TControlBrush : public TBrush {
public:
  TControlBrush();
  platform::Field<TColor> Color;
  platform::Field<TBrushStyle> Style;
  std::function<void()> OnChange;
private:
  void changed();
};

// Mouse cursors of the class library.
using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                  crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10,
                  crHourGlass = -11, crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15,
                  crNo = -18, crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22;
