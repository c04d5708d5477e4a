// Text to speech on espeak-ng (only speech.cpp includes it; loaded when the engine first starts,
// which fails with the reason without it). The installed voices are listed by
// name; a text in code page 1251 is spoken on a worker thread either to the speakers (through
// the wave-out service) or into a WAV file we write (16-bit mono at the engine's rate). Word
// positions are byte offsets in the given text; start, word and end reach the interface thread
// queued, and every speak() ends with exactly one end unless a later speak() supersedes it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct SpeechVoice {
  std::string name;         // the name users see, also the selection key
  std::string identifier;   // the voice file the engine loads
  std::string language;     // first language code, e.g. "en-gb"
  int gender = 0;           // 0 unknown, 1 male, 2 female (the engine's own codes)
  int age = 0;
};

// The engine's own ranges; volume is a percentage of its normal loudness.
struct SpeechSettings {
  int pitch = 50;    // 0..100
  int rate = 175;    // words per minute, 80..450
  int volume = 100;  // 0..100
};
constexpr int kSpeechMinPitch = 0, kSpeechMaxPitch = 100;
constexpr int kSpeechMinRate = 80, kSpeechMaxRate = 450;

struct SpeechEvents {
  std::function<void()> started;
  std::function<void(int byte_offset)> word;
  // error empty when all went well; UTF-8, a file's failure with the system's words for it
  std::function<void(const std::string& error)> ended;
};

// Starts the engine on a voice data folder (the one holding espeak-ng-data; empty: the
// system's). False with an error text when it cannot; nothing aborts. The engine starts once
// per process: a later call with the same folder is true, with another one false.
bool speech_initialise(std::string* error, const std::string& data_folder = {});
std::vector<SpeechVoice> speech_voices();   // empty unless initialised
// Tests: espeak-ng is looked for in the named module from now on ("espeak" is the real one);
// it is loaded when the engine first starts, and an engine that runs keeps the one it has.
void use_espeak_module_for_test(const std::string& module);

class SpeechSynth {
public:
  SpeechSynth();
  ~SpeechSynth();   // stops and waits for the worker; no event arrives afterwards
  SpeechSynth(const SpeechSynth&) = delete;
  SpeechSynth& operator=(const SpeechSynth&) = delete;

  // wav_path empty: to the speakers. Any running speech is stopped first and its end dropped.
  void speak(const std::string& text1251, const std::string& voice_identifier,
             const SpeechSettings& settings, const std::string& wav_path);
  // Ends the speech in progress (its end still arrives) and waits for the worker.
  void stop();
  bool busy() const;
  void set_events(SpeechEvents events);

  struct State;

private:
  std::shared_ptr<State> m_state;
};

// The WAV bytes of 16-bit mono samples.
std::string wav_bytes(const std::vector<short>& samples, int rate);

}  // namespace platform
