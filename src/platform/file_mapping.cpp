/*
 * Maps a whole file for the lifetime of one object: the constructor opens, maps and closes it or
 * throws, and the destructor unmaps it.
 */
#include "platform/file_mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/base/cp1251.h"
#include "platform/base/file_read.h"

namespace platform {

FileMapping::FileMapping(const AnsiString& file_name) {
  const std::string path = cp1251::to_utf8(file_name.str());
  std::string why;
  std::uint64_t size = 0;
  const int fd = open_file(path, O_RDONLY, FileKinds::Regular, why, &size);
  if (fd < 0) throw EFOpenError("Cannot open file \"" + file_name + "\": " + AnsiString::FromUtf8(why), why);
  // mmap refuses a zero length, so an empty file keeps the null pointer and the destructor skips
  // it.
  if (size > 0) {
    void* p = ::mmap(nullptr, std::size_t(size), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
      // Read before close, which may change errno.
      why = std::strerror(errno);
      ::close(fd);
      throw EFOpenError("Cannot map file \"" + file_name + "\": " + AnsiString::FromUtf8(why));
    }
    m_data = static_cast<std::uint8_t*>(p);
    m_size = std::int64_t(size);
  }
  ::close(fd);   // the mapping keeps the file
}

FileMapping::~FileMapping() {
  if (m_data) ::munmap(m_data, std::size_t(m_size));
}

}  // namespace platform
