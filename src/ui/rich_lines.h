// src/ui/rich_lines.h: caret placement by line and column in a program editor.
#pragma once

class TRichEdit;

namespace ui {
// Puts the caret of `edit` at column `charpos` of line `linepos` (both from 0) with an empty
// selection and scrolls it into view; positions past the end land at the end of the text.
void SetLine(TRichEdit* edit, int linepos, int charpos);
}  // namespace ui
