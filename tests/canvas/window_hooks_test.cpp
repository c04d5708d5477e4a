// The hooks the picture cannot do without: every program installs them (app::install_hooks), and
// one that is missing stops the command with its name instead of leaving it half done in silence.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "canvas/window_hooks.h"
#include "platform/std_controls.h"
#include "support/main_form.h"

namespace {

// Takes a hook away for the test's time.
template <class Signature>
class Without {
public:
  explicit Without(std::function<Signature>& hook) : m_hook(hook), m_saved(std::move(hook)) { m_hook = nullptr; }
  ~Without() { m_hook = std::move(m_saved); }

private:
  std::function<Signature>& m_hook;
  std::function<Signature> m_saved;
};

}  // namespace

TEST(WindowHooks, EveryHookThePictureCallsThroughCallIsInstalled) {
  namespace h = canvas::hooks;
  const std::pair<const char*, bool> installed[] = {
      {"palette_mode_changed", bool(h::palette_mode_changed)},
      {"palette_replaced", bool(h::palette_replaced)},
      {"palette_page", bool(h::palette_page)},
      {"turn_palette_page", bool(h::turn_palette_page)},
      {"repaint_palette", bool(h::repaint_palette)},
      {"palette_change_fc", bool(h::palette_change_fc)},
      {"show_palette_window", bool(h::show_palette_window)},
      {"mirror_palette_grid", bool(h::mirror_palette_grid)},
      {"press_palette_grid", bool(h::press_palette_grid)},
      {"pick_colour", bool(h::pick_colour)},
      {"picked_point", bool(h::picked_point)},
  };
  for (const auto& [name, set] : installed) EXPECT_TRUE(set) << name;
}

using MissingHook = support::MainWindowFixture;

TEST_F(MissingHook, StopsTheCommandNamingTheHook) {
  TForm1* f = Unit1::Form1;
  const Without<AnsiString(TPicture*)> gone(canvas::hooks::mirror_palette_grid);
  try {
    f->PrepareMP(f->Shape2);
    ADD_FAILURE() << "the minipalette was prepared without the palette window's grid";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("mirror_palette_grid"), std::string::npos) << e.what();
  }
}
