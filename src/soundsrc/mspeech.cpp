/*
 * Speaks text through the platform's synthesiser, holding the voice, output and settings for the
 * next speech. The constructor lists the voices and ties the synthesiser's events to OnStart, the
 * position and OnStop. SelectEngine turns a name into an index and fixes the output, so it must
 * come before Speak and again after a change of Output; the text, Filename, pitch, speed and
 * volume are read at each Speak. Missing setup raises EMSpeechException, while an error met in
 * speaking is stored for LastError before OnStop runs.
 */
#include "soundsrc/mspeech.h"

#include <cmath>

#include "platform/base/cp1251.h"
#include "platform/devices/speech.h"

const char* const TMSpeech::kVersion = "Quorrel Speech 1.1.0";

namespace {
const char* gender_text(int g) { return g == 1 ? "MALE" : g == 2 ? "FEMALE" : "NEUTRAL"; }
}  // namespace

TMSpeech::TMSpeech(TComponent* AOwner, const std::string& data_folder)
    : TComponent(AOwner), m_synth(std::make_unique<platform::SpeechSynth>()) {
  // Init: a missing or broken voice folder leaves the component uninitialised, raising nothing.
  std::string error;
  m_init = platform::speech_initialise(&error, data_folder);
  if (m_init) {
    // Names and identifiers are added in the same order, so one index serves both lists.
    for (const platform::SpeechVoice& v : platform::speech_voices()) {
      m_engines.Add(AnsiString(cp1251::from_utf8(v.name)));
      m_identifiers.push_back(v.identifier);
    }
  }
  // The callbacks write to fields of this object, hence the destructor dropping m_synth first.
  m_synth->set_events(platform::SpeechEvents{
      [this] { if (OnStart) OnStart(this); },
      [this](int offset) { m_pos = offset; },
      [this](const std::string& error) {
        m_lastError = AnsiString::FromUtf8(error);   // the engine's and the system's words come in UTF-8
        // A copy: the handler may clear or replace OnStop while it runs.
        const TNotifyEvent on_stop = OnStop;
        if (on_stop) on_stop(this);
      }});
}

TMSpeech::~TMSpeech() {
  m_init = false;
  m_synth.reset();   // waits for the worker; nothing arrives afterwards
}

// An unknown name throws before anything changes, so the earlier voice stays selected. Of two
// voices with the same name, IndexOf finds the first.
void TMSpeech::SelectEngine(const AnsiString& EngineName) {
  if (!m_init) throw EMSpeechException("Speech Engine not initialized");
  const int index = m_engines.IndexOf(EngineName);
  if (index < 0) throw EMSpeechException("Specified Speech Engine not found");
  // Set again on the last line, so the early return below leaves Speak refusing.
  m_engineStarted = false;
  m_synth->stop();
  m_selectedOutput = Output;
  // New objects replace the old ones, so pointers taken earlier from GetInterface end here.
  m_audioDest = std::make_unique<TMSpeechAudioDest>();
  m_central = std::make_unique<TMSpeechInterface>(1);
  m_attributes = std::make_unique<TMSpeechInterface>(2);
  m_dialogs = std::make_unique<TMSpeechInterface>(3);
  const std::vector<platform::SpeechVoice> voices = platform::speech_voices();
  if (index >= int(voices.size())) return;   // the voice folder changed under us: stay unselected
  const platform::SpeechVoice& v = voices[std::size_t(index)];
  m_info = TMSpeechEngineInfo{};
  m_info.Name = m_engines.Strings[index];
  m_info.Language = AnsiString(v.language);
  m_info.Manufacturer = "eSpeak NG";
  m_info.Product = "eSpeak NG";
  m_info.ModeID = AnsiString(v.identifier);
  m_info.EngineID = "espeak-ng";
  m_info.Speaker = m_info.Name;
  m_info.Gender = gender_text(v.gender);
  m_info.Age = v.age;
  m_info.MinPitch = platform::kSpeechMinPitch;
  m_info.MaxPitch = platform::kSpeechMaxPitch;
  m_info.MinSpeed = platform::kSpeechMinRate;
  m_info.MaxSpeed = platform::kSpeechMaxRate;
  m_info.MinVolume = 0;
  m_info.MaxVolume = 100;
  m_engineIndex = index;
  m_engineStarted = true;
}

void TMSpeech::Speak() {
  if (!m_init) throw EMSpeechException("Speech Engine not initialized");
  if (!m_engineStarted) throw EMSpeechException("Speech Engine not selected");
  m_pos = 0;
  m_lastError = "";
  platform::SpeechSettings s;
  s.pitch = m_settings_pitch;
  s.rate = m_settings_rate;
  s.volume = GetVolume();
  const std::string path = m_selectedOutput == soFile ? Filename.ToUtf8() : std::string();
  // A file output with no name cannot be opened: the worker reports it with the end.
  m_synth->speak(m_text.GetText().str(), m_identifiers[std::size_t(m_engineIndex)], s,
                 m_selectedOutput == soFile && path.empty() ? std::string("/") : path);
}

void TMSpeech::Stop() { m_synth->stop(); }

// The component keeps ownership. The result is null until SelectEngine has made the objects, and
// for an index outside 0..3.
TObject* TMSpeech::GetInterface(int Index) {
  switch (Index) {
    case 0: return m_audioDest.get();
    case 1: return m_central.get();
    case 2: return m_attributes.get();
    case 3: return m_dialogs.get();
    default: return nullptr;
  }
}

void TMSpeech::SetPitch(std::uint16_t v) {
  m_settings_pitch = std::min<int>(v, platform::kSpeechMaxPitch);
}

void TMSpeech::SetSpeed(std::int32_t v) {
  m_settings_rate = std::max(platform::kSpeechMinRate, std::min<std::int32_t>(v, platform::kSpeechMaxRate));
}

std::uint32_t TMSpeech::VolumeTag(int v) {
  // Clamped first, so the product is at most 6553500 and fits 32 bits. 50 gives 32767, and the tag
  // is 0x7FFF7FFF.
  const std::uint32_t t = std::uint32_t(std::max(0, std::min(v, 100))) * 65535u / 100u;
  return (t << 16) | t;
}

void TMSpeech::SetVolume(int v) { m_volumeTag = VolumeTag(v); }

int TMSpeech::GetVolume() const {
  // Rounded, so a written value reads back unchanged (50 is kept as 32767).
  return int(std::lround((m_volumeTag & 0xFFFFu) * 100.0 / 65535.0));
}
