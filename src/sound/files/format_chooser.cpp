// The packed WAV format chooser.
#include "sound/files/format_chooser.h"

#include <algorithm>

#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/lg.h"

namespace {
// Runs a modal dialog with two dependent lists: a codec combo and the formats of the codec picked
// in it. Choose sets the captions in the current language, fills the combo and m_tags in step,
// then has CodecChange fill the format list and m_formats in step. Row numbers therefore index
// those vectors directly, and the row selected on OK gives the result.
AnsiString tr(const char* ru, const char* en) { return Lg::CurLang == 0 ? AnsiString::FromUtf8(ru) : AnsiString(en); }

// Bits are shown for PCM only, the byte rate for other tags: 44100 Hz, 16 bits, 2 channels gives
// "44100 Hz, 16 bit, Stereo".
AnsiString describe(const formats::WaveFormat& f) {
  const AnsiString chans = f.channels == 1 ? tr("моно", "Mono") : f.channels == 2 ? tr("стерео", "Stereo")
                                                                : IntToStr(f.channels) + tr(" каналов", " channels");
  AnsiString s = IntToStr(f.rate) + tr(" Гц, ", " Hz, ");
  if (f.tag == formats::kTagPcm) s = s + IntToStr(f.bits) + tr(" бит, ", " bit, ");
  s = s + chans;
  if (f.tag != formats::kTagPcm) s = s + ", " + IntToStr(f.byterate) + tr(" байт/с", " bytes/s");
  return s;
}
}  // namespace

TCodecChooser::TCodecChooser(TComponent* AOwner) : TForm(AOwner) {
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  ClientWidth = 360;
  ClientHeight = 284;
  CodecLabel = new TLabel(this);
  CodecLabel->Parent = this;
  CodecLabel->SetBounds(12, 14, 80, 20);
  Codec = new TComboBox(this);
  Codec->Parent = this;
  Codec->Style = csDropDownList;
  Codec->SetBounds(96, 10, 252, 24);
  Codec->OnChange = [this](TObject* s) { CodecChange(s); };
  FormatLabel = new TLabel(this);
  FormatLabel->Parent = this;
  FormatLabel->SetBounds(12, 44, 336, 20);
  Formats = new TListBox(this);
  Formats->Parent = this;
  Formats->SetBounds(12, 64, 336, 170);
  OkButton = new TButton(this);
  OkButton->Parent = this;
  OkButton->SetBounds(170, 244, 85, 28);
  OkButton->ModalResult = mrOk;
  OkButton->Default = true;
  CancelButton = new TButton(this);
  CancelButton->Parent = this;
  CancelButton->SetBounds(263, 244, 85, 28);
  CancelButton->ModalResult = mrCancel;
  CancelButton->Cancel = true;
}

std::uint32_t TCodecChooser::Choose(const AnsiString& title, const formats::WaveFormat* from,
                                    const formats::WaveFormat* init, formats::WaveFormat& chosen) {
  Caption = title;
  CodecLabel->Caption = tr("Кодек:", "Codec:");
  FormatLabel->Caption = tr("Формат:", "Format:");
  OkButton->Caption = "OK";
  CancelButton->Caption = tr("Отмена", "Cancel");
  // Only the pointers are kept, and CodecChange reads them on each codec change, so both formats
  // must outlive the modal run.
  m_from = from;
  m_init = init;
  m_tags.clear();
  Codec->Clear();
  int first = 0;
  for (const formats::CodecInfo& c : formats::codecs()) {
    // Skipping before either list grows keeps combo rows and m_tags aligned.
    if (formats::formats_of(c.tag, from).empty()) continue;
    if (init && init->tag == c.tag) first = int(m_tags.size());
    m_tags.push_back(c.tag);
    Codec->Items->Add(c.name);
  }
  Codec->ItemIndex = m_tags.empty() ? -1 : first;
  // Fills the formats for the preselected codec before the dialog shows; the sender is ignored.
  CodecChange(nullptr);
  const int r = ShowModal();
  const int i = Formats->ItemIndex;
  // OK without a selected row, as with an empty list (index -1), counts as a cancel and leaves
  // chosen untouched.
  if (r != mrOk || i < 0 || i >= int(m_formats.size())) return formats::kCodecCanceled;
  chosen = m_formats[std::size_t(i)];
  return formats::kCodecOk;
}

void TCodecChooser::CodecChange(TObject*) {
  const int c = Codec->ItemIndex;
  m_formats = c >= 0 && c < int(m_tags.size()) ? formats::formats_of(m_tags[std::size_t(c)], m_from)
                                               : std::vector<formats::WaveFormat>();
  Formats->Clear();
  int sel = 0;
  for (std::size_t k = 0; k < m_formats.size(); ++k) {
    Formats->Items->Add(describe(m_formats[k]));
    // The whole format must match; otherwise row 0 stays selected.
    if (m_init && m_formats[k] == *m_init) sel = int(k);
  }
  Formats->ItemIndex = m_formats.empty() ? -1 : sel;
}
