// Basic value types of the class library: objects, colours, geometry, shift state.
#pragma once
#include <cstdint>

// Root of every control and form; event handlers receive the sender as TObject*.
class TObject {
public:
  virtual ~TObject() = default;
};

// A colour integer 0x00BBGGRR (red in the low byte), as the program stores colours everywhere.
using TColor = std::int32_t;
constexpr TColor RGB(int r, int g, int b) { return TColor((r & 255) | ((g & 255) << 8) | ((b & 255) << 16)); }
constexpr int GetRValue(TColor c) { return c & 255; }
constexpr int GetGValue(TColor c) { return (c >> 8) & 255; }
constexpr int GetBValue(TColor c) { return (c >> 16) & 255; }
constexpr TColor clBlack = 0x000000, clWhite = 0xFFFFFF, clRed = 0x0000FF, clLime = 0x00FF00,
                 clBlue = 0xFF0000, clYellow = 0x00FFFF, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00,
                 clGray = 0x808080, clSilver = 0xC0C0C0, clMaroon = 0x000080, clGreen = 0x008000,
                 clNavy = 0x800000, clOlive = 0x008080, clPurple = 0x800080, clTeal = 0x808000;

struct TPoint {
  int x = 0, y = 0;
  constexpr TPoint() = default;
  constexpr TPoint(int ax, int ay) : x(ax), y(ay) {}
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and bottom are exclusive, as in the drawing interface the program was written for.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  constexpr TRect() = default;
  constexpr TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};
constexpr TRect Rect(int l, int t, int r, int b) { return TRect(l, t, r, b); }
constexpr TPoint Point(int x, int y) { return TPoint(x, y); }

// Modifier and button state delivered with key and mouse events.
enum TShiftFlag : std::uint16_t {
  ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64
};
struct TShiftState {
  std::uint16_t bits = 0;
  constexpr TShiftState() = default;
  constexpr TShiftState(std::uint16_t b) : bits(b) {}
  constexpr bool Contains(TShiftFlag f) const { return (bits & f) != 0; }
  constexpr TShiftState& operator<<(TShiftFlag f) { bits |= f; return *this; }
  constexpr TShiftState& operator>>(TShiftFlag f) { bits &= std::uint16_t(~f); return *this; }
  friend constexpr bool operator==(const TShiftState&, const TShiftState&) = default;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };
