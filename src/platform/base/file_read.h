// Files the user names, read without ever waiting on another process: the open of a pipe waits
// for a writer and a device's reads may never end, so only regular files are read; the rest are
// refused at once with the reason.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Reasons the file services give in their own words (the system's strerror gives the others),
// UTF-8, in the language of the system's texts (set_system_texts_language): 0 Russian, other
// English.
enum class FileReason { NotRegular, TooLarge };

// The largest file read whole into memory (read_whole_file, and through it the string lists):
// far above any text the program reads (its programs and scripts run to kilobytes, an extreme one
// to tens of megabytes), and what a desktop's memory holds, with the lines made of it, several
// times over. Fixed, so that a file refused on one machine is refused on every one.
constexpr std::uint64_t kWholeReadLimit = std::uint64_t(256) << 20;
std::string file_reason(FileReason r);
void set_file_reasons_language(int lang);

// What open_file opens under a name.
enum class FileKinds {
  Regular,   // a regular file only
  NoPipes,   // a regular file or a device (the file streams read and write devices in place)
  // Either way a folder gives the system's "Is a directory".
};

// The one way the program opens a file it is given by name (UTF-8), for reading or writing, with
// the open flags given: the name is looked at before the open, so that a pipe or socket is never
// opened at all (a pipe's open waits for the other end, and even an open that does not wait lets
// a program waiting at the other end go on), and the open file again, should the name have been
// given to one meanwhile. The descriptor (close-on-exec, blocking once open), or -1 with the
// reason in why: the system's words, or file_reason's for a kind refused. *size is the file's
// size when opened.
int open_file(const std::string& path_utf8, int flags, FileKinds kinds, std::string& why,
              std::uint64_t* size = nullptr, unsigned create_mode = 0644);

// For a reader that opens the file by name itself (the web view's engine): the name goes through
// open_file's look and open for reading, closed at once. False, with the reason in why, for
// anything FileReader would refuse.
bool readable_file(const std::string& path_utf8, std::string& why);

class FileReader {
public:
  // Opens the file (UTF-8 name). ok() is false, with error() saying why, when it cannot be
  // opened or is no regular file (a pipe or a device is never opened at all, a folder gives the
  // system's "Is a directory").
  explicit FileReader(const std::string& path_utf8);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  bool ok() const { return m_fd >= 0; }
  std::uint64_t size() const { return m_size; }   // as the file was when opened
  // Up to most bytes from where the last read or seek ended; fewer only at the end. 0 at the
  // end, and on a failure, which error() then names.
  std::size_t read(void* into, std::size_t most);
  bool seek(std::uint64_t offset);   // false, with error(), on failure
  // The system's words for the first failure ("No such file or directory"), empty while none.
  const std::string& error() const { return m_error; }

private:
  int m_fd = -1;
  std::uint64_t m_size = 0;
  std::string m_error;
};

}  // namespace platform
