// Start-up: launch until the main window shows, with settings present, as a user's later
// starts are. Two marks: the main window's first paint done and on screen (MORLINTA_TEST_PAINTED:
// the paint is handled and the window system has done what it asked; the start-up sequence has
// run) and the first turn of the event loop after it (MORLINTA_TEST_READY: the command line or
// the last session is opened too). Beside it the floor: a bare Qt Widgets program showing one
// window with a menu bar, measured with the same marks. Needs a display: run under xvfb-run.
// The bench stays connected to the display while it measures, as a desktop's other programs
// are: Xvfb resets itself whenever its last client leaves, and the next launch would wait for
// that reset (80-90 ms here), which no desktop's X server does.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

struct Started {
  pid_t pid = -1;
  double seconds = -1;   // until the ready file appeared; -1 when it did not within 30 s
};

// Starts binary with the program folder home and extra environment entries; waits for the file
// that mark names (MORLINTA_TEST_READY or MORLINTA_TEST_PAINTED).
Started start(const std::string& binary, const std::string& home, const std::vector<std::string>& extra,
              const std::string& mark = "MORLINTA_TEST_READY") {
  const std::string ready = home + "/ready";
  fs::remove(ready);
  std::vector<std::string> env_text = {"MORLINTA_HOME=" + home, mark + "=" + ready};
  for (const auto& e : extra) env_text.push_back(e);
  for (char** e = environ; *e; ++e) {
    const std::string s = *e;
    if (s.rfind("MORLINTA_", 0) != 0) env_text.push_back(s);
  }
  std::vector<char*> env;
  for (auto& s : env_text) env.push_back(s.data());
  env.push_back(nullptr);
  std::string arg0 = binary;
  char* argv[] = {arg0.data(), nullptr};
  Started s;
  const auto t0 = std::chrono::steady_clock::now();
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const int r = posix_spawn(&s.pid, binary.c_str(), &quiet, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (r != 0) {
    s.pid = -1;
    return s;
  }
  struct stat st {};
  while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(30)) {
    if (::stat(ready.c_str(), &st) == 0 && st.st_size > 0) {
      s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return s;
}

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

void stop(Started& s, int signal) {
  if (s.pid <= 0) return;
  ::kill(s.pid, signal);
  int status = 0;
  ::waitpid(s.pid, &status, 0);
  s.pid = -1;
}

void measure(benchmark::State& state, const std::string& binary, const std::string& home,
             const std::string& mark = "MORLINTA_TEST_READY") {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  static DisplayKept kept;
  for (auto _ : state) {
    Started s = start(binary, home, {}, mark);
    const double t = s.seconds;
    stop(s, SIGKILL);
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
    Started first = start(MORLINTA_EDITOR_BINARY, home, {"MORLINTA_SCRIPTED_MODALS=-,7,1"});
    stop(first, SIGTERM);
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
}  // namespace

BENCHMARK_MAIN();
