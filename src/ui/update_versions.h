// src/ui/update_versions.h: the arithmetic of the update check: build numbers and the choice
// between the release and the beta. No Qt, no windows.
#pragma once
#include "platform/base/ansistring.h"

namespace ui {

// The build number of a version text such as "1.5.2.1352": three times everything up to and
// including the first "." is cut off (nothing when no "." is left), the rest is read as a
// decimal integer (a sign and digits, nothing else). Throws EConvertError when the rest is not
// one ("1360\r\n", "1360 ", an HTML page).
int build_number(const AnsiString& version);

enum class UpdateOffer { None, Release, Beta };
// What to offer: nothing while the own build is at least both; else the release when it is at
// least the beta (a tie goes to the release); else the beta.
UpdateOffer choose_update(int own, int release, int beta);

}  // namespace ui
