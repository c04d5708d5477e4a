// libFuzzer target: the version texts the update check receives from the server.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/ansistring.h"
#include "ui/update_versions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int build = -1;
  try {
    build = ui::build_number(AnsiString(text));
  } catch (const EConvertError&) {
    return 0;
  }
  const ui::UpdateOffer offer = ui::choose_update(build, build, build);
  if (offer != ui::UpdateOffer::None) __builtin_trap();
  return 0;
}
