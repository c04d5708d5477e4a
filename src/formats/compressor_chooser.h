// src/formats/compressor_chooser.h: the video builder's compressor choice: full frames or
// Motion JPEG with a quality.
#pragma once
#include "platform/forms.h"

class TButton;
class TLabel;
class TRadioButton;
class TSpinEdit;

class TCompressorChooser : public TForm {
public:
  explicit TCompressorChooser(TComponent* AOwner);
  TRadioButton* FullFrames = nullptr;
  TRadioButton* MotionJpeg = nullptr;
  TLabel* QualityLabel = nullptr;
  TSpinEdit* Quality = nullptr;   // 0..100
  TButton* OkButton = nullptr;
  TButton* CancelButton = nullptr;
  // Captions in the current language; the choice starts at full frames, quality 100.
  void Reset();
};
