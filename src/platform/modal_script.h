// Scripted answers for modal windows, so that flows with dialogs run in tests without waiting
// for a user. Each ShowModal, common dialog Execute and pop-up menu takes the next answer, if
// any; with none queued it waits for the user as usual, unless a handler for unanswered windows
// is set (tests): then it is reported there and ends at once as cancelled.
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
  std::string file_name{};   // file dialogs: the chosen file, UTF-8
  TColor color = 0;        // colour dialog: the chosen colour
  bool pass = false;       // let this window run unanswered, waiting for the user or its own end
  // Set by take_modal_answer when nothing was queued and a handler is set: the window reports
  // itself through report_unanswered_modal once it shows, and ends as cancelled.
  bool unanswered = false;
};

void queue_modal_answer(ModalAnswer answer);
void queue_modal_result(int result);
std::optional<ModalAnswer> take_modal_answer();
int queued_modal_answers();
void clear_modal_answers();
// Tests: a window that comes when no answer is queued is a window nobody expected (an error
// message, a question the flow should not ask); waiting for it would only hang the test.
using UnansweredModalHandler = std::function<void(const std::string& what)>;
void set_unanswered_modal_handler(UnansweredModalHandler handler);
void report_unanswered_modal(const std::string& what);
// End-to-end tests of the program binary: MORLINTA_SCRIPTED_MODALS="-,7,6" queues those results
// for the first modal windows of the run ("-": that window runs unanswered). Unset in normal use.
void queue_modal_results_from_environment();
}  // namespace platform
