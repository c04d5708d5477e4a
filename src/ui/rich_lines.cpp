// ui::SetLine: the line's first character found through the lines, one position per break.
#include "ui/rich_lines.h"

#include <algorithm>

#include "platform/rich_edit.h"
#include "platform/strings.h"

void ui::SetLine(TRichEdit* edit, int linepos, int charpos) {
  const int lines = edit->Lines->Count;
  int index = 0;
  for (int i = 0; i < std::min(linepos, lines); ++i) index += AnsiString(edit->Lines->Strings[i]).Length() + 1;
  index = std::clamp(index + std::max(charpos, 0), 0, edit->GetTextLen());
  edit->SelStart = index;
  edit->SelLength = 0;
}
