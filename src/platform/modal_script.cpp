// The queue of scripted modal answers.
#include "platform/modal_script.h"

#include <deque>

namespace platform {
namespace {
std::deque<ModalAnswer>& queue() {
  static std::deque<ModalAnswer> q;
  return q;
}
}  // namespace

void queue_modal_answer(ModalAnswer answer) { queue().push_back(std::move(answer)); }
void queue_modal_result(int result) { queue_modal_answer(ModalAnswer{result, {}, {}, 0}); }

std::optional<ModalAnswer> take_modal_answer() {
  if (queue().empty()) return std::nullopt;
  ModalAnswer a = std::move(queue().front());
  queue().pop_front();
  return a;
}

int queued_modal_answers() { return int(queue().size()); }
void clear_modal_answers() { queue().clear(); }
}  // namespace platform
