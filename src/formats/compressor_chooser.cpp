/*
 * Builds a fixed-size modal dialog with two radio buttons, a quality field and OK and Cancel. The
 * constructor makes and places the controls, then leaves their texts and starting values to Reset.
 * Calling Reset again picks up a changed language and drops an earlier choice; otherwise the
 * answer stays in the public controls.
 */
#include "formats/compressor_chooser.h"

#include "platform/edits.h"
#include "platform/std_controls.h"
#include "ui/lg.h"

namespace {
// Language 0 takes the Russian text, another value the English one; the Russian literal is UTF-8.
AnsiString tr(const char* ru, const char* en) { return Lg::CurLang == 0 ? AnsiString::FromUtf8(ru) : AnsiString(en); }
}  // namespace

TCompressorChooser::TCompressorChooser(TComponent* AOwner) : TForm(AOwner) {
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  ClientWidth = 300;
  ClientHeight = 150;
  FullFrames = new TRadioButton(this);
  FullFrames->Parent = this;
  FullFrames->SetBounds(16, 12, 270, 22);
  MotionJpeg = new TRadioButton(this);
  MotionJpeg->Parent = this;
  MotionJpeg->SetBounds(16, 40, 270, 22);
  QualityLabel = new TLabel(this);
  QualityLabel->Parent = this;
  QualityLabel->SetBounds(40, 72, 150, 20);
  Quality = new TSpinEdit(this);
  Quality->Parent = this;
  Quality->SetBounds(196, 68, 80, 24);
  Quality->MinValue = 0;
  Quality->MaxValue = 100;
  OkButton = new TButton(this);
  OkButton->Parent = this;
  OkButton->SetBounds(110, 110, 85, 28);
  OkButton->ModalResult = mrOk;
  OkButton->Default = true;
  CancelButton = new TButton(this);
  CancelButton->Parent = this;
  CancelButton->SetBounds(205, 110, 85, 28);
  CancelButton->ModalResult = mrCancel;
  CancelButton->Cancel = true;
  // Last, because Reset writes to controls that are null until the lines above have made them.
  Reset();
}

void TCompressorChooser::Reset() {
  Caption = tr("Сжатие видео", "Video compression");
  FullFrames->Caption = tr("Полные кадры (без сжатия)", "Full frames (uncompressed)");
  MotionJpeg->Caption = "Motion JPEG";
  QualityLabel->Caption = tr("Качество JPEG, %", "JPEG quality, %");
  OkButton->Caption = "OK";
  CancelButton->Caption = tr("Отмена", "Cancel");
  FullFrames->Checked = true;
  Quality->Value = 100;
}
