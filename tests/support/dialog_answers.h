// Scripted answers for the shared dialogs that the main window's commands show: file dialogs,
// list menus, the slider and number dialogs, the colour picker and the message box.
#pragma once
#include <functional>
#include <string>

#include "imaging/form8.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/form7.h"
#include "ui/unit9.h"

namespace support {
// The next window runs `act` once shown and ends with `result` unless act ends it.
inline void answer_window(std::function<void()> act, int result = mrOk) {
  platform::ModalAnswer a;
  a.result = result;
  a.action = std::move(act);
  platform::queue_modal_answer(a);
}
// A file dialog confirmed with these files (several separated by '\n').
inline void answer_file(const std::string& names) {
  platform::ModalAnswer a;
  a.result = 1;
  a.file_name = names;
  platform::queue_modal_answer(a);
}
inline void answer_row(int row) {
  answer_window([row] {
    Unit9::L.si = 0;
    Unit9::L.sp = row;
  });
}
inline void answer_force(int v) { answer_window([v] { Unit7::cur = v; }); }
inline void answer_numbers(int v1, int v2 = 0) {
  answer_window([v1, v2] {
    Form13->SpinEdit1->Value = v1;
    Form13->SpinEdit2->Value = v2;
  });
}
// The next message box is closed; its text goes to *seen.
inline void answer_message(AnsiString* seen) { answer_window([seen] { *seen = Form12->Label1->Caption; }, 1); }
// The colour picker confirmed after picking at (x, y), or without a pick for x < 0.
inline void answer_picker(int x, int y) {
  answer_window([x, y] {
    if (x >= 0) Unit8::Form8->Image1MouseDown(Unit8::Form8->Image1, mbLeft, TShiftState(), x, y);
    Unit8::Form8->ModalResult = mrOk;
  });
}
}  // namespace support
