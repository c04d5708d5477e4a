// The engine is one per process and not reentrant: every call into it holds g_engine.
// A text is never aborted inside the engine (no "abort" from the callback, no cancel, no
// restart): a stopped or superseded text is synthesised to its end with its sound and words
// dropped, and a superseded speech's notifications are dropped by job. The library is loaded
// when the engine first starts.
#include "platform/devices/speech.h"

#include <espeak-ng/espeak_ng.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/base/cp1251.h"
#include "platform/base/file_replace.h"
#include "platform/base/late_table.h"
#include "platform/net/tcp_connection.h"
#include "platform/devices/wave_out.h"

namespace platform {

namespace {
#define ESPEAK_FUNCTIONS(X)                                                                             \
  X(espeak_ng_InitializePath) X(espeak_ng_Initialize) X(espeak_ng_InitializeOutput)                     \
  X(espeak_ng_GetStatusCodeMessage) X(espeak_ng_ClearErrorContext) X(espeak_SetSynthCallback)           \
  X(espeak_ng_GetSampleRate) X(espeak_ListVoices) X(espeak_ng_SetVoiceByName) X(espeak_ng_SetParameter) \
  X(espeak_ng_Synthesize)
LATE_LIBRARY(Espeak, espeak_table, "espeak", ESPEAK_FUNCTIONS)
const Espeak* g_api = nullptr;   // set with g_ready

std::mutex g_engine;
bool g_ready = false;
bool g_tried = false;   // one start per process, whatever its outcome
std::string g_folder;
int g_rate = 22050;

void put16(std::string& s, unsigned v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
void put32(std::string& s, unsigned v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

// What one synthesis gathers inside the engine's callback.
struct Gather {
  std::vector<short> samples;
  std::vector<std::pair<std::size_t, int>> words;   // sample index, byte offset
  const std::atomic<bool>* cancel = nullptr;
  std::function<void(int)> on_word;                 // file output: positions as they come
};

// The synthesis in progress; set under g_engine (buffers may come with no event to carry it).
Gather* g_current = nullptr;

int synth_callback(short* wav, int count, espeak_EVENT* events) {
  Gather* g = g_current;
  if (g && g->cancel && g->cancel->load()) return 0;   // dropped, but always run to the end
  for (espeak_EVENT* e = events; g && e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
    if (e->type == espeakEVENT_WORD && e->user_data == g) {
      // text_position counts characters from 1; a 1251 character is one byte.
      const int offset = e->text_position > 0 ? e->text_position - 1 : 0;
      if (!g->words.empty() && offset <= g->words.back().second) continue;   // words go forward
      g->words.emplace_back(g->samples.size(), offset);
      if (g->on_word) g->on_word(offset);
    }
  }
  if (!g) return 0;
  if (wav && count > 0) g->samples.insert(g->samples.end(), wav, wav + count);
  return 0;
}
}  // namespace

bool speech_initialise(std::string* error, const std::string& data_folder) {
  std::lock_guard lock(g_engine);
  if (g_ready && g_folder == data_folder) return true;
  const auto fail = [error](const std::string& text) {
    if (error) *error = text;
    return false;
  };
  // Checked here, as a failed start leaves the library unable to start or stop cleanly.
  if (!data_folder.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(data_folder) / "espeak-ng-data" / "phontab", ec))
      return fail("No voice data in " + data_folder);
  }
  // Started once per process: stopping and starting the library's engine again can hang it.
  if (g_ready) return fail("The speech engine already runs on other voice data");
  if (g_tried) return fail("The speech engine could not be started");
  std::string why;
  const Espeak* api = espeak_table().get(&why);
  if (!api) return fail("The speech engine cannot be loaded: " + why);
  g_tried = true;
  api->espeak_ng_InitializePath(data_folder.empty() ? nullptr : data_folder.c_str());
  espeak_ng_ERROR_CONTEXT context = nullptr;
  espeak_ng_STATUS status = api->espeak_ng_Initialize(&context);
  if (status == ENS_OK) status = api->espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
  if (status != ENS_OK) {
    if (error) {
      char text[512] = {};
      api->espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
      *error = text;
    }
    if (context) api->espeak_ng_ClearErrorContext(&context);
    return false;
  }
  api->espeak_SetSynthCallback(synth_callback);
  g_rate = api->espeak_ng_GetSampleRate();
  g_folder = data_folder;
  g_api = api;
  g_ready = true;
  return true;
}

void use_espeak_module_for_test(const std::string& module) { espeak_table().use_module_for_test(module); }

std::vector<SpeechVoice> speech_voices() {
  std::lock_guard lock(g_engine);
  std::vector<SpeechVoice> out;
  if (!g_ready) return out;
  const espeak_VOICE** list = g_api->espeak_ListVoices(nullptr);
  for (; list && *list; ++list) {
    const espeak_VOICE* v = *list;
    SpeechVoice voice;
    voice.name = v->name ? v->name : "";
    voice.identifier = v->identifier ? v->identifier : "";
    if (v->languages && v->languages[0]) voice.language = v->languages + 1;   // after the priority byte
    voice.gender = v->gender;
    voice.age = v->age;
    out.push_back(std::move(voice));
  }
  return out;
}

std::string wav_bytes(const std::vector<short>& samples, int rate) {
  const unsigned data = unsigned(samples.size() * 2);
  std::string s;
  s.reserve(44 + data);
  s += "RIFF";
  put32(s, 36 + data);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);          // PCM
  put16(s, 1);          // mono
  put32(s, unsigned(rate));
  put32(s, unsigned(rate) * 2);
  put16(s, 2);
  put16(s, 16);
  s += "data";
  put32(s, data);
  for (short v : samples) put16(s, unsigned(static_cast<unsigned short>(v)));
  return s;
}

struct SpeechSynth::State {
  std::mutex lock;                 // guards events, job and alive
  SpeechEvents events;
  unsigned job = 0;                // the speech whose notifications count
  bool alive = true;
  std::thread worker;
  std::shared_ptr<std::atomic<bool>> cancel;

  // Runs fn on the interface thread if job is still the current speech then.
  static void post(const std::shared_ptr<State>& st, unsigned job, std::function<void(SpeechEvents&)> fn) {
    post_to_interface([st, job, fn = std::move(fn)] {
      SpeechEvents copy;
      {
        std::lock_guard l(st->lock);
        if (!st->alive || st->job != job) return;
        copy = st->events;
      }
      fn(copy);
    });
  }
};

SpeechSynth::SpeechSynth() : m_state(std::make_shared<State>()) {}

SpeechSynth::~SpeechSynth() {
  stop();
  std::lock_guard l(m_state->lock);
  m_state->alive = false;
}

void SpeechSynth::set_events(SpeechEvents events) {
  std::lock_guard l(m_state->lock);
  m_state->events = std::move(events);
}

bool SpeechSynth::busy() const { return m_state->worker.joinable(); }

void SpeechSynth::stop() {
  if (m_state->cancel) m_state->cancel->store(true);
  if (m_state->worker.joinable()) m_state->worker.join();   // joins any superseded one before it
}

namespace {
// The worker: synthesis under the engine lock, then the file or the speakers.
std::string run_speech(const std::string& text1251, const std::string& voice, const SpeechSettings& settings,
                       const std::string& wav_path, const std::atomic<bool>& cancel,
                       const std::function<void()>& started, const std::function<void(int)>& word) {
  Gather g;
  g.cancel = &cancel;
  int rate = 22050;
  const bool to_file = !wav_path.empty();
  // The WAV goes to a file beside its target, which takes the name only when whole. It is made
  // first to refuse an unwritable folder before any work, as the user will want to know at once.
  std::optional<FileReplacement> file;
  if (to_file) {
    g.on_word = word;
    file.emplace(wav_path);
    if (!file->ok()) return "Cannot open file: " + file->error();
  }
  {
    std::lock_guard lock(g_engine);
    if (!g_ready) return "Speech Engine not initialized";
    const Espeak& api = *g_api;
    rate = g_rate;
    if (api.espeak_ng_SetVoiceByName(voice.c_str()) != ENS_OK) return "Specified Speech Engine not found";
    api.espeak_ng_SetParameter(espeakRATE, settings.rate, 0);
    api.espeak_ng_SetParameter(espeakPITCH, settings.pitch, 0);
    api.espeak_ng_SetParameter(espeakVOLUME, settings.volume, 0);
    if (to_file) started();
    const std::string utf8 = cp1251::to_utf8(text1251);
    g_current = &g;
    const espeak_ng_STATUS st = api.espeak_ng_Synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0,
                                                         espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, &g);
    g_current = nullptr;
    if (st != ENS_OK && !cancel.load()) {
      char text[512] = {};
      api.espeak_ng_GetStatusCodeMessage(st, text, sizeof text);
      return text;
    }
  }
  if (to_file) {
    const std::string bytes = wav_bytes(g.samples, rate);
    if (!file->write(bytes.data(), bytes.size()) || !file->commit()) return "Cannot write file: " + file->error();
    return {};
  }
  if (cancel.load() || g.samples.empty()) return {};
  WaveOut& out = wave_out();
  if (!out.open(WaveFormat{1, rate, 16})) return {};   // no device: nothing to hear, not a fault
  started();
  out.write({WaveSpan{reinterpret_cast<const std::uint8_t*>(g.samples.data()), g.samples.size() * 2, 1}});
  const auto begin = std::chrono::steady_clock::now();
  std::size_t next = 0;
  for (;;) {
    const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() * rate;
    while (next < g.words.size() && double(g.words[next].first) <= played) word(g.words[next++].second);
    if (cancel.load()) {
      out.reset();
      break;
    }
    if (out.wait_done(40)) break;
  }
  while (!cancel.load() && next < g.words.size()) word(g.words[next++].second);
  out.close();
  return {};
}
}  // namespace

void SpeechSynth::speak(const std::string& text1251, const std::string& voice_identifier,
                        const SpeechSettings& settings, const std::string& wav_path) {
  // The running speech is cancelled, not waited for: the new worker joins it first, so the
  // interface thread never waits for a long text and speeches still run one at a time.
  if (m_state->cancel) m_state->cancel->store(true);
  std::thread previous = std::move(m_state->worker);
  unsigned job;
  {
    std::lock_guard l(m_state->lock);
    job = ++m_state->job;
  }
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  m_state->cancel = cancel;
  std::shared_ptr<State> st = m_state;
  m_state->worker = std::thread([st, job, cancel, text1251, voice_identifier, settings, wav_path,
                                 previous = std::move(previous)]() mutable {
    if (previous.joinable()) previous.join();
    auto started = [&] { State::post(st, job, [](SpeechEvents& e) { if (e.started) e.started(); }); };
    auto word = [&](int offset) {
      State::post(st, job, [offset](SpeechEvents& e) { if (e.word) e.word(offset); });
    };
    std::string error;
    try {
      error = run_speech(text1251, voice_identifier, settings, wav_path, *cancel, started, word);
    } catch (const std::exception& e) {
      error = e.what();
    }
    State::post(st, job, [error](SpeechEvents& e) { if (e.ended) e.ended(error); });
  });
}

}  // namespace platform
