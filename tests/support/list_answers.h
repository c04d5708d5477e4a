// Scripted answers for the list menu window (TForm9): the row that the next list menu confirms.
#pragma once
#include "platform/forms.h"
#include "platform/modal_script.h"
#include "ui/unit9.h"

namespace support {
// The next list menu shows `row` under the cursor in its first page and closes with `result`.
inline void answer_list_row(int row, int result = mrOk) {
  platform::ModalAnswer a;
  a.result = result;
  a.action = [row] {
    Unit9::L.si = 0;
    Unit9::L.sp = row;
  };
  platform::queue_modal_answer(a);
}
}  // namespace support
