// src/soundsrc/mspeech.h: TMSpeech, the text-to-speech component over the platform speech
// service. Engines are the installed voices by name; SelectEngine picks one with the sound
// going to the speakers or a WAV file; Speak runs in the background and ends with OnStop on the
// interface thread. Pitch, speed and volume are kept as the engine's attributes and act on the
// text spoken after them.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/controls.h"
#include "platform/property.h"
#include "platform/strings.h"

namespace platform {
class SpeechSynth;
}

enum TSpeechOutput { soFile = 0, soGeneral = 1 };

struct TMSpeechEngineInfo {
  AnsiString Name, Language, Manufacturer, Product, ModeID, EngineID, Speaker, Style, Gender;
  std::int32_t Age = 0, Features = 0, Interfaces = 0;
  std::uint16_t MaxPitch = 0, MinPitch = 0;
  std::int32_t MaxRealTime = 0, MinRealTime = 0, MaxSpeed = 0, MinSpeed = 0;
  std::int32_t MaxVolume = 100, MinVolume = 0;
};

class EMSpeechException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// What Interfaces hands out: 0 the audio destination, 1 the engine, 2 its attributes, 3 its
// dialogs. Only the audio destination has a setting of its own.
class TMSpeechInterface : public TObject {
public:
  explicit TMSpeechInterface(int kind) : Kind(kind) {}
  const int Kind;
};
class TMSpeechAudioDest : public TMSpeechInterface {
public:
  TMSpeechAudioDest() : TMSpeechInterface(0) {}
  // The file is rendered as fast as the engine goes; the rate is kept for whoever asks.
  void RealTimeSet(std::uint32_t rate) { RealTime = rate; }
  std::uint32_t RealTime = 100;
};

using TMSVisualEvent = std::function<void(TObject* Sender, std::uint32_t Hints, void* Mouth)>;

class TMSpeech : public TComponent {
public:
  explicit TMSpeech(TComponent* AOwner, const std::string& data_folder = {});
  ~TMSpeech() override;

  static const char* const kVersion;

  void SelectEngine(const AnsiString& EngineName);
  void Speak();
  void Stop();
  TObject* GetInterface(int Index);

  // The error of the last Speak that failed ("" when it went well); OnStop has followed it.
  AnsiString LastError() const { return m_lastError; }

  AnsiString Filename;
  TSpeechOutput Output = soGeneral;
  TNotifyEvent OnStart, OnStop;
  TMSVisualEvent OnVisual;   // the engine gives no mouth shapes: never called

  TStringList* Text() { return &m_text; }
  void SetText(const TStrings& lines) { m_text.Assign(&lines); }
  const TStringList& Engines() const { return m_engines; }
  const TMSpeechEngineInfo& Info() const { return m_info; }
  AnsiString Version() const { return kVersion; }
  void SetVersion(const AnsiString&) {}

  std::uint16_t GetPitch() const { return std::uint16_t(m_settings_pitch); }
  void SetPitch(std::uint16_t v);
  std::int32_t GetSpeed() const { return m_settings_rate; }
  void SetSpeed(std::int32_t v);
  int GetVolume() const;
  void SetVolume(int v);
  int GetPosition() const { return m_pos; }

  platform::Property<TMSpeech, std::uint16_t, &TMSpeech::GetPitch, &TMSpeech::SetPitch> Pitch{this};
  platform::Property<TMSpeech, std::int32_t, &TMSpeech::GetSpeed, &TMSpeech::SetSpeed> Speed{this};
  platform::Property<TMSpeech, int, &TMSpeech::GetVolume, &TMSpeech::SetVolume> Volume{this};
  platform::ReadOnlyProperty<TMSpeech, int, &TMSpeech::GetPosition> Position{this};

  // The volume tag's value for v in 0..100: v × 65535 div 100 in both 16-bit halves.
  static std::uint32_t VolumeTag(int v);

private:
  bool m_init = false;
  bool m_engineStarted = false;
  int m_engineIndex = -1;
  TStringList m_engines, m_text;
  std::vector<std::string> m_identifiers;
  TMSpeechEngineInfo m_info;
  int m_settings_pitch = 50, m_settings_rate = 175;
  std::uint32_t m_volumeTag = 0xFFFFFFFFu;
  int m_pos = 0;
  AnsiString m_lastError;
  TSpeechOutput m_selectedOutput = soGeneral;
  std::unique_ptr<TMSpeechAudioDest> m_audioDest;
  std::unique_ptr<TMSpeechInterface> m_central, m_attributes, m_dialogs;
  std::unique_ptr<platform::SpeechSynth> m_synth;
};
