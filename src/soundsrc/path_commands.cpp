// TForm40's path commands: the position query of the movement effect, confirm and cancel, and
// the point commands over the Unit40 state.
#include "soundsrc/form40.h"

void TForm40::GetPoint(int sampnum) {
  // A path changed since the last Enter (times of another length) leaves rx and ry alone.
  if (Unit40::path.empty() || Unit40::times.size() != Unit40::path.size()) return;
  const soundpath::Position p = soundpath::position_at(Unit40::path, Unit40::times, Unit40::times_rising, sampnum);
  Unit40::rx = p.x;
  Unit40::ry = p.y;
}

void TForm40::confirm_path() {
  soundpath::Timing t = soundpath::make_timing(Unit40::path);
  Unit40::times = std::move(t.times);
  Unit40::times_rising = std::move(t.rising);
  ModalResult = Unit40::path.empty() ? mrCancel : mrOk;
}

void TForm40::cancel_path() { ModalResult = mrCancel; }

namespace {
template <class Command>
void on_state(Command command) {
  soundpath::PathState st = Unit40::state();
  command(st);
  Unit40::set_state(st);
}
}  // namespace

void TForm40::add_point() { on_state(soundpath::add_point); }
void TForm40::previous_point() { on_state(soundpath::previous_point); }
void TForm40::next_point() { on_state(soundpath::next_point); }
void TForm40::new_path() { on_state(soundpath::new_path); }
