// The main window for the suites that need it.
#pragma once
#include <gtest/gtest.h>

class TForm1;

namespace support {
// The main window made anew, with every Unit1 global back at the start value its definition
// gives (the unit's own table, so a new global is covered without touching the tests): what a
// fresh process has, except that showing the window does not run the start-up sequence again.
// Its companions (the palette window Form3, Form2 and the message box Form12, which it
// shows) are made once.
TForm1* fresh_main_form();

// The fixture of the suites that drive the main window: each test starts from a fresh one.
// Base is testing::Test, or testing::TestWithParam<...> for parameterised suites.
template <class Base>
class FreshMainWindow : public Base {
protected:
  void SetUp() override { fresh_main_form(); }
};
using MainWindowFixture = FreshMainWindow<testing::Test>;
}  // namespace support
