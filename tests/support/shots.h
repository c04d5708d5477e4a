// Window pictures for looking at, saved by the disabled shots tests run by hand.
#pragma once
#include <string>

class TForm;

namespace support {
// Lets the window settle, then saves its picture as <$MORLINTA_SHOTS>/<name>.png.
void save_shot(TForm* f, const std::string& name);
}  // namespace support
