/*
 * Gives tests temporary folders, shell tools, a file size limit and named pipes whose other end is
 * played by a helper thread. Guards undo in their destructors what their constructors set up, and
 * folder guards also enter their paths in a process-wide, mutex-protected set, from which a
 * process that skips destructors can still clean up. The two pipe probes run the tested operation
 * on the calling thread, watch for an open of the pipe, and join their helper before they return
 * or rethrow.
 */
#include "support/temp_files.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace support {
namespace {
struct LiveFolders {
  std::mutex mutex;
  std::set<std::string> paths;
};
LiveFolders& live_folders() {
  static LiveFolders* live = new LiveFolders;   // never destroyed: used up to the process's end
  return *live;
}
}  // namespace

// The path text is the key, so a guard must sign off with exactly the string it signed on with.
void note_live_temp_folder(const std::string& path, bool alive) {
  LiveFolders& live = live_folders();
  const std::lock_guard<std::mutex> lock(live.mutex);
  if (alive) live.paths.insert(path);
  else live.paths.erase(path);
}

// One error_code serves all removals, so a folder that cannot be removed does not stop the rest.
// Clearing the set makes a second call do nothing.
void remove_live_temp_folders() {
  LiveFolders& live = live_folders();
  const std::lock_guard<std::mutex> lock(live.mutex);
  std::error_code ec;
  for (const std::string& path : live.paths) std::filesystem::remove_all(path, ec);
  live.paths.clear();
}

// mkdtemp writes the final name into tmpl itself. The path has no trailing slash, as file() joins
// with the path operator.
TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "mv-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
  m_path = tmpl;
  note_live_temp_folder(m_path.string(), true);
}

TempDir::~TempDir() {
  note_live_temp_folder(m_path.string(), false);
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

testing::AssertionResult tool_installed(const char* name) {
  const std::string cmd = std::string("command -v '") + name + "' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << name << " is not installed: scripts/deps (run by ./test) installs it";
}

// *status receives the raw wait status of pclose, not the exit code: a command that exits with 1
// gives 256 on Linux. It is -1 when popen fails.
std::string run(const std::string& cmd, int* status) {
  std::string out;
  if (std::FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = pclose(p);
    if (status) *status = rc;
  } else if (status) {
    *status = -1;
  }
  return out;
}

// Four bytes per pixel without a header, so a 10 x 5 picture gives 200 bytes. The path sits in
// single quotes and must not contain one.
std::vector<std::uint8_t> magick_rgba(const std::string& path) {
  const std::string s = run("convert '" + path + "' -depth 8 rgba:- 2>/dev/null");
  return std::vector<std::uint8_t>(s.begin(), s.end());
}

// The signal is ignored before the limit drops, so no write in between can end the process. Only
// the soft limit changes: an unprivileged process could not raise a lowered hard limit again.
FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
  m_old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit r {};
  if (::getrlimit(RLIMIT_FSIZE, &r) != 0) throw std::runtime_error("getrlimit");
  m_old_soft = r.rlim_cur;
  r.rlim_cur = rlim_t(bytes);
  if (::setrlimit(RLIMIT_FSIZE, &r) != 0) throw std::runtime_error("setrlimit");
}

// Undone in reverse: the limit is lifted before the signal gets its old handler back.
FileSizeLimit::~FileSizeLimit() {
  rlimit r {};
  ::getrlimit(RLIMIT_FSIZE, &r);
  r.rlim_cur = rlim_t(m_old_soft);
  ::setrlimit(RLIMIT_FSIZE, &r);
  std::signal(SIGXFSZ, m_old_handler);
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

NamedPipe::NamedPipe(const std::string& path) : m_path(path), m_ok(::mkfifo(path.c_str(), 0600) == 0) {}

// The helper does not know whether op will read or write, so it alternates between both roles. Its
// opens are non-blocking, so it keeps seeing the done flag.
bool NamedPipe::opened_by(const std::function<void()>& op) const {
  std::atomic<bool> done{false}, opened{false};
  std::thread other_end([&] {
    int reader = -1;
    while (!done.load()) {
      if (reader < 0) {
        // A writer gets in only while someone reads: op does, and waits for a writer.
        const int w = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        // A non-blocking open for writing fails while the pipe has no reader, so success proves
        // that op opened it for reading. Closing at once gives op its end of file.
        if (w >= 0) {
          opened = true;
          ::close(w);
          continue;
        }
        // Nobody reads, so the helper becomes the reader: this lets an op through that waits in
        // its open for writing.
        reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (reader < 0) continue;
      }
      char buf[65536];
      const ssize_t n = ::read(reader, buf, sizeof buf);
      // EAGAIN means the pipe is empty but a writer holds it open; with no writer, read gives 0
      // instead.
      if (n > 0 || (n < 0 && errno == EAGAIN)) {
        opened = true;   // op has the pipe open for writing
      } else if (n == 0) {   // no writer: come again as a writer
        ::close(reader);
        reader = -1;
      }
      std::this_thread::yield();
    }
    if (reader >= 0) ::close(reader);
  });
  try {
    op();
  } catch (...) {
    // Joined before rethrowing, because destroying a joinable std::thread terminates the process.
    done = true;
    other_end.join();
    throw;
  }
  done = true;
  other_end.join();
  return opened.load();
}

namespace {
// The whole of a small file of /proc; empty when it cannot be read (the thread has ended).
std::string proc_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Whether the thread sleeps in the system's open call (where a pipe's open waits).
bool asleep_in_open(pid_t thread) {
  const std::string task = "/proc/self/task/" + std::to_string(thread);
  const std::string stat = proc_text(task + "/stat");
  // The thread name stands in parentheses and may itself contain ')', so the last one is taken. In
  // "71 (a) b) S 1" the state letter is two characters after it.
  const std::size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos || name_end + 2 >= stat.size() || stat[name_end + 2] != 'S') return false;
  // The syscall line begins with the call's number; the added space keeps 257 from matching 2570.
  return proc_text(task + "/syscall").rfind(std::to_string(SYS_openat) + " ", 0) == 0;
}
}  // namespace

bool NamedPipe::opened_with_writer_waiting(const std::function<void()>& op) const {
  // The watch is in place before the writer starts, so an open by op cannot go unnoted.
  const int notes = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notes < 0 || ::inotify_add_watch(notes, m_path.c_str(), IN_OPEN) < 0) {
    ADD_FAILURE() << "no open notes for " << m_path << ": " << std::strerror(errno);
    if (notes >= 0) ::close(notes);
    // op has not run in this case; the failure is already recorded.
    return true;
  }
  std::atomic<pid_t> writer_thread{0};
  std::thread writer([&] {
    writer_thread = ::gettid();
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);   // waits for a reader
    if (fd >= 0) ::close(fd);
  });
  bool waiting = false;
  for (long step = 0; step < 1'000'000 && !waiting; ++step) {
    // The id is 0 until the writer has stored it. Sleep inside the open call is checked, as a
    // started thread may not have reached the pipe yet.
    waiting = writer_thread.load() != 0 && asleep_in_open(writer_thread.load());
    if (!waiting) std::this_thread::yield();
  }
  if (!waiting) ADD_FAILURE() << "the writer never came to wait at " << m_path;
  bool opened = false, let_go = false;
  // The order matters: the writer's state and the notes are read before the test opens the pipe,
  // or its own open would count as op's. That open then frees a writer still waiting, so the join
  // can end.
  const auto look_and_let_go = [&] {
    let_go = waiting && !asleep_in_open(writer_thread.load());
    // Room for one event with the longest name; read fails on a buffer too small for the next
    // event. Without a note the non-blocking read fails and opened stays false.
    char note[sizeof(inotify_event) + NAME_MAX + 1];
    opened = ::read(notes, note, sizeof note) > 0;
    ::close(notes);
    // Now the test lets the writer go itself.
    const int reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer.join();
    if (reader >= 0) ::close(reader);
  };
  try {
    op();
  } catch (...) {
    look_and_let_go();
    throw;
  }
  look_and_let_go();
  return opened || let_go;
}

}  // namespace support
