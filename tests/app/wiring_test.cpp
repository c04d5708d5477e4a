// The composition: every command a lower folder asks of a higher one through a hook without a
// default is installed by app::install_hooks (which every test program runs before its tests).
#include <gtest/gtest.h>

#include "canvas/tool_hooks.h"
#include "formats/tool_hooks.h"
#include "net/window_hooks.h"
#include "ui/main_window_hooks.h"

namespace {
TEST(Wiring, EveryCommandHookIsInstalled) {
  const struct {
    const char* name;
    bool installed;
  } rows[] = {
      {"ui::main_window::download_address", bool(ui::main_window::download_address)},
      {"net::hooks::exit_program", bool(net::hooks::exit_program)},
      {"canvas::tool_hooks::paste_from_cb", bool(canvas::tool_hooks::paste_from_cb)},
      {"canvas::tool_hooks::super_paste_from_cb", bool(canvas::tool_hooks::super_paste_from_cb)},
      {"canvas::tool_hooks::use_text_tool", bool(canvas::tool_hooks::use_text_tool)},
      {"canvas::tool_hooks::stereo_image", bool(canvas::tool_hooks::stereo_image)},
      {"canvas::tool_hooks::load_comparator", bool(canvas::tool_hooks::load_comparator)},
      {"formats::tool_hooks::pick_effect", bool(formats::tool_hooks::pick_effect)},
      {"formats::tool_hooks::random_drawing", bool(formats::tool_hooks::random_drawing)},
      {"formats::tool_hooks::open_palette", bool(formats::tool_hooks::open_palette)},
      {"formats::tool_hooks::save_palette", bool(formats::tool_hooks::save_palette)},
  };
  for (const auto& r : rows) EXPECT_TRUE(r.installed) << r.name;
}
}  // namespace
