// Reading files the user names without waiting: regular files only.
#include "platform/base/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {
std::atomic<int> g_reasons_language{1};   // English until the language is chosen
}  // namespace

std::string file_reason(FileReason r) {
  const bool russian = g_reasons_language.load() == 0;
  switch (r) {
    case FileReason::NotRegular: return russian ? "Не является обычным файлом" : "Not a regular file";
    case FileReason::TooLarge: {
      const std::string mb = std::to_string(kWholeReadLimit >> 20);
      return russian ? "Файл слишком велик, чтобы прочитать его целиком (больше " + mb + " МБ)"
                     : "Too large to be read whole (more than " + mb + " MB)";
    }
  }
  return {};
}

void set_file_reasons_language(int lang) { g_reasons_language.store(lang); }

namespace {
// Why a file of this kind is not opened; empty for one that is.
std::string refusal_of(const struct stat& st, FileKinds kinds) {
  if (S_ISREG(st.st_mode)) return {};
  if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return file_reason(FileReason::NotRegular);
  // A folder opens for reading, but its first read fails without a reason.
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  if (kinds == FileKinds::NoPipes) return {};
  return file_reason(FileReason::NotRegular);
}
}  // namespace

int open_file(const std::string& path_utf8, int flags, FileKinds kinds, std::string& why, std::uint64_t* size,
              unsigned create_mode) {
  // Looked at before it is opened: the open of a pipe waits for the other end or lets it go on,
  // and a device's open may act (a tape rewinds). A name not there yet is left to the open.
  struct stat st {};
  if (::stat(path_utf8.c_str(), &st) == 0) {
    why = refusal_of(st, kinds);
    if (!why.empty()) return -1;
  }
  // Without waiting all the same, should the name have been given to a pipe meanwhile.
  const int fd = ::open(path_utf8.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode_t(create_mode));
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  why = ::fstat(fd, &st) != 0 ? std::strerror(errno) : refusal_of(st, kinds);
  if (!why.empty()) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (size) *size = std::uint64_t(st.st_size);
  return fd;
}

bool readable_file(const std::string& path_utf8, std::string& why) {
  const int fd = open_file(path_utf8, O_RDONLY, FileKinds::Regular, why);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

FileReader::FileReader(const std::string& path_utf8) {
  m_fd = open_file(path_utf8, O_RDONLY, FileKinds::Regular, m_error, &m_size);
}

FileReader::~FileReader() {
  if (m_fd >= 0) ::close(m_fd);
}

std::size_t FileReader::read(void* into, std::size_t most) {
  if (m_fd < 0 || !m_error.empty()) return 0;
  auto* p = static_cast<char*>(into);
  std::size_t done = 0;
  while (done < most) {
    const ssize_t got = ::read(m_fd, p + done, most - done);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      m_error = std::strerror(errno);
      return 0;
    }
    done += std::size_t(got);
  }
  return done;
}

bool FileReader::seek(std::uint64_t offset) {
  if (m_fd < 0 || !m_error.empty()) return false;
  if (::lseek(m_fd, off_t(offset), SEEK_SET) < 0) {
    m_error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace platform
