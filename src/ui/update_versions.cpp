// The arithmetic of the update check.
#include "ui/update_versions.h"

#include <string>

namespace ui {

int build_number(const AnsiString& version) {
  AnsiString rest = version;
  for (int i = 0; i < 3; ++i) {
    const int dot = rest.Pos(".");
    if (dot > 0) rest.Delete(1, dot);
  }
  // Digits alone: the integer reader would also take blanks around them and "$" hexadecimal.
  const std::string& s = rest.str();
  const std::size_t from = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (s.size() == from || s.find_first_not_of("0123456789", from) != std::string::npos)
    throw EConvertError("'" + rest + "' is not a valid integer value");
  return StrToInt(rest);
}

UpdateOffer choose_update(int own, int release, int beta) {
  if (own >= release && own >= beta) return UpdateOffer::None;
  return release >= beta ? UpdateOffer::Release : UpdateOffer::Beta;
}

}  // namespace ui
