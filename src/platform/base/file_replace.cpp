// Whole-file saves through a temporary beside the target, renamed over it when complete.
#include "platform/base/file_replace.h"

#include "platform/base/file_read.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <random>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The file a save replaces: a symbolic link's target, so that the link survives the save.
std::string resolved_target(const std::string& target) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
  char buf[PATH_MAX];
  if (::realpath(target.c_str(), buf)) return buf;
  // A dangling link: the save creates the file it names.
  const ssize_t n = ::readlink(target.c_str(), buf, sizeof buf - 1);
  if (n <= 0) return target;
  const std::string link(buf, std::size_t(n));
  if (link.front() == '/') return link;
  const std::size_t slash = target.rfind('/');
  return slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string leaf_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A hidden name in the target's folder, so folder listings by extension pass it by.
std::string temp_name_for(const std::string& target, std::uint32_t salt) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08x~", salt);
  return folder + "." + leaf_of(target) + suffix;
}

// Whether entry is a name temp_name_for gives for the file named leaf.
bool is_temp_name_of(std::string_view entry, std::string_view leaf) {
  if (entry.size() != leaf.size() + 11 || entry[0] != '.' || entry.substr(1, leaf.size()) != leaf) return false;
  const std::string_view tail = entry.substr(leaf.size() + 1);   // ".xxxxxxxx~"
  if (tail[0] != '.' || tail[9] != '~') return false;
  for (std::size_t i = 1; i < 9; ++i)
    if (!((tail[i] >= '0' && tail[i] <= '9') || (tail[i] >= 'a' && tail[i] <= 'f'))) return false;
  return true;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Where the file system keeps no locks, a temporary nobody touched for this long is stale.
constexpr std::time_t kStaleSeconds = 3600;

// Temporaries of earlier saves of target that never ended (the program was killed, the power
// went). A writer holds a lock on its temporary while it lives, so an unlocked one is stale and
// goes; a locked one belongs to a save under way (another program's, perhaps) and stays.
void remove_stale_temporaries(const std::string& target) {
  const std::string folder = folder_of(target);
  const std::string leaf = leaf_of(target);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    if (!is_temp_name_of(e->d_name, leaf)) continue;
    const std::string path = folder + "/" + e->d_name;
    std::string refused;   // a pipe under such a name is never opened, a link never followed
    const int fd = open_file(path, O_RDONLY | O_NOFOLLOW, FileKinds::Regular, refused);
    if (fd < 0) continue;
    struct stat st {}, now {};
    bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    if (stale && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
      stale = errno != EWOULDBLOCK && std::time(nullptr) - st.st_mtime > kStaleSeconds;
    // Only the file that was looked at, should the name have been taken again meanwhile.
    if (stale && ::lstat(path.c_str(), &now) == 0 && same_file(st, now)) ::unlink(path.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

// Locks a temporary just made as fd under path. False when a cleaner of another save took it
// in between (it is gone or going): the caller makes another. A file system without locks
// leaves it unlocked.
bool lock_fresh_temporary(int fd, const std::string& path) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK;
  struct stat mine {}, named {};
  return ::fstat(fd, &mine) == 0 && ::lstat(path.c_str(), &named) == 0 && same_file(mine, named);
}

}  // namespace

FileReplacement::FileReplacement(const std::string& target_utf8) : m_target(resolved_target(target_utf8)) {
  struct stat old {};
  const bool exists = ::stat(m_target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    // A device or folder is never renamed over: a device is written as it is (it says itself
    // whether the bytes went), and a folder refuses.
    m_direct = true;
    m_temp = m_target;
    // Mended: a pipe as the target froze the program (its open waits for a reader, its writes
    // for the reader to read); a pipe or socket is refused at once, never opened.
    m_fd = open_file(m_target, O_WRONLY | O_TRUNC, FileKinds::NoPipes, m_error);
    return;
  }
  const bool had_old = exists;
  remove_stale_temporaries(m_target);
  std::random_device seed;
  std::mt19937 gen(seed() ^ std::uint32_t(::getpid()));
  for (int tries = 0; tries < 16 && m_fd < 0; ++tries) {
    m_temp = temp_name_for(m_target, gen());
    m_fd = ::open(m_temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0 && errno != EEXIST) break;
    if (m_fd >= 0 && !lock_fresh_temporary(m_fd, m_temp)) {
      ::close(m_fd);
      m_fd = -1;
    }
  }
  if (m_fd < 0) {
    fail();
    m_temp.clear();
    return;
  }
  // The lock lives on the open file, so it lasts until the rename, after m_fd is closed.
  m_lock = ::dup(m_fd);
  // The new file keeps the old one's permissions.
  if (had_old) (void)::fchmod(m_fd, old.st_mode & 07777);
}

FileReplacement::~FileReplacement() {
  if (m_fd >= 0) ::close(m_fd);
  if (!m_committed && !m_direct && !m_temp.empty()) ::unlink(m_temp.c_str());
  if (m_lock >= 0) ::close(m_lock);
}

void FileReplacement::fail() {
  if (m_error.empty()) m_error = std::strerror(errno);
}

namespace {
// Every byte to fd; false (errno telling why) when the system refuses one.
bool write_all(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t r = ::write(fd, p, size);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += r;
    size -= std::size_t(r);
  }
  return true;
}
}  // namespace

bool FileReplacement::write(const void* data, std::size_t size) {
  if (m_fd < 0 || !m_error.empty()) return false;
  if (write_all(m_fd, data, size)) return true;
  fail();
  return false;
}

bool FileReplacement::commit() {
  if (m_fd < 0 || m_committed) return false;
  bool ok = m_error.empty();
  // Devices and pipes need no sync (many refuse it).
  if (ok && !m_direct && ::fsync(m_fd) != 0) fail(), ok = false;
  if (::close(m_fd) != 0 && ok) fail(), ok = false;
  m_fd = -1;
  if (m_direct) {
    m_committed = ok;
    return ok;
  }
  if (ok && ::rename(m_temp.c_str(), m_target.c_str()) != 0) fail(), ok = false;
  if (!ok) {
    ::unlink(m_temp.c_str());
    m_temp.clear();
    return false;
  }
  m_committed = true;
  ::close(m_lock);
  m_lock = -1;
  // The new name on disk too; a folder that cannot be synced does not undo the save.
  const int dir = ::open(folder_of(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool replace_file(const std::string& target_utf8, std::span<const std::uint8_t> bytes, std::string* error) {
  FileReplacement f(target_utf8);
  const bool ok = f.write(bytes.data(), bytes.size()) && f.commit();
  if (!ok && error) *error = f.error();
  return ok;
}

bool replace_file(const std::string& target_utf8, std::string_view bytes, std::string* error) {
  return replace_file(target_utf8, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), error);
}

bool append_to_file(const std::string& path_utf8, std::string_view bytes, std::string* error) {
  std::string why;
  const int fd = open_file(path_utf8, O_WRONLY | O_APPEND | O_CREAT, FileKinds::NoPipes, why);
  bool ok = fd >= 0;
  struct stat before {};
  if (ok && ::fstat(fd, &before) != 0) why = std::strerror(errno), ok = false;
  if (ok && !write_all(fd, bytes.data(), bytes.size())) {
    why = std::strerror(errno), ok = false;
    // Mended: a full disk left the log ending in half an entry. What was written of it goes;
    // a device, which has no length, is left as it is.
    if (S_ISREG(before.st_mode)) (void)!::ftruncate(fd, before.st_size);
  }
  if (fd >= 0 && ::close(fd) != 0 && ok) why = std::strerror(errno), ok = false;
  if (!ok && error) *error = why;
  return ok;
}

bool copy_contents(int in, int out, std::string& why) {
  // The kernel copies without a trip through our memory where it can; plain reads otherwise.
  for (;;) {
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, std::size_t(1) << 30, 0);
    if (n > 0) continue;
    if (n == 0) return true;
    if (errno == EINTR) continue;
    // A full disk or a failing one is the answer; only a pair of files the kernel cannot copy
    // between goes on through our memory.
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
      why = std::strerror(errno);
      return false;
    }
    break;
  }
  std::vector<char> buf(std::size_t(1) << 20);
  for (;;) {
    const ssize_t r = ::read(in, buf.data(), buf.size());
    if (r == 0) return true;
    if (r < 0) {
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      return false;
    }
    if (!write_all(out, buf.data(), std::size_t(r))) {
      why = std::strerror(errno);
      return false;
    }
  }
}

bool read_whole_file(const std::string& path_utf8, std::string& out, std::string* error) {
  FileReader file(path_utf8);
  std::string data, why = file.error();
  // Mended: the file's whole size was taken first, so a huge one (a sparse file of a terabyte)
  // threw bad_alloc out of a routine that must not throw. It is refused before any memory is taken.
  if (why.empty() && file.size() > kWholeReadLimit) why = file_reason(FileReason::TooLarge);
  if (why.empty()) {
    try {
      data.reserve(std::size_t(file.size()));
      char chunk[1 << 16];
      while (const std::size_t got = file.read(chunk, sizeof chunk)) {
        if (data.size() + got > kWholeReadLimit) {   // it grew while read
          why = file_reason(FileReason::TooLarge);
          break;
        }
        data.append(chunk, got);
      }
    } catch (const std::bad_alloc&) {
      why = std::strerror(ENOMEM);
    }
    if (why.empty()) why = file.error();
  }
  if (!why.empty()) {
    if (error) *error = why;
    return false;
  }
  out = std::move(data);
  return true;
}

}  // namespace platform
