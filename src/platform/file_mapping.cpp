#include "platform/file_mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/base/cp1251.h"

namespace platform {

FileMapping::FileMapping(const AnsiString& file_name) {
  const std::string path = cp1251::to_utf8(file_name.str());
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const std::string why = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    throw EFOpenError("Cannot open file \"" + file_name + "\": " + AnsiString::FromUtf8(why));
  }
  if (st.st_size > 0) {
    void* p = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
      const std::string why = std::strerror(errno);
      ::close(fd);
      throw EFOpenError("Cannot map file \"" + file_name + "\": " + AnsiString::FromUtf8(why));
    }
    m_data = static_cast<std::uint8_t*>(p);
    m_size = st.st_size;
  }
  ::close(fd);   // the mapping keeps the file
}

FileMapping::~FileMapping() {
  if (m_data) ::munmap(m_data, std::size_t(m_size));
}

}  // namespace platform
