// Jobs: work that pumps messages, and what the user's input does meanwhile (it waits for the
// work's end, or only an Escape acts); the program's exit waits for them.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/forms/form_window.h"
#include "platform/keyboard.h"

namespace platform {
namespace {
struct JobRecord {
  int id;
  JobInput input;
  std::size_t modal_depth;   // windows in a modal run when it began
  int loop_level;            // event loops running when it began
  std::function<void()> stop;
};
std::vector<JobRecord>& job_records() {
  static std::vector<JobRecord> records;
  return records;
}
int g_last_job_id = 0;
int g_idle_job = 0;   // the job of hold_input_until_idle; 0 when none
// The idle hold was taken by a bare pump of a handler (a layout, a repaint), not by work that
// reports its progress: a window the handler opens next is no question asked part-way.
bool g_idle_from_pump = false;

bool any_waiting_job() {
  return std::any_of(job_records().begin(), job_records().end(),
                     [](const JobRecord& r) { return r.input == JobInput::Wait; });
}

bool jobs_awaited();

int start_job(JobInput input, std::function<void()> stop) {
  job_records().push_back({++g_last_job_id, input, modal_forms().size(), loop_level(), stop});
  // Work that starts while the jobs are waited for is asked to stop at once.
  if (stop && jobs_awaited()) stop();
  return g_last_job_id;
}

void check_after_work();

void end_job(int id) {
  std::vector<JobRecord>& records = job_records();
  const auto it = std::find_if(records.begin(), records.end(), [id](const JobRecord& r) { return r.id == id; });
  if (it == records.end()) return;
  const bool waited = it->input == JobInput::Wait;
  records.erase(it);
  if (waited && !any_waiting_job()) release_held_input();
  check_after_work();
}

// Work that holds the input of the windows there now: begun with them (a window opened since
// takes its input), other than work beside the program's.
bool holds_here(const JobRecord& r) {
  return r.input != JobInput::Free && r.modal_depth >= modal_forms().size();
}

// ---- What waits for the work to end
struct AfterWork {
  std::function<void()> fn;
  int loop_level;   // the loop the work began in, which must be waiting, or an outer one
};
std::vector<AfterWork> g_after_work;
QMetaObject::Connection g_after_work_watch;

void run_after_work_if_due() {
  if (std::any_of(job_records().begin(), job_records().end(), holds_here)) return;
  std::vector<AfterWork> due;
  const int level = loop_level();
  std::erase_if(g_after_work, [&](AfterWork& a) {
    if (level > a.loop_level) return false;
    due.push_back(std::move(a));
    return true;
  });
  if (g_after_work.empty()) QObject::disconnect(std::exchange(g_after_work_watch, {}));
  for (AfterWork& a : due)
    if (!app_terminated()) a.fn();
}

void check_after_work() {
  if (!g_after_work.empty()) QTimer::singleShot(0, qApp, run_after_work_if_due);
}

// What waits for the jobs to end (the program's exit).
struct AfterJobs {
  std::function<void()> fn;
  int loop_level = 0;   // the loop that must be waiting, or an outer one
  QMetaObject::Connection watch;
};
AfterJobs g_after;
bool jobs_awaited() { return bool(g_after.fn) || ending_from_outside(); }

void run_after_jobs_if_due() {
  if (!g_after.fn || jobs_running() || loop_level() > g_after.loop_level) return;
  QObject::disconnect(g_after.watch);
  const std::function<void()> fn = std::move(g_after.fn);
  g_after = AfterJobs();
  if (!app_terminated()) fn();
}
}  // namespace

bool exit_awaits_jobs() { return bool(g_after.fn); }

// A stop may end other jobs: the list is copied.
void stop_jobs() {
  std::vector<std::function<void()>> stops;
  for (const JobRecord& r : job_records())
    if (r.stop) stops.push_back(r.stop);
  for (const std::function<void()>& stop : stops) stop();
}

Job::Job(JobInput input, std::function<void()> stop) : m_id(start_job(input, std::move(stop))) {}
Job::~Job() { end_job(m_id); }

bool jobs_running() { return !job_records().empty(); }

int jobs_loop_depth() {
  int depth = -1;
  for (const JobRecord& r : job_records()) depth = depth < 0 ? r.loop_level : std::min(depth, r.loop_level);
  return depth;
}

void after_jobs(int depth, std::function<void()> fn) {
  if (depth < 0 && !g_after.fn) {
    fn();
    return;
  }
  g_after.fn = std::move(fn);
  g_after.loop_level = g_after.watch ? std::min(std::max(depth, 0), g_after.loop_level) : std::max(depth, 0);
  stop_jobs();
  QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
  if (g_after.watch || !dispatcher) return;
  g_after.watch = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] {
    if (loop_level() > g_after.loop_level) return;
    // The hold of hold_input_until_idle ends at this very wait.
    for (const JobRecord& r : job_records())
      if (r.id != g_idle_job) return;
    QTimer::singleShot(0, qApp, run_after_jobs_if_due);
  });
}

bool work_holds_input(int vk) {
  return std::any_of(job_records().begin(), job_records().end(), [vk](const JobRecord& r) {
    return holds_here(r) && (r.input == JobInput::Wait || vk != VK_ESCAPE);
  });
}

void after_work(std::function<void()> fn) {
  int level = loop_level();
  for (const JobRecord& r : job_records())
    if (holds_here(r)) level = std::min(level, r.loop_level);
  g_after_work.push_back({std::move(fn), level});
  QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
  if (g_after_work_watch || !dispatcher) return check_after_work();
  // The hold until idle ends at a wait: looked at once the wait's events are handled.
  g_after_work_watch = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                                        [] { check_after_work(); });
}

// Whether a pump in the middle of work takes the user's input: only where a job of the windows
// there now says so (an Escape that stops it, a playback that the window's keys steer).
bool pump_takes_input() {
  const std::size_t depth = modal_forms().size();
  return std::any_of(job_records().begin(), job_records().end(),
                     [depth](const JobRecord& r) { return r.input != JobInput::Wait && r.modal_depth == depth; });
}

bool question_drops_keys_typed_before() {
  return std::any_of(job_records().begin(), job_records().end(), [](const JobRecord& r) {
    return r.input == JobInput::Wait && !(r.id == g_idle_job && g_idle_from_pump);
  });
}

bool input_dropped_by_job(int vk) {
  const std::size_t depth = modal_forms().size();
  return std::any_of(job_records().begin(), job_records().end(), [depth, vk](const JobRecord& r) {
    if (r.modal_depth < depth) return false;   // a window opened since takes its keys
    // The idle hold's keys wait in the window system's queue, and any loop that waits ends it;
    // until then it cannot tell its work from work that has returned, so it drops nothing.
    if (r.id == g_idle_job) return false;
    return r.input == JobInput::Wait || (r.input == JobInput::EscapeOnly && vk != VK_ESCAPE);
  });
}
}  // namespace platform

using platform::any_waiting_job;

TApplication::InputHold::InputHold() : m_job(platform::JobInput::Wait) {}

void TApplication::hold_input_until_idle() {
  platform::g_idle_from_pump = false;
  if (platform::g_idle_job != 0) return;
  QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher) return;
  platform::g_idle_job = platform::start_job(platform::JobInput::Wait, {});
  // A loop about to sleep has nothing left to run: the work that took the hold has returned or
  // waits for the user in a window of its own.
  QObject::connect(
      dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
      [] { platform::end_job(std::exchange(platform::g_idle_job, 0)); }, Qt::SingleShotConnection);
}

bool TApplication::input_held() const { return any_waiting_job(); }

// Every pump inside the event loop is work's (a handler's): what the user types or clicks
// meanwhile acts once the work is over, not in its middle on half-made data, unless a job of
// these windows takes it. Outside any loop (before the program runs, a test's own pump) it only
// handles what is queued.
void TApplication::ProcessMessages() {
  if (platform::loop_level() > 0 && !platform::pump_takes_input() && platform::g_idle_job == 0) {
    hold_input_until_idle();
    platform::g_idle_from_pump = true;
  }
  QCoreApplication::processEvents(any_waiting_job() ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
}
