// Scripted answers for modal windows, so that flows with dialogs run in tests without waiting
// for a user. Each ShowModal, common dialog Execute and pop-up menu takes the next answer, if
// any; with none queued it waits for the user as usual.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/types.h"

namespace platform {
struct ModalAnswer {
  // ShowModal: the result (mrOk, mrCancel...) set once the window shows; a dialog's Execute:
  // non-zero means confirmed. Ignored when the action ends the window itself.
  int result = 0;
  // Runs inside the modal loop once the window is up (may set ModalResult, press keys, click).
  // A window the action leaves open ends with result, or mrCancel when result is 0.
  std::function<void()> action;
  std::string file_name;   // file dialogs: the chosen file, UTF-8
  TColor color = 0;        // colour dialog: the chosen colour
  bool pass = false;       // let this window run as if no answer were queued
};

void queue_modal_answer(ModalAnswer answer);
void queue_modal_result(int result);
std::optional<ModalAnswer> take_modal_answer();
int queued_modal_answers();
void clear_modal_answers();
// End-to-end tests of the program binary: MORLINTA_SCRIPTED_MODALS="-,7,6" queues those results
// for the first modal windows of the run ("-": that window runs unanswered). Unset in normal use.
void queue_modal_results_from_environment();
}  // namespace platform
