// libFuzzer target: the WBR interpreter on any program text, over a small 16-bit stereo sound
// held in memory. Every run ends (a budget of message pumps stands in for the user's Escape);
// the sound keeps its size, and every sample a note wrote lies inside the clip limits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/streams.h"
#include "platform/sysutils.h"
#include "sound/wbr/fields.h"
#include "sound/wbr/instruments.h"
#include "sound/wbr/interpreter.h"

namespace {

constexpr std::int64_t kFrames = 2000;
constexpr int kPumpBudget = 2000;   // about half a million steps of notes and loaders

// The lines of the input. L and LW read files and N makes a new sound of any size: they are
// left to the file readers' targets and to the tests, and become comments here.
std::vector<std::string> program(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != '\n') {
      line += char(data[i]);
      continue;
    }
    const std::string u = wbr::upper(wbr::trim(line));
    if (u.rfind("L ", 0) == 0 || u.rfind("LW ", 0) == 0 || u.rfind("N ", 0) == 0) line = "//";
    lines.push_back(line);
    line.clear();
  }
  return lines;
}

class BudgetHost : public wbr::LinesHost {
public:
  explicit BudgetHost(std::vector<std::string> lines) : LinesHost(std::move(lines)) { poll_ms = 0; }
  void pump() override { ++m_pumps; }
  bool stop_requested() override { return m_pumps > kPumpBudget; }
private:
  int m_pumps = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  platform::seed_random_for_test(1);
  BudgetHost host(program(data, size));
  wbr::MemorySound sound;
  sound.replace(kFrames * 4, 0, {});
  wbr::MemoryInstrumentFiles files;
  wbr::RunState st;
  st.files = &files;
  st.sound = {8000, 16, 2, std::int32_t(kFrames * 4), std::int32_t(kFrames)};
  wbr::run_program(host, sound, st);
  TMemoryStream& m = sound.memory();
  if (m.GetSize() != kFrames * 4) __builtin_trap();
  const std::uint8_t* b = static_cast<const std::uint8_t*>(m.Memory());
  for (std::int64_t i = 0; i < kFrames * 2; ++i)
    if (b[2 * i] == 0x00 && b[2 * i + 1] == 0x80) __builtin_trap();   // -32768 is past the clip limit
  return 0;
}
