// src/formats/form22.h: TForm22, the frame sequence window.
#pragma once
#include "platform/forms.h"

class TForm22 : public TForm {
public:
  explicit TForm22(TComponent* AOwner);
};

namespace Unit22 {
extern TForm22* Form22;   // the one instance, created at start-up, alive until exit
extern AnsiString curpath;   // folder of the sequence shown (empty in video mode)
extern AnsiString curext;    // extension of its frames
extern int curfram;          // the current frame number
extern bool avishow;         // video mode: frames come from the open video
}
using Unit22::Form22;
