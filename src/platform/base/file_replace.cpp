// Whole-file saves through a temporary beside the target, renamed over it when complete.
#include "platform/base/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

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

// A hidden name in the target's folder, so folder listings by extension pass it by.
std::string temp_name_for(const std::string& target, std::uint32_t salt) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08x~", salt);
  return folder + "." + name + suffix;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& target_utf8) : m_target(resolved_target(target_utf8)) {
  struct stat old {};
  const bool exists = ::stat(m_target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    // A device, pipe or folder is never renamed over: it is written as it is (a device says
    // itself whether the bytes went), and a folder refuses.
    m_direct = true;
    m_temp = m_target;
    m_fd = ::open(m_target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (m_fd < 0) fail("open");
    return;
  }
  const bool had_old = exists;
  std::random_device seed;
  std::mt19937 gen(seed() ^ std::uint32_t(::getpid()));
  for (int tries = 0; tries < 16 && m_fd < 0; ++tries) {
    m_temp = temp_name_for(m_target, gen());
    m_fd = ::open(m_temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0 && errno != EEXIST) break;
  }
  if (m_fd < 0) {
    fail("create");
    m_temp.clear();
    return;
  }
  // The new file keeps the old one's permissions.
  if (had_old) (void)::fchmod(m_fd, old.st_mode & 07777);
}

FileReplacement::~FileReplacement() {
  if (m_fd >= 0) ::close(m_fd);
  if (!m_committed && !m_direct && !m_temp.empty()) ::unlink(m_temp.c_str());
}

void FileReplacement::fail(const char* step) {
  if (m_error.empty()) m_error = std::string(step) + ": " + std::strerror(errno);
}

bool FileReplacement::write(const void* data, std::size_t size) {
  if (m_fd < 0 || !m_error.empty()) return false;
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t r = ::write(m_fd, p, size);
    if (r < 0) {
      if (errno == EINTR) continue;
      fail("write");
      return false;
    }
    p += r;
    size -= std::size_t(r);
  }
  return true;
}

bool FileReplacement::commit() {
  if (m_fd < 0 || m_committed) return false;
  bool ok = m_error.empty();
  // Devices and pipes need no sync (many refuse it).
  if (ok && !m_direct && ::fsync(m_fd) != 0) fail("sync"), ok = false;
  if (::close(m_fd) != 0 && ok) fail("close"), ok = false;
  m_fd = -1;
  if (m_direct) {
    m_committed = ok;
    return ok;
  }
  if (ok && ::rename(m_temp.c_str(), m_target.c_str()) != 0) fail("rename"), ok = false;
  if (!ok) {
    ::unlink(m_temp.c_str());
    m_temp.clear();
    return false;
  }
  m_committed = true;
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

}  // namespace platform
