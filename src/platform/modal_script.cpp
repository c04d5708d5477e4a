// The queue of scripted modal answers.
#include "platform/modal_script.h"

#include <cstdlib>
#include <deque>
#include <string>

namespace platform {
namespace {
// Built on first use, so a call during static initialisation finds it ready. No lock guards it:
// keep calls to one thread.
std::deque<ModalAnswer>& queue() {
  static std::deque<ModalAnswer> q;
  return q;
}

UnansweredModalHandler& unanswered_handler() {
  static UnansweredModalHandler h;
  return h;
}
}  // namespace

void queue_modal_answer(ModalAnswer answer) { queue().push_back(std::move(answer)); }
void queue_modal_result(int result) { queue_modal_answer(ModalAnswer{result, {}, {}, 0}); }

void set_unanswered_modal_handler(UnansweredModalHandler handler) { unanswered_handler() = std::move(handler); }

void report_unanswered_modal(const std::string& what) {
  if (unanswered_handler()) unanswered_handler()(what);
}

std::optional<ModalAnswer> take_modal_answer() {
  if (queue().empty()) {
    if (!unanswered_handler()) return std::nullopt;
    ModalAnswer a;   // result 0: the window ends as cancelled
    a.unanswered = true;
    return a;
  }
  ModalAnswer a = std::move(queue().front());
  queue().pop_front();
  // The pass entry is already popped, so it covers one window only; the caller gets the same
  // nullopt as for an empty queue with no handler set.
  if (a.pass) return std::nullopt;
  return a;
}

int queued_modal_answers() { return int(queue().size()); }
void clear_modal_answers() { queue().clear(); }

void queue_modal_results_from_environment() {
  const char* list = std::getenv("MORLINTA_SCRIPTED_MODALS");
  if (!list) return;
  std::string item;
  // The closing NUL ends an item just as a comma does, so the last one is queued before the break:
  // "-,7,6" gives a pass, then 7, then 6. Empty items are skipped; text without a leading number
  // queues 0.
  for (const char* p = list;; ++p) {
    if (*p == ',' || *p == '\0') {
      if (item == "-") queue_modal_answer(ModalAnswer{0, {}, {}, 0, true});
      else if (!item.empty()) queue_modal_result(std::atoi(item.c_str()));
      item.clear();
      if (*p == '\0') break;
    } else {
      item += *p;
    }
  }
}
}  // namespace platform
