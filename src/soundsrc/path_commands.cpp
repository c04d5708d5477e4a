// TForm40's path commands: the position query of the movement effect, confirm and cancel, and
// the point commands over the Unit40 state.
#include "soundsrc/form40.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "canvas/form1.h"
#include "platform/dialogs.h"
#include "platform/edits.h"
#include "platform/streams.h"
#include "platform/strings.h"
#include "platform/sysutils.h"
#include "sound/ask.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/lg.h"

// The answer is left in Unit40::rx and ry. It depends on the times that confirm_path worked out
// from the path.
void TForm40::GetPoint(int sampnum) {
  // A path changed since the last Enter (times of another length) leaves rx and ry alone.
  if (Unit40::path.empty() || Unit40::times.size() != Unit40::path.size()) return;
  const soundpath::Position p = soundpath::position_at(Unit40::path, Unit40::times, Unit40::times_rising, sampnum);
  Unit40::rx = p.x;
  Unit40::ry = p.y;
}

// times and times_rising come from one make_timing call and are replaced together, since
// position_at takes both. An empty path closes the window as a cancel, so mrOk means there is at
// least one point.
void TForm40::confirm_path() {
  soundpath::Timing t = soundpath::make_timing(Unit40::path);
  Unit40::times = std::move(t.times);
  Unit40::times_rising = std::move(t.rising);
  ModalResult = Unit40::path.empty() ? mrCancel : mrOk;
}

// Edits already made to the path are not undone, and the times of the last confirm_path stay in
// place.
void TForm40::cancel_path() { ModalResult = mrCancel; }

namespace {
// Runs a path command on a local PathState and stores the result with set_state, so the soundpath
// commands need no access to the Unit40 globals. The command must take the state by reference, or
// its changes would be lost.
template <class Command>
void on_state(Command command) {
  soundpath::PathState st = Unit40::state();
  command(st);
  Unit40::set_state(st);
}
}  // namespace

// Has no test for an empty path, unlike previous_point and next_point, so it can be used to begin
// one.
void TForm40::add_point() {
  on_state(soundpath::add_point);
  repaint_all();
}

void TForm40::previous_point() {
  if (Unit40::path.empty()) return;
  on_state(soundpath::previous_point);
  repaint_all();
}

void TForm40::next_point() {
  if (Unit40::path.empty()) return;
  on_state(soundpath::next_point);
  repaint_all();
}

void TForm40::new_path() {
  on_state(soundpath::new_path);
  repaint_all();
}

namespace {
AnsiString G(int id) { return ui::gr_text(id); }

// The segment commands need a point with a segment after it.
bool segment_selected() {
  // The cast to int matters for an empty path: the size minus 1 is then -1 and selected 0 is
  // refused, while in unsigned arithmetic it would wrap to a huge number. With 4 points, 0..2 pass
  // and 3, the last point, is refused.
  if (Unit40::selected < int(Unit40::path.size()) - 1) return true;
  Unit1::MsgBoxStop(G(1013), G(392));
  return false;
}

// Shows the refusal itself, so the caller just skips its command on false.
bool two_points() {
  if (Unit40::path.size() >= 2) return true;
  Unit1::MsgBoxStop(G(1014), G(392));
  return false;
}

// The refusal of a damaged path file, naming the line.
AnsiString spa_refused_text(const soundpath::SpaRead& r) {
  const AnsiString line = IntToStr(r.line);
  return Lg::CurLang == 0 ? "Файл пути поврежден (строка "_a + line + "). Путь не изменен."_a
                          : AnsiString("The path file is damaged (line ") + line + "). The path is unchanged.";
}

AnsiString spa_failed_text(bool saving) {
  if (saving)
    return Lg::CurLang == 0 ? "Не удается сохранить файл пути."_a : AnsiString("I can't save this path file.");
  return Lg::CurLang == 0 ? "Не удается прочитать файл пути. Путь не изменен."_a
                          : AnsiString("I can't read this path file. The path is unchanged.");
}

// A segment's time is stored in the point it starts from, in samples. The first menu item edits
// the samples directly, the other one goes through milliseconds and back. A cancelled menu or
// dialog leaves the time as it was.
void edit_segment_time() {
  if (!segment_selected()) return;
  const int how = sound::ask_menu(48, Unit40::aesi, Unit40::aesp);
  if (how < 0) return;
  rebro& p = Unit40::path[std::size_t(Unit40::selected)];
  if (how == 0) {
    if (!Unit1::Form1->InputNumber(p.time, G(1016), G(860), G(861), G(889))) return;
    p.time = Form13->SpinEdit1->Value;
  } else {
    // The dialog takes an int, so a millisecond count outside that range is held at its limits
    // instead of being cut to its low bits.
    const int start = int(std::clamp<std::int64_t>(soundpath::samples_to_ms(p.time, Unit40::discrfreq), INT32_MIN, INT32_MAX));
    if (!Unit1::Form1->InputNumber(start, G(1016), G(860), G(862), G(890))) return;
    p.time = soundpath::ms_to_samples(Form13->SpinEdit1->Value, Unit40::discrfreq);
  }
}

// Needs a path with a valid selected point; path_parameters has already refused an empty one. The
// last point is allowed too, since a position needs no segment after it.
void edit_point_position() {
  rebro& p = Unit40::path[std::size_t(Unit40::selected)];
  if (!Unit1::Form1->InputNumbers(p.x, p.y, G(994), G(995), G(996), G(997), G(998))) return;
  p.x = Form13->SpinEdit1->Value;
  p.y = Form13->SpinEdit2->Value;
}
// A relative go-to: both numbers may be near the int limits, so the sum is taken wide and held
// inside the range the number dialog itself allows.
int moved_by(int from, int by) {
  constexpr long long kLimit = 2147483645;
  // For example, 2000000000 moved by 1000000000 gives 2147483645, where a plain int sum would
  // overflow.
  return int(std::clamp(static_cast<long long>(from) + by, -kLimit, kLimit));
}

}  // namespace

// The empty path is refused before the menu, so the commands below can rely on having a point. A
// command that refuses or is cancelled still ends in a harmless repaint; leaving the menu itself
// returns without one.
void TForm40::path_parameters() {
  if (Unit40::path.empty()) {
    Unit1::MsgBoxStop(G(1017), G(392));
    return;
  }
  switch (sound::ask_menu(67, Unit40::lasttimi, Unit40::lasttimp)) {
    case 0: edit_segment_time(); break;
    case 1: edit_point_position(); break;
    case 2:
      if (two_points()) soundpath::time_by_length(Unit40::path, Unit40::sellen);
      break;
    case 3:
      if (two_points()) soundpath::time_by_count(Unit40::path, Unit40::sellen);
      break;
    case 4:
      if (segment_selected()) soundpath::give_unused_time(Unit40::path, Unit40::selected, Unit40::sellen);
      break;
    // Deleting works on the whole PathState and so goes through on_state, while the time commands
    // above change the path in place.
    case 5: on_state(soundpath::delete_point); break;
    default: return;
  }
  repaint_all();
}

// Moves the cursor cx, cy and leaves the path alone. Cancelling the menu or a number dialog
// returns before anything is changed or redrawn.
void TForm40::go_to() {
  const int item = sound::ask_menu(68, Unit40::lastposi, Unit40::lastposp);
  switch (item) {
    case 0:
      if (!Unit1::Form1->InputNumbers(Unit40::cx, Unit40::cy, G(1018), G(995), G(996), G(997), G(998))) return;
      Unit40::cx = Form13->SpinEdit1->Value;
      Unit40::cy = Form13->SpinEdit2->Value;
      break;
    case 1:
      if (!Unit1::Form1->InputNumbers(Unit40::relatx, Unit40::relaty, G(1018), G(1019), G(996), G(997), G(998))) return;
      // The step is kept in relatx and relaty, so the next relative move offers it again.
      Unit40::relatx = Form13->SpinEdit1->Value;
      Unit40::cx = moved_by(Unit40::cx, Unit40::relatx);
      Unit40::relaty = Form13->SpinEdit2->Value;
      Unit40::cy = moved_by(Unit40::cy, Unit40::relaty);
      break;
    case 2:
      Unit40::cx = Unit40::cy = 0;
      break;
    case 3: {
      // Random(n) gives 0..n-1, so each coordinate gets a size below cmax and a sign from 2 * b -
      // 1, which is -1 or 1. With cmax 100, a draw of 30 and 0 gives -30; the range is -99..99.
      const int r1 = Random(Unit40::cmax), b1 = Random(2), r2 = Random(Unit40::cmax), b2 = Random(2);
      Unit40::cx = r1 * (2 * b1 - 1);
      Unit40::cy = r2 * (2 * b2 - 1);
      break;
    }
    default: return;
  }
  repaint_all();
}

// The scale is kept as the pair zm1 and zm2. Zooming in halves zm2 down to 1 before it doubles
// zm1, so from 1 and 4 the steps are 1 and 2, 1 and 1, 2 and 1, up to a zm1 of 64. zoom_out walks
// the same steps backwards.
void TForm40::zoom_in() {
  if (Unit40::zm1 < 64) {
    if (Unit40::zm2 > 1) Unit40::zm2 /= 2;
    else Unit40::zm1 *= 2;
  }
  repaint_all();
}

void TForm40::zoom_out() {
  if (Unit40::zm2 < 16384) {
    if (Unit40::zm1 > 1) Unit40::zm1 /= 2;
    else Unit40::zm2 *= 2;
  }
  repaint_all();
}

// The file is read into memory and parsed in full before set_state, so a failure at either stage
// leaves the current path untouched.
void TForm40::open_path() {
  TOpenDialog dialog(nullptr);
  dialog.Filter = "SPA|*.spa";
  dialog.Title = "SPA";
  dialog.Options = TOpenOptions() << ofHideReadOnly << ofPathMustExist << ofFileMustExist;
  if (!dialog.Execute()) return;
  TMemoryStream m;
  try {
    m.LoadFromFile(dialog.FileName);
  } catch (const Exception&) {
    Unit1::MsgBoxStop(spa_failed_text(false), G(392));
    return;
  }
  // The stream's bytes have no terminating zero, so the view carries their size. It points into m,
  // which has to outlive this call.
  const soundpath::SpaRead r =
      soundpath::read_spa(std::string_view(reinterpret_cast<const char*>(m.Memory()), std::size_t(m.GetSize())));
  // Mended: a damaged file is refused whole; the path, cursor and zoom stay as they were.
  if (r.error != soundpath::SpaError::None) {
    Unit1::MsgBoxStop(spa_refused_text(r), G(392));
    return;
  }
  Unit40::set_state(r.state);
  repaint_all();
}

void TForm40::save_path() {
  TSaveDialog dialog(nullptr);
  dialog.Filter = "SPA|*.spa";
  dialog.Title = "SPA";
  dialog.Options = TOpenOptions() << ofOverwritePrompt << ofHideReadOnly << ofPathMustExist;
  if (!dialog.Execute()) return;
  AnsiString name = dialog.FileName;
  // The test ignores case: "walk.SPA" is kept, while "walk.txt" becomes "walk.txt.spa".
  if (UpperCase(ExtractFileExt(name)) != ".SPA") name = name + ".spa";
  const std::string text = soundpath::write_spa(Unit40::state());
  TMemoryStream m;
  m.WriteBuffer(text.data(), int(text.size()));
  try {
    m.SaveToFile(name);
  } catch (const Exception&) {
    Unit1::MsgBoxStop(spa_failed_text(true), G(392));
  }
}
