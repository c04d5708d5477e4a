// Start-up: launch until the main window shows, with settings present, as a user's later
// starts are. Two marks: the main window's first paint done and on screen (MORLINTA_TEST_PAINTED:
// the paint is handled and the window system has done what it asked; the start-up sequence has
// run) and the first turn of the event loop after it (MORLINTA_TEST_READY: the command line or
// the last session is opened too). Beside it the floor: a bare Qt Widgets program showing one
// window with a menu bar, measured with the same marks. Needs a display: run under xvfb-run.
// The bench stays connected to the display while it measures, as a desktop's other programs
// are: Xvfb resets itself whenever its last client leaves, and the next launch would wait for
// that reset (80-90 ms here), which no desktop's X server does.
// The *Mapped rows time every program the same way from outside, through that connection: from
// the launch to the X server's MapNotify of its first top-level window (menus and tooltips
// excepted), the editor beside the bare Qt window and mtPaint in one run; each row also gives
// the program's resident memory once it has idled a second after that (rss_mb).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <poll.h>
#include <xcb/xcb.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_main.h"
#include "editor_process.h"

namespace {
namespace fs = std::filesystem;

using bench::Started;

// A connection to the display held for the bench's whole run, through libxcb loaded by name
// (the bench does not link it); none when the library or the display is not there.
class DisplayKept {
public:
  DisplayKept() {
    m_library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!m_library) return;
    using Connect = void* (*)(const char*, int*);
    if (auto connect = reinterpret_cast<Connect>(dlsym(m_library, "xcb_connect"))) m_connection = connect(nullptr, nullptr);
  }
  ~DisplayKept() {
    using Disconnect = void (*)(void*);
    if (m_connection)
      if (auto disconnect = reinterpret_cast<Disconnect>(dlsym(m_library, "xcb_disconnect"))) disconnect(m_connection);
    if (m_library) dlclose(m_library);
  }
  DisplayKept(const DisplayKept&) = delete;
  DisplayKept& operator=(const DisplayKept&) = delete;

private:
  void* m_library = nullptr;
  void* m_connection = nullptr;
};

void measure(benchmark::State& state, const std::string& binary, const std::string& home,
             const std::string& mark = "MORLINTA_TEST_READY") {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  static DisplayKept kept;
  for (auto _ : state) {
    Started s = bench::start_program(binary, home, {}, mark);
    const double t = s.seconds;
    bench::stop_program(s, SIGKILL);
    if (t < 0) {
      state.SkipWithError("the window did not show within 30 s");
      return;
    }
    state.SetIterationTime(t);
  }
}

void editor(benchmark::State& state, const std::string& mark) {
  const std::string home = (fs::temp_directory_path() / ("morlinta-startup-bench-" + std::to_string(::getpid()))).string();
  fs::create_directories(home);
  if (std::getenv("DISPLAY")) {
    // A first start (its language question and quick course answered) leaves the settings a
    // later start finds; ended as a desktop logging out ends it, so they are saved.
    Started first = bench::start_program(MORLINTA_EDITOR_BINARY, home, {"MORLINTA_SCRIPTED_MODALS=-,7,1"});
    bench::stop_program(first, SIGTERM);
  }
  measure(state, MORLINTA_EDITOR_BINARY, home, mark);
  std::error_code ec;
  fs::remove_all(home, ec);
}

void BM_EditorMainWindowPainted(benchmark::State& state) { editor(state, "MORLINTA_TEST_PAINTED"); }
BENCHMARK(BM_EditorMainWindowPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_EditorMainWindow(benchmark::State& state) { editor(state, "MORLINTA_TEST_READY"); }
BENCHMARK(BM_EditorMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void floor(benchmark::State& state, const std::string& mark) {
  const std::string home = (fs::temp_directory_path() / ("morlinta-floor-bench-" + std::to_string(::getpid()))).string();
  fs::create_directories(home);
  measure(state, MORLINTA_FLOOR_BINARY, home, mark);
  std::error_code ec;
  fs::remove_all(home, ec);
}

void BM_QtWindowFloorPainted(benchmark::State& state) { floor(state, "MORLINTA_TEST_PAINTED"); }
BENCHMARK(BM_QtWindowFloorPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_QtWindowFloor(benchmark::State& state) { floor(state, "MORLINTA_TEST_READY"); }
BENCHMARK(BM_QtWindowFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
// The X connection that watches the root window for top-level windows being mapped.
class MapWatch {
public:
  MapWatch() {
    m_c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_c)) return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_c);
    m_ok = true;
  }
  ~MapWatch() { xcb_disconnect(m_c); }
  MapWatch(const MapWatch&) = delete;
  MapWatch& operator=(const MapWatch&) = delete;
  bool ok() const { return m_ok; }
  void drain() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) std::free(e);
  }
  // Seconds from t0 to the first MapNotify of a top-level window that is no menu or tooltip;
  // -1 when none came within 30 s.
  double wait_mapped(std::chrono::steady_clock::time_point t0) {
    const auto limit = t0 + std::chrono::seconds(30);
    pollfd p{xcb_get_file_descriptor(m_c), POLLIN, 0};
    for (;;) {
      while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
        const auto now = std::chrono::steady_clock::now();
        bool mapped = false;
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
          const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
          mapped = m->event == m_root && !m->override_redirect;
        }
        std::free(e);
        if (mapped) return std::chrono::duration<double>(now - t0).count();
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now()).count();
      if (left <= 0 || xcb_connection_has_error(m_c)) return -1;
      ::poll(&p, 1, int(left));
    }
  }

private:
  xcb_connection_t* m_c = nullptr;
  xcb_window_t m_root = 0;
  bool m_ok = false;
};

double rss_mb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return -1;
}

void measure_mapped(benchmark::State& state, const std::vector<std::string>& argv_text, const std::string& home,
                    const std::vector<std::string>& extra_env) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  static MapWatch watch;
  if (!watch.ok()) {
    state.SkipWithError("no connection to the display");
    return;
  }
  std::vector<std::string> env_text = {"MORLINTA_HOME=" + home, "HOME=" + home};
  for (const auto& e : extra_env) env_text.push_back(e);
  for (char** e = environ; *e; ++e) {
    const std::string s = *e;
    if (s.rfind("MORLINTA_", 0) != 0 && s.rfind("HOME=", 0) != 0) env_text.push_back(s);
  }
  std::vector<char*> env;
  for (auto& s : env_text) env.push_back(s.data());
  env.push_back(nullptr);
  double rss = 0;
  for (auto _ : state) {
    std::vector<std::string> args = argv_text;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    watch.drain();
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    Started s;
    const auto t0 = std::chrono::steady_clock::now();
    const int r = posix_spawnp(&s.pid, argv[0], &quiet, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (r != 0) {
      state.SkipWithError(("cannot start " + argv_text[0]).c_str());
      return;
    }
    const double t = watch.wait_mapped(t0);
    if (t >= 0) {
      std::this_thread::sleep_for(std::chrono::seconds(1));   // idle: what it keeps
      rss = std::max(rss, rss_mb(s.pid));
    }
    bench::stop_program(s, SIGKILL);
    if (t < 0) {
      state.SkipWithError("no window was mapped within 30 s");
      return;
    }
    state.SetIterationTime(t);
  }
  state.counters["rss_mb"] = rss;
}

struct Home {
  explicit Home(const std::string& name)
      : path((fs::temp_directory_path() / (name + std::to_string(::getpid()))).string()) {
    fs::create_directories(path);
  }
  ~Home() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string path;
};

void BM_EditorMapped(benchmark::State& state) {
  const Home home("morlinta-mapped-bench-");
  if (std::getenv("DISPLAY")) {
    Started first = bench::start_program(MORLINTA_EDITOR_BINARY, home.path, {"MORLINTA_SCRIPTED_MODALS=-,7,1"});
    bench::stop_program(first, SIGTERM);
  }
  measure_mapped(state, {MORLINTA_EDITOR_BINARY}, home.path, {});
}
void BM_QtWindowFloorMapped(benchmark::State& state) {
  const Home home("morlinta-floor-mapped-bench-");
  measure_mapped(state, {MORLINTA_FLOOR_BINARY}, home.path, {});
}
void BM_MtPaintMapped(benchmark::State& state) {
  if (std::system("command -v mtpaint >/dev/null 2>&1") != 0) {
    state.SkipWithError("mtpaint is not installed (scripts/deps)");
    return;
  }
  const Home home("morlinta-mtpaint-bench-");
  measure_mapped(state, {"mtpaint"}, home.path, {});
}
BENCHMARK(BM_EditorMapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_QtWindowFloorMapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MtPaintMapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
}  // namespace

MORLINTA_BENCH_MAIN()
