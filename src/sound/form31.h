// src/sound/form31.h: TForm31, the sound editor.
#pragma once
#include <cstdint>

#include "platform/forms.h"

class TLabel;

class TForm31 : public TForm {
public:
  explicit TForm31(TComponent* AOwner);

  TLabel* Label1 = nullptr;   // file line: name, channels, rate, bits
  TLabel* Label2 = nullptr;   // position time
  TLabel* Label3 = nullptr;   // zoom line
  TLabel* Label4 = nullptr;   // position point
  TLabel* Label5 = nullptr;   // selection time
  TLabel* Label6 = nullptr;   // selection point
};

namespace Unit31 {
extern TForm31* Form31;   // the one instance, created at start-up, alive until exit
extern AnsiString curfil;           // file name of the current sound; empty for a new one
extern std::int32_t numchan;        // channels, 1 or 2
extern std::int32_t discrfreq;      // frames per second
extern std::int32_t bitspersample;  // 8 or 16
extern std::int64_t zoom1, zoom2;   // zoom1 / zoom2 frames per pixel
}  // namespace Unit31
using Unit31::Form31;
