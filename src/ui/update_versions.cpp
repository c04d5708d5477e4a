// The arithmetic of the update check.
#include "ui/update_versions.h"

namespace ui {

int build_number(const AnsiString& version) {
  AnsiString rest = version;
  for (int i = 0; i < 3; ++i) {
    const int dot = rest.Pos(".");
    if (dot > 0) rest.Delete(1, dot);
  }
  return StrToInt(rest);
}

UpdateOffer choose_update(int own, int release, int beta) {
  if (own >= release && own >= beta) return UpdateOffer::None;
  return release >= beta ? UpdateOffer::Release : UpdateOffer::Beta;
}

}  // namespace ui
