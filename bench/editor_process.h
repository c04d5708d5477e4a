// bench/editor_process.h: the real editor (or another program) started as a process of its own
// under the display, with a program folder of the bench's, and ended as a desktop ends it; for
// the benches that measure the program from outside (start-up, memory from start to exit).
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

struct Started {
  pid_t pid = -1;
  double seconds = -1;   // until the mark's file appeared; -1 when it did not within the limit
};

namespace detail {
// The environment of a start: MORLINTA_HOME, the mark's file and the extra entries, and the
// bench's own environment without its MORLINTA_ entries and without the offscreen platform that
// a bench's rows in its own process run on (app_bench.h): the program runs on the display, as a
// user's start does (offscreen it holds no X connection, no shared images for its windows and
// paints nothing on a screen, 4 MB less at the open of a 48 MP picture).
inline std::vector<std::string> program_environment(const std::string& home, const std::vector<std::string>& extra,
                                                    const std::string& mark, const std::string& ready) {
  std::vector<std::string> env_text = {"MORLINTA_HOME=" + home, mark + "=" + ready};
  for (const auto& e : extra) env_text.push_back(e);
  for (char** e = environ; *e; ++e) {
    const std::string s = *e;
    if (s.rfind("MORLINTA_", 0) != 0 && s != "QT_QPA_PLATFORM=offscreen") env_text.push_back(s);
  }
  return env_text;
}

inline std::vector<char*> pointers(std::vector<std::string>& text) {
  std::vector<char*> out;
  for (auto& s : text) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Waits up to limit_s seconds from t0 for the mark's file; between looks, idle() (if given).
template <class Idle>
double wait_for_mark(const std::string& ready, std::chrono::steady_clock::time_point t0, int limit_s, Idle idle) {
  struct stat st {};
  while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(limit_s)) {
    if (::stat(ready.c_str(), &st) == 0 && st.st_size > 0)
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!idle()) return -1;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return -1;
}
}  // namespace detail

// Starts binary (with args) with the program folder home and extra environment entries, its
// output thrown away; waits up to limit_s seconds for the file that mark names
// (MORLINTA_TEST_READY or MORLINTA_TEST_PAINTED, see platform/forms.h).
inline Started start_program(const std::string& binary, const std::string& home, const std::vector<std::string>& extra,
                             const std::string& mark = "MORLINTA_TEST_READY", const std::vector<std::string>& args = {},
                             int limit_s = 30) {
  const std::string ready = home + "/ready";
  ::unlink(ready.c_str());
  std::vector<std::string> env_text = detail::program_environment(home, extra, mark, ready);
  std::vector<std::string> argv_text = {binary};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> env = detail::pointers(env_text), argv = detail::pointers(argv_text);
  Started s;
  const auto t0 = std::chrono::steady_clock::now();
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const int r = posix_spawn(&s.pid, binary.c_str(), &quiet, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (r != 0) {
    s.pid = -1;
    return s;
  }
  s.seconds = detail::wait_for_mark(ready, t0, limit_s, [] { return true; });
  return s;
}

// A field of /proc/<pid>/status in KiB (0 when missing).
inline long status_kb(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + field.size());
  return 0;
}

// The same start with the program traced (ptrace), so that its memory can be read at the very
// end of its life, after everything it does at exit and before the system takes its memory
// back (end_traced_program). The system's own account of a child's peak (ru_maxrss) would not
// do: it counts the memory of the bench itself, from which the child was started. The program
// is otherwise left alone: every signal it gets is passed on to it.
inline Started start_traced_program(const std::string& binary, const std::string& home,
                                    const std::vector<std::string>& args, int limit_s) {
  const std::string ready = home + "/ready";
  ::unlink(ready.c_str());
  std::vector<std::string> env_text = detail::program_environment(home, {}, "MORLINTA_TEST_READY", ready);
  std::vector<std::string> argv_text = {binary};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> env = detail::pointers(env_text), argv = detail::pointers(argv_text);
  Started s;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) return s;
  if (pid == 0) {   // only calls safe after a fork from here on
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::execve(binary.c_str(), argv.data(), env.data());
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return s;   // stopped at its exec
  s.pid = pid;
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
  ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  // Until the mark: each signal that stops it is passed on at once.
  s.seconds = detail::wait_for_mark(ready, t0, limit_s, [pid] {
    int st = 0;
    const pid_t r = ::waitpid(pid, &st, WNOHANG);
    if (r == pid && WIFSTOPPED(st)) ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(std::intptr_t(WSTOPSIG(st))));
    return !(r == pid && (WIFEXITED(st) || WIFSIGNALED(st)));
  });
  return s;
}

// Sends signal to a traced program and waits for its end; its peak resident memory over its
// whole life (VmHWM) in KiB, as read when it stopped at its exit (0 when it never got there).
inline long end_traced_program(Started& s, int signal) {
  long peak = 0;
  if (s.pid <= 0) return peak;
  ::kill(s.pid, signal);
  for (int st = 0; ::waitpid(s.pid, &st, 0) == s.pid;) {
    if (WIFEXITED(st) || WIFSIGNALED(st)) break;
    if (!WIFSTOPPED(st)) continue;
    if (st >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      peak = status_kb(s.pid, "VmHWM:");
      ::ptrace(PTRACE_CONT, s.pid, nullptr, nullptr);
    } else {
      ::ptrace(PTRACE_CONT, s.pid, nullptr, reinterpret_cast<void*>(std::intptr_t(WSTOPSIG(st))));
    }
  }
  s.pid = -1;
  return peak;
}

// Sends signal and waits for the process to end.
inline void stop_program(Started& s, int signal) {
  if (s.pid <= 0) return;
  ::kill(s.pid, signal);
  int status = 0;
  ::waitpid(s.pid, &status, 0);
  s.pid = -1;
}

}  // namespace bench
