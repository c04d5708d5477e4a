// Helpers of the generator suites: an engine on recording sinks with a seeded generator.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "music/engine.h"
#include "music/form23.h"

namespace music_test {

// The engine's steps are its draws and what it sends: a run that loops (a fault in the
// expansion, the commands or the sequencer) passes this many and throws, so the test fails with
// the message instead of never ending. Far more than any song of the tests takes.
constexpr long kStepBudget = 2000000;

inline void count_step(long& steps, const char* what) {
  if (++steps > kStepBudget)
    throw std::runtime_error("the engine passed " + std::to_string(kStepBudget) + " " + what + " (it loops)");
}

class SeededRng : public music::Rng {
public:
  explicit SeededRng(unsigned seed) : m_gen(seed) {}
  int random(int n) override {
    count_step(m_draws, "random draws");
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(m_gen);
  }

private:
  std::mt19937 m_gen;
  long m_draws = 0;
};

struct Event {
  int step;
  std::uint32_t message;
};

class RecordingSinks : public music::Sinks {
public:
  std::vector<Event> live_events;
  std::map<int, std::vector<std::uint8_t>> tracks;
  std::vector<std::string> wbr_lines;
  std::vector<std::string> statuses;
  std::function<void()> on_pump;
  const int* step = nullptr;   // the engine's step counter, to stamp live messages

  void live(std::uint32_t m) override {
    count_step(m_sent, "messages sent");
    live_events.push_back({step ? *step : 0, m});
  }
  void track(int channel, std::uint8_t b) override {
    count_step(m_sent, "messages sent");
    tracks[channel].push_back(b);
  }
  void wbr(const std::string& line) override {
    count_step(m_sent, "messages sent");
    wbr_lines.push_back(line);
  }
  void status(const std::string& text) override {
    count_step(m_sent, "messages sent");
    statuses.push_back(text);
  }
  void pump() override {
    count_step(m_sent, "messages sent");
    if (on_pump) on_pump();
  }
  std::vector<std::uint32_t> messages() const {
    std::vector<std::uint32_t> out;
    for (const Event& e : live_events) out.push_back(e.message);
    return out;
  }

private:
  long m_sent = 0;
};

// An engine with its sinks and a generator seeded for repeatable songs.
struct Bench {
  explicit Bench(unsigned seed = 1) : rng(seed), engine(sinks, rng) { sinks.step = &engine.i; }
  RecordingSinks sinks;
  SeededRng rng;
  music::Engine engine;
};

// The thirteen settings of "vrib.ini" in file order.
inline int* const kVribSettings[13] = {&Unit23::Astyle,  &Unit23::Asize,   &Unit23::Atools,  &Unit23::Adrums,
                                       &Unit23::Avstup,  &Unit23::Akuplet, &Unit23::Bkuplet, &Unit23::Apripev,
                                       &Unit23::Azakl,   &Unit23::Agenre,  &Unit23::midiout, &Unit23::varvol,
                                       &Unit23::randacc};

constexpr std::uint32_t msg(int status, int d1, int d2 = 0) {
  return std::uint32_t(status) | (std::uint32_t(d1) << 8) | (std::uint32_t(d2) << 16);
}

}  // namespace music_test
