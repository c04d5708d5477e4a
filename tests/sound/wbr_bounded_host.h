// A WBR host over lines whose run has a budget of lines and of steps: past either the run is
// asked to stop and the test fails, so a program that loops (a fault in CALL, RET or G) or a line
// whose loop does not end (a bound gone wild) ends in a few seconds instead of running until
// memory runs out, or for ever.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sound/wbr/interpreter.h"

namespace wbr_test {

class BoundedLinesHost : public wbr::LinesHost {
public:
  // Far more than any program of the tests runs.
  static constexpr int kLineBudget = 1000000;

  // Each line asks once whether to stop, a long loop every 256 of its steps (the clock plays no
  // part here): this many asks are some 2.5 x 10^8 steps, far more than any line of the tests takes.
  static constexpr long kStopAsks = 1000000;

  explicit BoundedLinesHost(std::vector<std::string> lines) : LinesHost(std::move(lines)) { poll_ms = 0; }

  void line_starting(int index) final {
    if (++m_lines == kLineBudget + 1)
      ADD_FAILURE() << "the program ran past " << kLineBudget << " lines (it loops); stopped at line " << index;
    m_line = index;
    on_line(index);
  }
  bool stop_requested() final {
    if (++m_asks == kStopAsks + 1)
      ADD_FAILURE() << "the run went past " << kStopAsks << " checks for a stop (a loop without end); stopped in line "
                    << m_line;
    return m_lines > kLineBudget || m_asks > kStopAsks || wants_stop();
  }

protected:
  // What a test's host does before each line and when it asks to stop.
  virtual void on_line(int) {}
  virtual bool wants_stop() { return false; }

private:
  int m_lines = 0, m_line = -1;
  long m_asks = 0;
};

}  // namespace wbr_test
