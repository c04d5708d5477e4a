// A WBR host over lines whose run has a budget of lines: past it the run is asked to stop and
// the test fails, so a program that loops (a fault in CALL, RET or G) ends in a second or two
// instead of running until memory runs out.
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

  explicit BoundedLinesHost(std::vector<std::string> lines) : LinesHost(std::move(lines)) {}

  void line_starting(int index) final {
    if (++m_lines == kLineBudget + 1)
      ADD_FAILURE() << "the program ran past " << kLineBudget << " lines (it loops); stopped at line " << index;
    on_line(index);
  }
  bool stop_requested() final { return m_lines > kLineBudget || wants_stop(); }

protected:
  // What a test's host does before each line and when it asks to stop.
  virtual void on_line(int) {}
  virtual bool wants_stop() { return false; }

private:
  int m_lines = 0;
};

}  // namespace wbr_test
