// src/sound/files/format_chooser.h: the format chooser of packed WAV files: a codec, then its
// channels and rate, over the codec service's lists.
#pragma once
#include <cstdint>
#include <vector>

#include "formats/codecs/codec_stream.h"
#include "platform/forms.h"

class TButton;
class TComboBox;
class TLabel;
class TListBox;

class TCodecChooser : public TForm {
public:
  explicit TCodecChooser(TComponent* AOwner);
  TLabel* CodecLabel = nullptr;
  TComboBox* Codec = nullptr;       // the codecs that have formats in the list
  TLabel* FormatLabel = nullptr;
  TListBox* Formats = nullptr;      // the chosen codec's formats
  TButton* OkButton = nullptr;
  TButton* CancelButton = nullptr;

  // Shows the chooser modally. from: list only the formats it converts to (null: every codec's
  // formats at the usual rates); init: the entry selected first when listed. 0 with `chosen`
  // set when confirmed with a format, kCodecCanceled otherwise.
  std::uint32_t Choose(const AnsiString& title, const formats::WaveFormat* from, const formats::WaveFormat* init,
                       formats::WaveFormat& chosen);
  // The codec combo's choice: refills the format list (the user's choice calls it).
  void CodecChange(TObject* Sender);
  const std::vector<formats::WaveFormat>& listed() const { return m_formats; }

private:
  std::vector<int> m_tags;
  std::vector<formats::WaveFormat> m_formats;
  const formats::WaveFormat* m_from = nullptr;
  const formats::WaveFormat* m_init = nullptr;
};
