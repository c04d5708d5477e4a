// A 2 000-word text spoken into a WAV file by the speech component (the worker synthesises, the
// interface thread waits for the end), against the espeak-ng command writing the same text
// with the same voice. Wall time is what the user waits.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app_bench.h"
#include "platform/forms.h"
#include "soundsrc/mspeech.h"

namespace {
const std::string& folder() {
  static const std::string dir = [] {
    const std::string d = (std::filesystem::temp_directory_path() / "morlinta_speech_bench/").string();
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// 2 000 words of plain sentences, ten words each.
const std::string& text() {
  static const std::string t = [] {
    std::string s;
    for (int i = 0; i < 200; ++i) s += "the quick brown fox jumps over the lazy dog again. ";
    std::ofstream(folder() + "text.txt") << s;
    return s;
  }();
  return t;
}

void BM_ComponentSpeaks2000Words(benchmark::State& state) {
  TMSpeech speech(nullptr);
  if (speech.Engines().IndexOf("English (Great Britain)") < 0) {
    state.SkipWithError("no espeak-ng voices (scripts/deps)");
    return;
  }
  speech.Output = soFile;
  speech.SelectEngine("English (Great Britain)");
  speech.Filename = AnsiString(folder() + "ours.wav");
  speech.Text()->Text = AnsiString(text());
  bool ended = false;
  speech.OnStop = [&](TObject*) { ended = true; };
  for (auto _ : state) {
    ended = false;
    speech.Speak();
    while (!ended) Application->HandleMessage();
    if (!speech.LastError().IsEmpty()) state.SkipWithError(speech.LastError().c_str());
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_ComponentSpeaks2000Words)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_EspeakCommand2000Words(benchmark::State& state) {
  if (std::system("command -v espeak-ng >/dev/null 2>&1") != 0) {
    state.SkipWithError("espeak-ng is not installed (scripts/deps)");
    return;
  }
  text();
  const std::string cmd = "espeak-ng -v gmw/en -w '" + folder() + "theirs.wav' -f '" + folder() + "text.txt'";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("espeak-ng failed");
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_EspeakCommand2000Words)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
  bench::run_with_application(argc, argv);
  return 0;
}
